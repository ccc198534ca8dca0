// The few Win32 calls of the native build, over POSIX (see include/windows.h).
#include <windows.h>
#include <mmsystem.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Implements a small set of Win32 file, profile, text and clock calls with POSIX and the standard
// library. Calls that take a file path to work on first narrow it to ASCII, and open files travel
// as handles that Descriptor turns back into descriptors. File failures store a Win32 code in this
// per-thread variable, mostly through Fail, and GetLastError returns it. Success does not reset
// it, so it means something only straight after a failed call.
thread_local DWORD g_lastError = 0;

// A wide path made of ASCII characters as a narrow one; false for anything else.
bool NarrowPath(LPCWSTR path, std::string& out)
{
    out.clear();
    if (!path)
        return false;
    for (; *path; ++path) {
        // wchar_t can be signed, so negative units are refused too. U+00E9 is 233, above 127, and
        // makes the whole path fail.
        if (*path <= 0 || *path > 0x7F)
            return false;
        out += static_cast<char>(*path);
    }
    // An empty path is refused like a null one. After a false return, out may hold the part
    // converted so far.
    return !out.empty();
}

DWORD ErrorOf(int error)
{
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    // Every other cause, such as a full disk or a bad descriptor, is reported as access denied.
    default: return ERROR_ACCESS_DENIED;
    }
}

// Call it directly after the failing POSIX call, before anything else can change errno. It returns
// FALSE so that callers can return its result.
BOOL Fail()
{
    g_lastError = ErrorOf(errno);
    return FALSE;
}

// Undoes the plus one of CreateFileW: handle 1 is descriptor 0. A null handle gives -1 and
// INVALID_HANDLE_VALUE gives -2, neither of which can be open, so the POSIX call fails.
int Descriptor(HANDLE file)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(file)) - 1;
}

}  // namespace

DWORD GetLastError()
{
    return g_lastError;
}

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD, HANDLE)
{
    std::string name;
    if (!NarrowPath(path, name)) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    // Access without GENERIC_WRITE opens for reading only.
    int flags = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
    // Any other disposition opens only a file that already exists.
    if (disposition == CREATE_ALWAYS)
        flags |= O_CREAT | O_TRUNC;
    const int fd = open(name.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Called just to record the error; its FALSE is dropped because this function fails with
        // INVALID_HANDLE_VALUE.
        Fail();
        return INVALID_HANDLE_VALUE;
    }
    // Descriptor 0 would read as a null handle: handles are descriptors plus one.
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* got, LPOVERLAPPED)
{
    *got = 0;
    // At the end of the file read gives 0, which is returned as TRUE with *got at 0.
    const ssize_t n = read(Descriptor(file), buffer, size);
    if (n < 0)
        return Fail();
    *got = static_cast<DWORD>(n);
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written, LPOVERLAPPED)
{
    *written = 0;
    // A short write also returns TRUE, so callers must compare *written with size.
    const ssize_t n = write(Descriptor(file), buffer, size);
    if (n < 0)
        return Fail();
    *written = static_cast<DWORD>(n);
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    struct stat st;
    if (fstat(Descriptor(file), &st) != 0)
        return Fail();
    size->QuadPart = st.st_size;
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    return fsync(Descriptor(file)) == 0 ? TRUE : Fail();
}

BOOL CloseHandle(HANDLE handle)
{
    return close(Descriptor(handle)) == 0 ? TRUE : Fail();
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD)
{
    std::string a, b;
    if (!NarrowPath(from, a) || !NarrowPath(to, b)) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return FALSE;
    }
    // rename replaces an existing target whatever the flags say.
    return std::rename(a.c_str(), b.c_str()) == 0 ? TRUE : Fail();
}

BOOL DeleteFileW(LPCWSTR path)
{
    std::string name;
    if (!NarrowPath(path, name)) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return FALSE;
    }
    return unlink(name.c_str()) == 0 ? TRUE : Fail();
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    std::string name;
    struct stat st;
    // A bad path skips stat, and every stat failure is reported as file not found without going
    // through ErrorOf.
    if (!NarrowPath(path, name) || stat(name.c_str(), &st) != 0) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES)
{
    std::string name;
    if (!NarrowPath(path, name)) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return FALSE;
    }
    // Creates only the last folder of the path. One that exists fails with ERROR_ALREADY_EXISTS,
    // which callers can tell from other failures.
    return mkdir(name.c_str(), 0755) == 0 ? TRUE : Fail();
}

UINT GetPrivateProfileIntW(LPCWSTR, LPCWSTR, int fallback, LPCWSTR)
{
    return static_cast<UINT>(fallback);
}

DWORD GetPrivateProfileStringW(LPCWSTR, LPCWSTR, LPCWSTR fallback, LPWSTR out, DWORD size, LPCWSTR)
{
    if (!out || size == 0)
        return 0;
    const std::wstring text = fallback ? fallback : L"";
    // Keeps room for the terminator: with size 4, "abcdef" is cut to "abc" and 3 is returned. Size
    // 0 has already left, so size - 1 cannot wrap.
    const size_t n = text.size() < size ? text.size() : size - 1;
    text.copy(out, n);
    out[n] = L'\0';
    return static_cast<DWORD>(n);
}

BOOL WritePrivateProfileStringW(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR)
{
    g_lastError = ERROR_ACCESS_DENIED;
    return FALSE;
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int length, char* out, int size, const char*, BOOL*)
{
    if (!text)
        return 0;
    // A negative length counts the terminator, so "ab" gives 3 and the result is terminated. An
    // explicit length adds none.
    const size_t n = length < 0 ? std::wcslen(text) + 1 : static_cast<size_t>(length);
    // Without a buffer the call only tells the size needed, which equals n because each unit
    // becomes one byte.
    if (!out || size == 0)
        return static_cast<int>(n);
    if (static_cast<size_t>(size) < n)
        return 0;
    for (size_t i = 0; i < n; ++i)
        out[i] = text[i] >= 0 && text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return static_cast<int>(n);
}

int MultiByteToWideChar(UINT, DWORD, const char* text, int length, LPWSTR out, int size)
{
    if (!text)
        return 0;
    const size_t n = length < 0 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    if (!out || size == 0)
        return static_cast<int>(n);
    if (static_cast<size_t>(size) < n)
        return 0;
    // The cast matters where char is signed: byte 0xE9 would be negative there and pass as ASCII.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(text[i]) < 0x80 ? static_cast<wchar_t>(text[i]) : L'\xFFFD';
    return static_cast<int>(n);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR out, DWORD size, LPCWSTR)
{
    if (!out || size < 2)
        return 0;
    // An empty name list ends with two terminators, hence the minimum size of 2.
    out[0] = out[1] = L'\0';
    return 0;
}

// Case-insensitive in ASCII, which is all the names compared here hold.
int lstrcmpiW(LPCWSTR a, LPCWSTR b)
{
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    for (;; ++a, ++b) {
        const wchar_t x = lower(*a), y = lower(*b);
        // Differences are tested before the end, so a zero below means that both strings ended.
        // "ab" sorts before "abc" because 0 is less than 'c'.
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD timeGetTime()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast wraps after 2^32 ms, about 49.7 days; unsigned subtraction of two readings still
    // gives the right interval across one wrap.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
