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

struct FindUsablePopup {
    HWND owner;
    HWND found = nullptr;
};

bool IsOwnedBy(HWND window, HWND owner)
{
    for (HWND at = ::GetWindow(window, GW_OWNER); at; at = ::GetWindow(at, GW_OWNER))
        if (at == owner)
            return true;
    return false;
}

BOOL CALLBACK CheckPopup(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<FindUsablePopup*>(param);
    if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && IsOwnedBy(window, search->owner)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The window of the running instance that takes the user's input: while a dialog or a message
// box is open, the window it disabled would swallow every click and key, so the popup comes
// forward instead.
HWND UsableWindowOf(HWND window)
{
    HWND popup = ::GetLastActivePopup(window);
    if (popup && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup))
        return popup;
    if (::IsWindowEnabled(window))
        return window;
    FindUsablePopup search{window};
    ::EnumThreadWindows(::GetWindowThreadProcessId(window, nullptr), CheckPopup, reinterpret_cast<LPARAM>(&search));
    return search.found ? search.found : window;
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
        if (search.found) {
            if (::IsIconic(search.found))
                ::ShowWindow(search.found, SW_RESTORE);
            // The whole program comes up, its usable window on top and active.
            ::SetWindowPos(search.found, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ::SetForegroundWindow(UsableWindowOf(search.found));
        }
        ::CloseHandle(mutex);
        return nullptr;
    }
    return mutex;
}
