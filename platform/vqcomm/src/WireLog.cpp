/*
 * Appends one line at a time to the log file, opening and closing it for each. The lock keeps this
 * process's threads apart, while the share modes let other processes write to the same file. A
 * line is dropped without an error when the file cannot be opened.
 */
#include "WireLog.h"

#include "Paths.h"

#include <windows.h>

#include <cstdio>

namespace vqcomm {

namespace {

CRITICAL_SECTION* LogLock()
{
    static CRITICAL_SECTION cs;
    // The initializer of a local static runs once even when several threads log their first line
    // together.
    static bool made = [] { InitializeCriticalSection(&cs); return true; }();
    (void)made;
    return &cs;
}

uint64_t NowMs()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    // Dividing the frequency first avoids multiplying the large counter by 1000. At 10,000,000
    // ticks a second, 25,000 ticks / 10,000 gives 2 ms.
    return static_cast<uint64_t>(c.QuadPart / (f.QuadPart / 1000));
}

}  // namespace

bool WireLog::Enabled()
{
    return !WireLogPath().empty();
}

void WireLog::Write(const std::string& text)
{
    std::wstring path = WireLogPath();
    if (path.empty())
        return;
    char head[64];
    snprintf(head, sizeof head, "%llu %lu %lu ", static_cast<unsigned long long>(NowMs()),
             GetCurrentProcessId(), GetCurrentThreadId());
    std::string line = head + text + "\r\n";
    EnterCriticalSection(LogLock());
    HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        DWORD done = 0;
        SetFilePointer(h, 0, nullptr, FILE_END);
        WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
        CloseHandle(h);
    }
    LeaveCriticalSection(LogLock());
}

std::string WireLog::Hex(const uint8_t* bytes, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(size * 2);
    // A null pointer gives an empty string whatever the size.
    for (size_t i = 0; bytes && i < size; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

std::string WireLog::Hex32(uint32_t value)
{
    char b[16];
    snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(value));
    return b;
}

}  // namespace vqcomm
