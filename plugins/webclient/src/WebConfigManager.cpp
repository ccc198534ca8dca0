/*
 * Turns a device address into URLs and either hands them to the shell or sends one GET to them.
 * The constructor loads the account from the settings file, and the setters can replace address
 * and account before an action. The page methods share OpenPage, while the reset request goes
 * through http_, whose connection lasts for that one call.
 */
#include "webclient/WebConfigManager.h"

#include "webclient/ShellOpen.h"

#include <cwchar>
#include <regex>

const wchar_t kFactoryIPAddress[] = L"192.168.192.168";

namespace {

const wchar_t kIPv4Pattern[] =
    L"(([1-9]?[0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}([1-9]?[0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])";

// SETTING.INI beside the module that holds this code (the program folder).
std::wstring SettingFile()
{
    // The module is found from this function's own address, so a DLL gets its own path and not the
    // executable's. UNCHANGED_REFCOUNT means there is no handle to release.
    HMODULE self = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&SettingFile), &self);
    wchar_t path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(self, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off. The empty result makes the constructor skip
    // reading, which leaves the account empty.
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    std::wstring file(path, n);
    size_t slash = file.find_last_of(L"\\/");
    return file.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + L"SETTING.INI";
}

std::wstring ReadSetting(const std::wstring& file, const wchar_t* key)
{
    // A missing file or key gives an empty string; a value longer than 255 characters is cut.
    wchar_t value[256] = {};
    ::GetPrivateProfileStringW(L"WebConfig", key, L"", value, 256, file.c_str());
    return value;
}

} // namespace

CWebConfigManager::CWebConfigManager() : address_(kFactoryIPAddress)
{
    std::wstring file = SettingFile();
    if (!file.empty()) {
        user_ = ReadSetting(file, L"User");
        password_ = ReadSetting(file, L"Password");
    }
}

CWebConfigManager::~CWebConfigManager()
{
    // The secret leaves memory with the object.
    if (!password_.empty())
        ::SecureZeroMemory(&password_[0], password_.size() * sizeof(wchar_t));
}

bool CWebConfigManager::IsIPv4Address(const std::wstring& text)
{
    // Built on the first call and reused, as compiling a regex is slow. regex_match must cover the
    // whole text, so an address inside other text fails.
    static const std::wregex pattern(kIPv4Pattern, std::regex::ECMAScript);
    return std::regex_match(text, pattern);
}

void CWebConfigManager::SetIPAddress(const std::wstring& text)
{
    // Only an address: the text ends up in a URL that the shell opens.
    if (IsIPv4Address(text))
        address_ = text;
}

void CWebConfigManager::SetAccount(const std::wstring& user, const std::wstring& password)
{
    user_ = user;
    password_ = password;
}

std::wstring CWebConfigManager::BuildBaseUrl() const
{
    wchar_t url[256] = {};
    std::swprintf(url, 256, useHttps_ ? L"https://%ls" : L"http://%ls", address_.c_str());
    return url;
}

bool CWebConfigManager::OpenPage(const wchar_t* path)
{
    if (!IsIPv4Address(address_))
        return false;
    std::wstring url = BuildBaseUrl() + path;
    if (url.compare(0, 7, L"http://") != 0 && url.compare(0, 8, L"https://") != 0)
        return false;
    // The shell returns a number dressed as a handle: 32 and below are error codes, 33 and up mean
    // success.
    return reinterpret_cast<INT_PTR>(ShellOpenUrl(url.c_str())) > 32;
}

bool CWebConfigManager::OpenWebConfigPage()
{
    return OpenPage(L"/webconfig");
}

bool CWebConfigManager::OpenTopPage()
{
    return OpenPage(L"");
}

bool CWebConfigManager::OpenDemoPage()
{
    return OpenPage(L"/demo");
}

int CWebConfigManager::SendResetRequest()
{
    // Opening does not contact the device yet, so an unreachable one shows up as an error from
    // SendGet.
    int result = http_.OpenConnection(BuildBaseUrl(), user_, password_);
    if (result == 0)
        result = http_.SendGet(L"/webconfig/reset.cgi");
    // Closing also resets LastStatus() to 200, so the outcome is only in the returned value.
    http_.CloseConnection();
    return result;
}
