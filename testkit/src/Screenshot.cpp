#include "testkit/Screenshot.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testkit {

namespace {

// The Unix path of a Windows path, through Wine's own conversion.
std::string UnixPath(const std::wstring& path)
{
    if (!path.empty() && path[0] == L'/')
        return std::string(path.begin(), path.end());
    using Convert = char*(CDECL*)(const wchar_t*);
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return std::string();
    char* unix = convert(path.c_str());
    if (!unix)
        return std::string();
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

std::wstring DosPath(const std::string& unixPath)
{
    std::wstring dos = L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
    for (auto& c : dos)
        if (c == L'/')
            c = L'\\';
    return dos;
}

bool Exists(const std::string& unixPath)
{
    return ::GetFileAttributesW(DosPath(unixPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs `script` with /bin/sh and waits until `target` (a Unix path) exists; the script writes
// it under another name and renames it, so it appears only when complete.
bool RunUntilWritten(const std::string& script, const std::string& target, unsigned timeoutMs)
{
    // Wine's start of a Unix program hands it the standard handles of the process that starts
    // it and leaves that process's own writing nowhere afterwards (and its process handles
    // unusable): start.exe, a process of its own, starts the shell.
    std::string command = "start.exe /unix /bin/sh -c \"" + script + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &info))
        return false;
    // start.exe returns once the shell is started; the file tells when the shell is done.
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    DWORD start = ::GetTickCount();
    while (!Exists(target)) {
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(50);
    }
    return true;
}

// The display's name, or empty without one.
std::string Display()
{
    char display[64] = "";
    if (!::GetEnvironmentVariableA("DISPLAY", display, sizeof(display)))
        return std::string();
    return display;
}

} // namespace

std::wstring BesideTheTest(const std::wstring& name)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + name;
}

bool TakeScreenshot(const std::wstring& path, unsigned timeoutMs)
{
    std::string display = Display();
    std::string target = UnixPath(path);
    if (display.empty() || target.empty() || target.find('\'') != std::string::npos)
        return false;
    // A picture left from an earlier run would look like this one at once.
    ::DeleteFileW(DosPath(target).c_str());
    std::string partial = target + ".part.png";
    return RunUntilWritten("import -display '" + display + "' -window root '" + partial + "' && mv '" + partial +
                               "' '" + target + "'",
                           target, timeoutMs);
}

bool ScreenPixel(int x, int y, COLORREF* color, unsigned timeoutMs)
{
    std::string display = Display();
    wchar_t folder[MAX_PATH] = L"";
    wchar_t file[MAX_PATH] = L"";
    if (display.empty() || !color || x < 0 || y < 0 || !::GetTempPathW(MAX_PATH, folder) ||
        !::GetTempFileNameW(folder, L"px", 0, file))
        return false;
    ::DeleteFileW(file);
    std::string target = UnixPath(file);
    if (target.empty() || target.find('\'') != std::string::npos)
        return false;
    std::string partial = target + ".part";
    std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    bool written = RunUntilWritten("import -display '" + display + "' -window root -crop " + crop +
                                       " -depth 8 txt:'" + partial + "' && mv '" + partial + "' '" + target + "'",
                                   target, timeoutMs);
    // "# ImageMagick pixel enumeration: ...", then "0,0: (r,g,b) ...".
    std::string text;
    if (written) {
        HANDLE h = ::CreateFileW(DosPath(target).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            char buffer[512] = {};
            DWORD got = 0;
            if (::ReadFile(h, buffer, sizeof buffer - 1, &got, nullptr))
                text.assign(buffer, got);
            ::CloseHandle(h);
        }
        ::DeleteFileW(DosPath(target).c_str());
    }
    int r = -1, g = -1, b = -1;
    size_t at = text.find("0,0: (");
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "0,0: (%d,%d,%d", &r, &g, &b) != 3)
        return false;
    *color = RGB(r, g, b);
    return true;
}

} // namespace testkit
