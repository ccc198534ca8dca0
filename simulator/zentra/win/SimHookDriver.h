#pragma once
// The keyboard hook driver stand-in with a simulated reader on the keyboard port, reached
// through Stripetuner's device I/O seam: "\\.\tallowgate" opens it, every other device fails.
#include "stripetuner/DeviceIo.h"
#include "tallowgate/TallowgateDevice.h"
#include "zentra/ZentraKeyboardPort.h"

#include <string>
#include <vector>

namespace zentra {

// The reader's keyboard port as the hook driver sees it.
class KeyboardPortLink : public tallowgate::IKeyboardPortLink {
public:
    explicit KeyboardPortLink(ZentraKeyboardPort& port) : m_port(port) {}
    bool SendByte(uint8_t b) override;
    bool ReceiveByte(uint8_t& b) override;

private:
    ZentraKeyboardPort& m_port;
};

class SimHookDriver : public stripetuner::IDeviceIo {
public:
    explicit SimHookDriver(ZentraKeyboardPort& port) : link(port), device(link) {}

    HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) override;
    BOOL Control(HANDLE h, DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                 DWORD* bytesReturned) override;
    void Close(HANDLE h) override;

    KeyboardPortLink link;
    tallowgate::TallowgateDevice device;
    bool installed = true;           // false: the driver cannot be opened
    std::vector<std::wstring> opens;  // every path asked for
    int openHandles = 0;
};

}  // namespace zentra
