/*
 * Finds the folder of an external port assignment tool and starts that tool from a port page.
 * OnInitDialog searches once, first the registry and then the Start menu shortcuts, and keeps the
 * folder in toolLocation_. An empty toolLocation_ means not found: the button is disabled and
 * RunTool does nothing. Otherwise a click reaches RunTool through OnCommand, which hands the
 * folder plus ToolProgram() to a modal CWaiteDlg.
 */
#include "ports/CPortSettingsVPD.h"

#include "pageframework/LangFormat.h"
#include "pageframework/LangResMgr.h"
#include "pageframework/WaiteDlg.h"
#include "ports/ports_res.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

const wchar_t kAppPathsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KorCa.exe";
// Appended directly to a Start menu folder, so each needs its leading backslash.
const wchar_t* const kShortcuts[] = {
    L"\\KORVA DUZORURU Serial Emulation Driver\\COM Assignment Tool.lnk",
    L"\\KORVA\\VQ Virtual Port Driver\\Port Assignment Tool.lnk",
};
const wchar_t kToolName[] = L"Varo Davozazevo Diva";

std::wstring FolderPath(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}

std::wstring AppPathsLocation()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppPathsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::wstring();
    wchar_t value[261] = {};
    // Registry strings may lack a terminator. Holding back one character of the zeroed buffer
    // keeps the value terminated.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    LONG r = ::RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::wstring();
    wchar_t expanded[MAX_PATH] = {};
    // The count includes the terminator; above MAX_PATH it is the size needed, so the text did not
    // fit.
    DWORD n = ::ExpandEnvironmentStringsW(value, expanded, MAX_PATH);
    if (n == 0 || n > MAX_PATH)
        return std::wstring();
    return expanded;
}

}  // namespace

std::wstring CPortSettingsVPD::ResolveShortcut(const std::wstring& linkPath)
{
    if (::GetFileAttributesW(linkPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::wstring();
    // An apartment already set up in another mode makes this fail, yet COM still works on the
    // thread. Only a successful call, S_FALSE included, is balanced by CoUninitialize below.
    HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring target;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            // SLR_NO_UI keeps a broken link from opening a search box while the page is being set
            // up.
            if (SUCCEEDED(file->Load(linkPath.c_str(), STGM_READ)) &&
                SUCCEEDED(link->Resolve(nullptr, SLR_NO_UI))) {
                wchar_t path[MAX_PATH] = {};
                if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
                    target = path;
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init))
        ::CoUninitialize();
    return target;
}

std::wstring CPortSettingsVPD::FindPortAssignmentTool()
{
    std::wstring location = AppPathsLocation();
    if (!location.empty())
        return location;
    // The all-users Start menu comes before the user's own.
    for (int csidl : {CSIDL_COMMON_STARTMENU, CSIDL_STARTMENU}) {
        std::wstring folder = FolderPath(csidl);
        if (folder.empty())
            continue;
        for (const wchar_t* shortcut : kShortcuts) {
            std::wstring target = ResolveShortcut(folder + shortcut);
            size_t slash = target.find_last_of(L'\\');
            // The first shortcut with a target ends the search: "C:\Tools\Assign.exe" gives
            // "C:\Tools".
            if (!target.empty())
                return slash == std::wstring::npos ? std::wstring() : target.substr(0, slash);
        }
    }
    return std::wstring();
}

BOOL CPortSettingsVPD::OnInitDialog()
{
    CPortSettingsBase::OnInitDialog();
    toolLocation_ = FindPortAssignmentTool();
    if (toolLocation_.empty())
        ::EnableWindow(Item(IDC_PORT_TOOL), FALSE);
    return TRUE;
}

bool CPortSettingsVPD::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_PORT_TOOL && code == BN_CLICKED) {
        RunTool();
        return true;
    }
    return CPortSettingsBase::OnCommand(id, code, control);
}

void CPortSettingsVPD::RunTool()
{
    if (toolLocation_.empty())
        return;
    CWaiteDlg wait;
    wait.SetProgramPath(toolLocation_ + L"\\" + ToolProgram());
    wait.SetTitle(FormatLangText(LangString(100), {std::wstring(kToolName)}));
    wait.SetMessage(FormatLangText(LangString(101), {std::wstring(kToolName)}));
    wait.DoModal(Handle());
}
