/*
 * Serves a simulated reader on a serial port from a worker thread that Start creates and Stop
 * ends. Received bytes gather in a buffer until a packet can be cut from it; the reader answers it
 * under the lock, and the answer is written after the lock is released. When a command changed the
 * line and the reader takes it at once, the port is set anew after the answer has gone out. Start
 * begins with Stop, so it can also reopen a running front end.
 */
#include "SerialFrontEnd.h"

namespace zentra {

namespace {

// The line of the reader's settings as the port's state. A port that cannot take the parity (a
// pseudo-terminal takes none) gets the rest of the line without it.
void SetLine(HANDLE port, const ZentraReader& reader) {
    // The port's current state is read first, so that the fields not set below keep their values.
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    GetCommState(port, &dcb);
    dcb.BaudRate = static_cast<DWORD>(reader.BaudRate());
    dcb.ByteSize = static_cast<BYTE>(reader.DataBits());
    dcb.StopBits = reader.StopBits() == 2 ? TWOSTOPBITS : ONESTOPBIT;
    switch (reader.Parity()) {
    case 'E': dcb.Parity = EVENPARITY; break;
    case 'O': dcb.Parity = ODDPARITY; break;
    case 'M': dcb.Parity = MARKPARITY; break;
    case 'S': dcb.Parity = SPACEPARITY; break;
    default: dcb.Parity = NOPARITY; break;
    }
    dcb.fBinary = TRUE;
    // Packets are binary: with XON/XOFF on, the bytes 0x11 and 0x13 would be taken as flow control
    // and not reach the other side as data.
    dcb.fOutX = dcb.fInX = FALSE;
    dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    if (SetCommState(port, &dcb)) return;
    dcb.Parity = NOPARITY;
    SetCommState(port, &dcb);
}

// A snapshot of the four line settings, compared before and after a command to see whether it
// changed the line.
struct Line {
    int baud, dataBits, stopBits;
    char parity;
    bool operator==(const Line& o) const {
        return baud == o.baud && dataBits == o.dataBits && stopBits == o.stopBits && parity == o.parity;
    }
};

Line LineOf(const ZentraReader& r) { return {r.BaudRate(), r.DataBits(), r.StopBits(), r.Parity()}; }

// How long the reader keeps its old line after answering the command that changed it: the
// answer leaves on the line the command came on.
const DWORD kLineChangeDelayMs = 200;

}  // namespace

bool SerialFrontEnd::Start(const std::wstring& path) {
    Stop();
    m_port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_port == INVALID_HANDLE_VALUE) return false;
    SetLine(m_port, m_reader);
    COMMTIMEOUTS t = {};
    // With MAXDWORD in both fields, a read returns at once with the bytes that are there, or waits
    // up to 50 ms for the first one. An idle thread thus looks at m_stop about 20 times a second.
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = MAXDWORD;
    t.ReadTotalTimeoutConstant = 50;
    t.WriteTotalTimeoutConstant = 2000;
    SetCommTimeouts(m_port, &t);
    PurgeComm(m_port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    // Stop leaves the flag at 1, so it is cleared before the new thread can look at it.
    m_stop = 0;
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    return m_thread != nullptr;
}

void SerialFrontEnd::Stop() {
    if (m_thread) {
        // The flag goes up first, then the thread is waited for, and the port is closed last,
        // because Run reads and writes through that handle.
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
        // A read that timed out succeeds with zero bytes.
        if (!got) continue;
        input.insert(input.end(), buf, buf + got);
        // One read can bring several packets or a part of one; a length of 0 leaves the rest in
        // the buffer for the next read.
        for (;;) {
            size_t n = ZentraReader::PacketLength(input.data(), input.size());
            if (!n) break;
            // Bytes before the first 0x02 are skipped: with n = 8 and 0x02 at index 2, the reader
            // gets 6 bytes, yet all 8 leave the buffer. Without a 0x02 the stretch is dropped
            // unanswered.
            size_t stx = 0;
            while (stx < n && input[stx] != 0x02) ++stx;
            Bytes answer;
            bool lineChanged = false;
            if (stx < n) {
                Lock();
                // Taken under the same lock as the answer, so that a difference comes from this
                // command alone.
                const Line before = LineOf(m_reader);
                answer = m_reader.Answer(input.data() + stx, n - stx, false);
                lineChanged = !(LineOf(m_reader) == before) &&
                              m_reader.TakesNewLineAtOnce(input.data() + stx, n - stx);
                Unlock();
            }
            input.erase(input.begin(), input.begin() + n);
            if (!answer.empty()) {
                DWORD written = 0;
                WriteFile(m_port, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
                InterlockedIncrement(&packetsAnswered);
            }
            if (lineChanged) {
                // From now on the reader listens and answers on the line it was given.
                Sleep(kLineChangeDelayMs);
                Lock();
                SetLine(m_port, m_reader);
                Unlock();
            }
        }
    }
}

}  // namespace zentra
