#pragma once
// A reader on the PC keyboard port. All traffic goes through the keyboard hook driver
// "\\.\tallowgate"; STRIPEX2 is only loaded (on Windows 9x) and sent nothing.
#include "stripetuner/ReaderPort.h"

#include <windows.h>

namespace stripetuner {

class Ps2Port : public ReaderPort {
public:
    Ps2Port();
    ~Ps2Port() override;

    bool GetFirmwareVersion(std::string& text) override;
    bool Open(int index) override;
    bool Connect(const std::wstring& path) override { return Open(0); }
    bool Close() override { return true; }
    bool Transact(const uint8_t* command, size_t commandLength, uint8_t* reply, size_t& replyLength) override;
    int GetInterfaceType() const override { return 2; }
    bool IsOpen() const override { return m_open; }
    void GetName(std::wstring& text) const override { text = L"PS/2 Keyboard port"; }

private:
    HANDLE m_stripex2 = INVALID_HANDLE_VALUE;
    bool m_open = false;
    CRITICAL_SECTION m_lock;
};

// The process-wide hook driver handle: whether it was opened, and closing it at program end.
bool IsHookDriverOpen();
void CloseHookDriver();

}  // namespace stripetuner
