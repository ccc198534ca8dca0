#include "SerialFrontEnd.h"

namespace zentra {

bool SerialFrontEnd::Start(const std::wstring& path) {
    Stop();
    m_port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_port == INVALID_HANDLE_VALUE) return false;
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    GetCommState(m_port, &dcb);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fOutX = dcb.fInX = FALSE;
    dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    SetCommState(m_port, &dcb);
    COMMTIMEOUTS t = {};
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = MAXDWORD;
    t.ReadTotalTimeoutConstant = 50;
    t.WriteTotalTimeoutConstant = 2000;
    SetCommTimeouts(m_port, &t);
    PurgeComm(m_port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    m_stop = 0;
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    return m_thread != nullptr;
}

void SerialFrontEnd::Stop() {
    if (m_thread) {
        InterlockedExchange(&m_stop, 1);
        WaitForSingleObject(m_thread, 5000);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_port != INVALID_HANDLE_VALUE) CloseHandle(m_port);
    m_port = INVALID_HANDLE_VALUE;
}

DWORD WINAPI SerialFrontEnd::ThreadMain(void* self) {
    static_cast<SerialFrontEnd*>(self)->Run();
    return 0;
}

void SerialFrontEnd::Run() {
    Bytes input;
    uint8_t buf[256];
    while (!m_stop) {
        DWORD got = 0;
        if (!ReadFile(m_port, buf, sizeof buf, &got, nullptr)) {
            Sleep(20);
            continue;
        }
        if (!got) continue;
        input.insert(input.end(), buf, buf + got);
        for (;;) {
            size_t n = ZentraReader::PacketLength(input.data(), input.size());
            if (!n) break;
            size_t stx = 0;
            while (stx < n && input[stx] != 0x02) ++stx;
            Bytes answer;
            if (stx < n) {
                Lock();
                answer = m_reader.Answer(input.data() + stx, n - stx, false);
                Unlock();
            }
            input.erase(input.begin(), input.begin() + n);
            if (!answer.empty()) {
                DWORD written = 0;
                WriteFile(m_port, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
                InterlockedIncrement(&packetsAnswered);
            }
        }
    }
}

}  // namespace zentra
