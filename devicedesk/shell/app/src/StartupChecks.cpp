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

struct OwnedWindows {
    HWND owner;
    std::vector<HWND> shown;  // top first
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<OwnedWindows*>(param);
    if (::IsWindowVisible(window) && IsOwnedBy(window, search->owner))
        search->shown.push_back(window);
    return TRUE;
}

// Puts `window` on top with the windows it owns above it. The display follows Wine's window
// order only for a window that comes to the very top, and the windows a window owns always stay
// above it: so they are hidden while it goes up, then shown again one by one on top, in their
// order, without taking the activation.
void RaiseWithOwnedWindows(HWND window)
{
    OwnedWindows owned{window, {}};
    ::EnumWindows(CollectOwned, reinterpret_cast<LPARAM>(&owned));
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (HWND w : owned.shown)
        ::SetWindowPos(w, nullptr, 0, 0, 0, 0, keep | SWP_NOZORDER | SWP_HIDEWINDOW);
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, keep);
    for (auto w = owned.shown.rbegin(); w != owned.shown.rend(); ++w)
        ::SetWindowPos(*w, HWND_TOP, 0, 0, 0, 0, keep | SWP_SHOWWINDOW);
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
            RaiseWithOwnedWindows(search.found);
            ::SetForegroundWindow(UsableWindowOf(search.found));
        }
        ::CloseHandle(mutex);
        return nullptr;
    }
    return mutex;
}
