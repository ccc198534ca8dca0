#include "shellapp/StartupChecks.h"

#include <vector>

bool IsAdministrator()
{
    HANDLE token = nullptr;
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) {
        if (::GetLastError() != ERROR_NO_TOKEN)
            return false;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return false;
    }
    DWORD size = 0;
    ::GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
    bool admin = false;
    if (size > 0) {
        std::vector<BYTE> buffer(size);
        if (::GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) {
            SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
            PSID administrators = nullptr;
            if (::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                           0, &administrators)) {
                auto* groups = reinterpret_cast<TOKEN_GROUPS*>(buffer.data());
                for (DWORD i = 0; i < groups->GroupCount && !admin; ++i)
                    admin = ::EqualSid(groups->Groups[i].Sid, administrators) != FALSE;
                ::FreeSid(administrators);
            }
        }
    }
    ::CloseHandle(token);
    return admin;
}

namespace {

struct FindWindowByProperty {
    std::wstring property;
    HWND found = nullptr;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<FindWindowByProperty*>(param);
    if (::GetPropW(window, search->property.c_str())) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HANDLE AcquireSingleInstance(const std::wstring& mutexModel, const std::wstring& propertyModel)
{
    std::wstring name = L"Global\\" + mutexModel + L"_UTILITY";
    HANDLE mutex = ::CreateMutexW(nullptr, TRUE, name.c_str());
    if (!mutex)
        return nullptr;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        FindWindowByProperty search;
        search.property = L"VQ_UTILITY_" + propertyModel;
        ::EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            ::SetForegroundWindow(search.found);
        ::CloseHandle(mutex);
        return nullptr;
    }
    return mutex;
}
