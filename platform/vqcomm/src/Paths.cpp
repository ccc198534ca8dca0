/*
 * Works out where the library's files lie, and converts text between UTF-16 and UTF-8. An
 * environment variable comes first; without it the port list is sought beside the module and the
 * state file under the common application data folder, while the wire log has no fallback. Nothing
 * is cached, so a changed variable counts from the next call.
 */
#include "Paths.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace vqcomm {

const wchar_t* const kEnvIni = L"VQCOMM_INI";
const wchar_t* const kEnvState = L"VQCOMM_STATE";
const wchar_t* const kEnvWireLog = L"VQCOMM_WIRELOG";

std::wstring EnvVar(const wchar_t* name)
{
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0)
        return std::wstring();
    std::vector<wchar_t> buf(n + 1);
    DWORD got = GetEnvironmentVariableW(name, buf.data(), n + 1);
    // An empty variable gives n == 1 and then got == 0, so it looks the same as an unset one. got
    // > n means the value grew between the two calls and did not fit.
    if (got == 0 || got > n)
        return std::wstring();
    return std::wstring(buf.data(), got);
}

std::wstring ModuleFolder()
{
    HMODULE self = nullptr;
    // Looking up by address finds the module that holds this function, which need not be the
    // program's executable. No reference is taken, so there is none to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleFolder), &self);
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(self, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return std::wstring();
        // A result equal to the buffer size means the path was cut, so the buffer doubles and the
        // call is repeated.
        if (n < buf.size())
            break;
        buf.resize(buf.size() * 2);
    }
    std::wstring path(buf.data());
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring IniPath()
{
    std::wstring p = EnvVar(kEnvIni);
    return p.empty() ? ModuleFolder() + L"VQComm.ini" : p;
}

std::wstring StatePath()
{
    std::wstring p = EnvVar(kEnvState);
    if (!p.empty())
        return p;
    wchar_t common[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, common)))
        wcscpy(common, L"C:\\ProgramData");
    return std::wstring(common) + L"\\VQComm\\VQ-K710.state";
}

std::wstring WireLogPath()
{
    return EnvVar(kEnvWireLog);
}

std::string WideToUtf8(const std::wstring& w)
{
    if (w.empty())
        return std::string();
    // Passing the length leaves the terminator out of n, so the string gets no extra zero at its
    // end.
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

std::wstring Utf8ToWide(const std::string& s)
{
    if (s.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return w;
}

}  // namespace vqcomm
