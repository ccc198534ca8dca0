#include "stripetuner/Ps2Port.h"

#include "stripetuner/DeviceIo.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderTiming.h"
#include "stripetuner/ReaderUi.h"

#include <vector>

namespace stripetuner {

namespace {

HANDLE g_hook = INVALID_HANDLE_VALUE;
bool g_hookOpened = false;

const DWORD kReadSize = 1024;

// Holds the port's lock for one exchange.
class Lock {
public:
    explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~Lock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION& m_cs;
};

// Opens the hook driver when its handle is not open and hands it the Caps Lock state; false,
// with the warning, when the driver cannot be opened.
bool OpenHookDriver() {
    if (g_hook == INVALID_HANDLE_VALUE) {
        g_hook = DeviceIo().Open(L"\\\\.\\tallowgate", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, 0);
        if (g_hook == INVALID_HANDLE_VALUE) {
            ShowWarningBox("Open device unsuccessfuly.", "Initialize Stripetuner failed");
            return false;
        }
    }
    BYTE caps = static_cast<BYTE>(GetKeyState(VK_CAPITAL));
    DWORD returned = 0;
    DeviceIo().Control(g_hook, IOCTL_TALLOWGATE_SET_CAPS_LOCK, &caps, 1, nullptr, 0, &returned);
    g_hookOpened = true;
    return true;
}

}  // namespace

bool IsHookDriverOpen() { return g_hookOpened; }

void CloseHookDriver() {
    if (g_hook != INVALID_HANDLE_VALUE) DeviceIo().Close(g_hook);
    g_hook = INVALID_HANDLE_VALUE;
    g_hookOpened = false;
}

Ps2Port::Ps2Port() {
    InitializeCriticalSection(&m_lock);
    // The dynamic load of the Windows 9x driver; on Windows NT this fails and is ignored.
    m_stripex2 = DeviceIo().Open(L"\\\\.\\stripex2.vxd", 0, 0, 0, FILE_FLAG_DELETE_ON_CLOSE);
}

Ps2Port::~Ps2Port() {
    if (m_stripex2 != INVALID_HANDLE_VALUE && m_stripex2) DeviceIo().Close(m_stripex2);
    DeleteCriticalSection(&m_lock);
}

bool Ps2Port::Open(int) {
    if (!g_hookOpened && !OpenHookDriver()) return false;
    m_open = true;
    return true;
}

bool Ps2Port::Transact(const uint8_t* command, size_t n, uint8_t* reply, size_t& replyLength) {
    size_t capacity = replyLength;
    replyLength = 0;
    if (g_hook == INVALID_HANDLE_VALUE || !g_hook || !command || !reply || n > 0xFFFF) return false;
    Lock lock(m_lock);
    IDeviceIo& io = DeviceIo();
    DWORD returned = 0;
    if (!io.Control(g_hook, IOCTL_TALLOWGATE_BEGIN_EXCHANGE, nullptr, 0, nullptr, 0, &returned)) {
        // A driver started again since its handle was opened answers nothing on that handle:
        // the driver is opened anew, once.
        CloseHookDriver();
        if (!OpenHookDriver()) return false;
        if (!io.Control(g_hook, IOCTL_TALLOWGATE_BEGIN_EXCHANGE, nullptr, 0, nullptr, 0, &returned)) return false;
    }

    bool ok = false;
    std::vector<uint8_t> input = {0x14, 0x00, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
    input.insert(input.end(), command, command + n);
    // The driver reports the bytes taken as the request's byte count; an output buffer of the
    // command's size lets that count come back whatever the system does with buffered requests.
    std::vector<uint8_t> taken(n ? n : 1);
    returned = 0;
    if (io.Control(g_hook, IOCTL_TALLOWGATE_WRITE_COMMAND, input.data(), static_cast<DWORD>(input.size()),
                   taken.data(), static_cast<DWORD>(n), &returned) &&
        returned == n) {
        ReaderSleep(1000);
        std::vector<uint8_t> buf(kReadSize);
        size_t received = 0;
        for (int attempt = 0; attempt < 30; ++attempt) {
            if (attempt) ReaderSleep(5);
            returned = 0;
            if (!io.Control(g_hook, IOCTL_TALLOWGATE_READ_REPLY, nullptr, 0, buf.data(), kReadSize, &returned)) break;
            if (returned > kReadSize) break;
            if (received + returned > capacity) break;
            std::copy(buf.begin(), buf.begin() + returned, reply + received);
            received += returned;
            if (received > 0 && reply[0] == kFailKeyboard) break;
            if ((received >= 2 && reply[received - 2] == kEtx) || (received > 0 && reply[0] == kAckKeyboard)) {
                ok = true;
                break;
            }
        }
        replyLength = received;
    }
    io.Control(g_hook, IOCTL_TALLOWGATE_END_EXCHANGE, nullptr, 0, nullptr, 0, &returned);
    return ok;
}

bool Ps2Port::GetFirmwareVersion(std::string& text) {
    const ShortCommand command(kFuncFirmwareVersion);
    uint8_t reply[128];
    size_t length = sizeof reply;
    Transact(command.bytes, command.size, reply, length);
    TakeVersionReply(reply, length);
    text = firmwareText;
    return !firmwareText.empty();
}

}  // namespace stripetuner
