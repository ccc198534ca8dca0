#include "testkit/Screenshot.h"

#include <windows.h>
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

} // namespace

bool TakeScreenshot(const std::wstring& path, unsigned timeoutMs)
{
    char display[64] = "";
    if (!::GetEnvironmentVariableA("DISPLAY", display, sizeof(display)))
        return false;
    std::string target = UnixPath(path);
    if (target.empty() || target.find('\'') != std::string::npos)
        return false;
    // A picture left from an earlier run would look like this one at once.
    ::DeleteFileW(DosPath(target).c_str());
    std::string partial = target + ".part.png";
    // Written under another name and renamed, so the file appears only when complete.
    std::string script = "import -display '" + std::string(display) + "' -window root '" + partial + "' && mv '" +
                         partial + "' '" + target + "'";
    std::string command = "/bin/sh -c \"" + script + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // Wine starts a Unix program directly; its handle cannot be waited for, so the file is.
    if (!::CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    if (info.hThread)
        ::CloseHandle(info.hThread);
    if (info.hProcess)
        ::CloseHandle(info.hProcess);
    DWORD start = ::GetTickCount();
    while (!Exists(target)) {
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(50);
    }
    return true;
}

} // namespace testkit
