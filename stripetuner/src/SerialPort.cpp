/*
 * Talks to a reader on a COM port and finds the line settings it answers on. Open turns an index
 * into a device path, Connect opens and prepares the handle, and FindLine probes the remembered
 * settings before it scans the others. A probe sets the line and sends the version command through
 * Transact, which does overlapped writes and reads under a lock. The version text found by a probe
 * stays in firmwareText, where GetFirmwareVersion picks it up.
 */
#include "stripetuner/SerialPort.h"

#include "stripetuner/ReaderList.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderTiming.h"
#include "stripetuner/ReaderUi.h"

namespace stripetuner {

namespace {

// Pause between starting the write and the first read.
const DWORD kReplyStartMs = 1500;
// Longest wait for one byte; a silence of this length is what ends a reply, as Transact does not
// look for ETX.
const DWORD kByteWaitMs = 1000;

// Closes the handle of an event on every path.
struct Event {
    // Manual-reset and initially unsignalled; null when creation fails, which Transact tests
    // before it starts any I/O.
    HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Event() {
        if (h) CloseHandle(h);
    }
};

}  // namespace

// Gives 5 * 2 * 2 * 5 = 100 combinations with parity changing fastest: entries 0 to 4 are 9600
// baud, 8 data bits, stop value 0, entry 5 moves to stop value 1, and entry 20 is the first at
// 38400.
std::vector<SerialLinkSettings> SerialScanOrder() {
    std::vector<SerialLinkSettings> order;
    for (int32_t baud : {9600, 38400, 19200, 4800, 2400})
        for (uint8_t data : {8, 7})
            for (uint8_t stop : {0, 1})
                for (uint8_t parity = 0; parity <= 4; ++parity) {
                    SerialLinkSettings s;
                    s.baudRate = baud;
                    s.dataBits = data;
                    s.parity = parity;
                    s.stopBits = stop;
                    order.push_back(s);
                }
    return order;
}

// Any type but 4 is stored as 1; FindLine scans only for the latter.
SerialPort::SerialPort(int interfaceType) : m_type(interfaceType == 4 ? 4 : 1) {
    InitializeCriticalSection(&m_lock);
}

SerialPort::~SerialPort() {
    Close();
    DeleteCriticalSection(&m_lock);
}

bool SerialPort::Open(int index) {
    // Stored before the name lookup, so GetFirmwareVersion can later retry the same index.
    m_index = index;
    std::wstring name = SerialPortNameAt(index);
    if (name.empty()) return false;
    // Windows needs the device prefix to open ports from COM10 upwards.
    return Connect(L"\\\\.\\" + name);
}

bool SerialPort::Connect(const std::wstring& path) {
    if (path.empty()) return false;
    Close();
    firmwareText.clear();  // the probe below asks the reader on the line now
    m_handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) return false;
    m_path = path;
    SetupComm(m_handle, 4096, 4096);
    PurgeComm(m_handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    SetCommMask(m_handle, EV_RXCHAR);
    DWORD errors = 0;
    ClearCommError(m_handle, &errors, nullptr);
    COMMTIMEOUTS t = {};
    t.ReadIntervalTimeout = 0;
    t.ReadTotalTimeoutMultiplier = 10;
    // With the multiplier, a one-byte read times out after 10 * 1 + 1000 = 1010 ms, just beyond
    // the kByteWaitMs that Transact waits for it.
    t.ReadTotalTimeoutConstant = 1000;
    t.WriteTotalTimeoutMultiplier = 10;
    // Transact computes its wait for the write from these same two numbers, so change them
    // together.
    t.WriteTotalTimeoutConstant = 5000;
    SetCommTimeouts(m_handle, &t);
    if (FindLine()) return true;
    Close();
    return false;
}

bool SerialPort::FindLine() {
    SerialLinkSettings remembered = LinkSettings();
    if (remembered.baudRate == 0 && remembered.dataBits == 0 && remembered.parity == 0 && remembered.stopBits == 0) {
        remembered.baudRate = 9600;  // nothing remembered yet: 9600 baud, 8 data bits, no parity, one stop bit
        remembered.dataBits = 8;
    }
    if (Probe(remembered)) return true;
    // Type 4 gets a single try, on the remembered or default line.
    if (m_type == 4) return false;
    // Up to a hundred probes of some seconds each: they run behind the connecting dialog, where
    // the window keeps answering and the user can stop them.
    SerialLinkSettings found;
    bool answered = RunConnecting([&](const std::atomic<bool>& stop) {
        for (const SerialLinkSettings& line : SerialScanOrder()) {
            // The stop flag is read between probes, so a probe already running is finished first.
            if (stop) return false;
            if (Probe(line)) {
                found = line;
                return true;
            }
        }
        return false;
    });
    // Remembered only after a successful scan; the next Connect then tries this line first.
    if (answered) LinkSettings() = found;
    return answered;
}

bool SerialPort::SetLine(const SerialLinkSettings& line) {
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    // Starts from the driver's present state, so fields not assigned below keep their values.
    if (!GetCommState(m_handle, &dcb)) return false;
    dcb.BaudRate = line.baudRate;
    dcb.ByteSize = line.dataBits;
    dcb.Parity = line.parity;
    // The stored value is not the Windows constant: 1 here means two stop bits, while a raw 1 in
    // the DCB would mean one and a half.
    dcb.StopBits = line.stopBits == 1 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.XonLim = 100;
    dcb.XoffLim = 100;
    return SetCommState(m_handle, &dcb) != FALSE;
}

bool SerialPort::Probe(const SerialLinkSettings& line) {
    if (!SetLine(line)) return false;
    const ShortCommand command(kFuncFirmwareVersion);
    uint8_t reply[128];
    size_t length = sizeof reply;
    if (!Transact(command.bytes, command.size, reply, length) || length == 0 || reply[0] != kAck) return false;
    // The probe asked for the version: whatever reader answers now, its version is this one.
    TakeVersionReply(reply, length);
    return true;
}

bool SerialPort::Close() {
    // Resetting the handle below makes a second Close harmless, which Connect and the destructor
    // rely on.
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    m_path.clear();
    return true;
}

// On entry replyLength is the buffer's capacity, on return the number of bytes received, which can
// be above zero even when the result is false because the first byte was not ACK.
bool SerialPort::Transact(const uint8_t* command, size_t commandLength, uint8_t* reply, size_t& replyLength) {
    size_t capacity = replyLength;
    replyLength = 0;
    if (m_handle == INVALID_HANDLE_VALUE || !command || !reply) return false;
    Event writeEvent, readEvent;
    if (!writeEvent.h || !readEvent.h) return false;
    std::vector<uint8_t> out(command, command + commandLength);  // lives until the write is over
    // Held for the whole exchange, so that commands from two threads cannot mix their replies.
    EnterCriticalSection(&m_lock);

    OVERLAPPED wo = {};
    wo.hEvent = writeEvent.h;
    DWORD written = 0;
    bool writing = WriteFile(m_handle, out.data(), static_cast<DWORD>(out.size()), &written, &wo) ||
                   GetLastError() == ERROR_IO_PENDING;
    ReaderSleep(kReplyStartMs);

    size_t received = 0;
    for (;;) {
        uint8_t byte = 0;
        OVERLAPPED ro = {};
        ro.hEvent = readEvent.h;
        ResetEvent(readEvent.h);
        DWORD got = 0;
        if (!ReadFile(m_handle, &byte, 1, &got, &ro)) {
            if (GetLastError() != ERROR_IO_PENDING) break;
            if (WaitForSingleObject(readEvent.h, kByteWaitMs) != WAIT_OBJECT_0) {
                CancelIo(m_handle);
                // Waits until the cancelled read is really over, because the driver may write to
                // the local byte and ro until then. A byte that arrived in the meantime shows up
                // in got and is kept.
                GetOverlappedResult(m_handle, &ro, &got, TRUE);
                if (got == 0) {
                    PurgeComm(m_handle, PURGE_RXABORT | PURGE_RXCLEAR);
                    break;
                }
            } else if (!GetOverlappedResult(m_handle, &ro, &got, FALSE)) {
                break;
            }
        }
        if (got == 0) break;
        if (received >= capacity) break;
        reply[received++] = byte;
    }

    // The command buffer goes only after the write is over: wait for it (bounded by the
    // write time-out), and cancel a write that is still pending after that.
    if (writing) {
        // Same formula as the port's write time-out: 5 bytes give 5050 ms.
        DWORD bound = static_cast<DWORD>(10 * out.size() + 5000);
        if (WaitForSingleObject(writeEvent.h, bound) != WAIT_OBJECT_0) CancelIo(m_handle);
        GetOverlappedResult(m_handle, &wo, &written, TRUE);
    }
    LeaveCriticalSection(&m_lock);
    replyLength = received;
    return received > 0 && reply[0] == kAck;
}

bool SerialPort::GetFirmwareVersion(std::string& text) {
    // An open made now probes the reader with the version command; an open port asks again
    // only when its probe's reply held no version.
    if (IsOpen() || Open(m_index)) {
        if (firmwareText.empty()) {
            const ShortCommand command(kFuncFirmwareVersion);
            uint8_t reply[128];
            size_t length = sizeof reply;
            Transact(command.bytes, command.size, reply, length);
            TakeVersionReply(reply, length);
        }
    } else {
        firmwareText.clear();
    }
    // The port is closed whatever the outcome, so a caller that goes on talking to the reader has
    // to open it again.
    Close();
    text = firmwareText;
    return !firmwareText.empty();
}

}  // namespace stripetuner
