// The keyboard hook stand-in inside the driver, with a simulated Zentra reader on the keyboard
// port. One device for the life of the driver; requests come one at a time from the driver host.
// The reader keeps its settings across a restart of the driver, as a real one keeps them in its
// own memory: they live in a file of the machine's common application data.
#include "TallowgateDispatch.h"

#include "tallowgate/TallowgateDevice.h"
#include "zentra/ZentraKeyboardPort.h"

#include <windows.h>

#include <string>

namespace {

const wchar_t kMemoryFolder[] = L"C:\\ProgramData\\Zentra";
const wchar_t kMemoryFile[] = L"C:\\ProgramData\\Zentra\\tallowgate-reader.mem";
const DWORD kMemoryMax = 64 * 1024;  // far above what the reader's items can take

// Whether a memory file is there; `memory` holds its bytes when they could be read, else nothing.
bool ReadMemory(zentra::Bytes& memory) {
    memory.clear();
    HANDLE h = CreateFileW(kMemoryFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    DWORD size = GetFileSize(h, nullptr);
    bool ok = size != INVALID_FILE_SIZE && size <= kMemoryMax;
    if (ok) {
        memory.resize(size);
        DWORD got = 0;
        ok = ReadFile(h, memory.data(), size, &got, nullptr) && got == size;
    }
    if (!ok) memory.clear();
    CloseHandle(h);
    return true;
}

// A sibling file moved over the old one: a failed write leaves the old memory whole.
bool WriteMemory(const zentra::Bytes& memory) {
    CreateDirectoryW(kMemoryFolder, nullptr);
    std::wstring temp = std::wstring(kMemoryFile) + L".tmp~";
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(h, memory.data(), static_cast<DWORD>(memory.size()), &written, nullptr) &&
              written == memory.size() && FlushFileBuffers(h);
    CloseHandle(h);
    if (ok) ok = MoveFileExW(temp.c_str(), kMemoryFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

class PortLink : public tallowgate::IKeyboardPortLink {
public:
    explicit PortLink(zentra::ZentraKeyboardPort& port) : m_port(port) {}
    bool SendByte(uint8_t b) override {
        m_port.FromHost(b);
        return m_port.HasByteForHost() && m_port.TakeByteForHost() == 0xFA;
    }
    bool ReceiveByte(uint8_t& b) override {
        if (!m_port.HasByteForHost()) return false;
        b = m_port.TakeByteForHost();
        return true;
    }

private:
    zentra::ZentraKeyboardPort& m_port;
};

struct Hook {
    zentra::ZentraReader reader;
    zentra::ZentraKeyboardPort port{reader};
    PortLink link{port};
    tallowgate::TallowgateDevice device{link};
    zentra::Bytes stored;  // the memory as last written (or read)
    bool keep = true;      // false while a memory file is there that could not be read
};

// After a request that reached the reader: a changed memory is written at once.
void KeepMemory(Hook& hook) {
    zentra::Bytes memory = hook.reader.Memory();
    if (hook.keep && memory != hook.stored && WriteMemory(memory)) hook.stored = memory;
}

Hook* g_hook = nullptr;

}  // namespace

int TallowgateStartup(void) {
    if (!g_hook) {
        g_hook = new Hook;
        zentra::Bytes memory;
        // A memory file that cannot be read leaves the reader at its factory settings and is
        // kept as it is, not replaced.
        if (ReadMemory(memory)) {
            if (g_hook->reader.RestoreMemory(memory)) g_hook->stored = memory;
            else g_hook->keep = false;
        }
    }
    return g_hook != nullptr;
}

void TallowgateShutdown(void) {
    delete g_hook;
    g_hook = nullptr;
}

int TallowgateDispatch(unsigned int code, const void* input, unsigned int inputSize, void* output,
                       unsigned int outputSize, unsigned int* returned) {
    if (!g_hook) return 0;
    uint32_t n = 0;
    int answered = g_hook->reader.commandsAnswered;
    bool ok = g_hook->device.Control(code, input, inputSize, output, outputSize, &n);
    if (g_hook->reader.commandsAnswered != answered) KeepMemory(*g_hook);
    if (returned) *returned = n;
    return ok ? 1 : 0;
}
