#pragma once
// The simulated reader behind a serial port: a thread that reads command packets from the port
// and writes the reader's answers. The port starts on the reader's line (its settings 0x41 to
// 0x45), and takes a new one after answering the command that changed it when the reader does
// so at once (ZentraReader::TakesNewLineAtOnce); otherwise at the next Start.
#include "zentra/ZentraReader.h"

#include <windows.h>

#include <string>

namespace zentra {

class SerialFrontEnd {
public:
    explicit SerialFrontEnd(ZentraReader& reader) : m_reader(reader) {}
    ~SerialFrontEnd() { Stop(); }

    // Opens the port (for example "\\\\.\\COM2") and starts answering; false when it cannot be opened.
    bool Start(const std::wstring& path);
    void Stop();

    // Guards the reader while the thread answers (tests lock it to look at the reader).
    void Lock() { EnterCriticalSection(&m_cs); }
    void Unlock() { LeaveCriticalSection(&m_cs); }

    volatile LONG packetsAnswered = 0;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    ZentraReader& m_reader;
    HANDLE m_port = INVALID_HANDLE_VALUE;
    HANDLE m_thread = nullptr;
    volatile LONG m_stop = 0;
    CRITICAL_SECTION m_cs = [] {
        CRITICAL_SECTION cs;
        InitializeCriticalSection(&cs);
        return cs;
    }();
};

}  // namespace zentra
