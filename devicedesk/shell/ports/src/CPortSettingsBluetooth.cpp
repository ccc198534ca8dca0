/*
 * Adds to the common port page a button that runs an external Bluetooth connector program. After
 * that program has run, the parent is asked to refresh, and the port named in the program's
 * settings file is selected in the list. The button is disabled when the program is not installed.
 */
#include "ports/CPortSettingsBluetooth.h"

#include "pageframework/LangFormat.h"
#include "pageframework/WaiteDlg.h"
#include "ports/PortMessages.h"
#include "ports/ports_res.h"

#include <shlobj.h>

#include <cstring>
#include <cwchar>

namespace {

const wchar_t kConnector[] = L"KORVA\\VQ Bluetooth Connector\\VUVerivivozUreridaro.exe";
const wchar_t kSettingFile[] = L"\\KORVA\\VUVUDudovarur\\VQBTSetting.ini";
const wchar_t kToolName[] = L"BluetoothConnecter";

// Returns the folder's path without a trailing backslash, or an empty string on failure, which
// callers treat as "not found".
std::wstring KnownFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}

bool FileExists(const std::wstring& path)
{
    DWORD a = ::GetFileAttributesW(path.c_str());
    // A directory of the same name does not count as the file.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CPortSettingsBluetooth::CPortSettingsBluetooth() : CPortSettingsBase(IDD_PORT_BLUETOOTH, IDC_BT_PORTS) {}

std::wstring CPortSettingsBluetooth::FindConnectorProgram()
{
    std::wstring programs = KnownFolder(CSIDL_PROGRAM_FILES);
    if (programs.empty())
        return std::wstring();
    std::wstring path = programs + L"\\" + kConnector;
    return FileExists(path) ? path : std::wstring();
}

BOOL CPortSettingsBluetooth::OnInitDialog()
{
    CPortSettingsBase::OnInitDialog();
    connectorPath_ = FindConnectorProgram();
    if (connectorPath_.empty())
        ::EnableWindow(Item(IDC_BT_CONNECTOR), FALSE);
    return TRUE;
}

bool CPortSettingsBluetooth::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_BT_CONNECTOR && code == BN_CLICKED) {
        RunTool();
        return true;
    }
    return CPortSettingsBase::OnCommand(id, code, control);
}

// Runs the connector behind a waiting dialog, then brings the list up to date. The steps depend on
// their order: the new port can be found only after the list has been refilled.
void CPortSettingsBluetooth::RunTool()
{
    if (connectorPath_.empty())
        return;
    {
        CWaiteDlg wait;
        wait.SetProgramPath(connectorPath_);
        wait.SetTitle(FormatLangText(LangString(100), {std::wstring(kToolName)}));
        wait.SetMessage(FormatLangText(LangString(101), {std::wstring(kToolName)}));
        wait.DoModal(Handle());
    }
    HWND parent = ::GetParent(Handle());
    // Sent rather than posted, so the parent's handler has returned before the selection below
    // looks through the list.
    if (parent)
        ::SendMessageW(parent, WM_UTIL_PORT_REFRESH, 0, 0);
    SelectVirtualComPort();
}

// Selects the port that the connector recorded as VirtualComPort. A missing folder, file or entry,
// or a port not in the list, leaves the current selection alone.
void CPortSettingsBluetooth::SelectVirtualComPort()
{
    std::wstring data = KnownFolder(CSIDL_COMMON_APPDATA);
    if (data.empty())
        return;
    std::wstring file = data + kSettingFile;
    if (!FileExists(file))
        return;
    wchar_t port[256] = {};
    ::GetPrivateProfileStringW(L"Setting", L"VirtualComPort", L"", port, 255, file.c_str());
    if (!port[0] || !PortList().Handle())
        return;
    // The whole row must equal the name, so a row with a prefix in front of the port name would
    // not match.
    int index = PortList().FindStringExact(port);
    if (index >= 0) {
        PortList().SetCurSel(index);
        // SetCurSel sends no notification, so the index used by GetSelectedPort is updated by
        // hand.
        selected_ = index;
    }
}

void CPortSettingsBluetooth::GetSelectedPort(PortRecord* out)
{
    CPortSettingsBase::GetSelectedPort(out);
    if (!out)
        return;
    // Replaces the kind from the enumeration with "BT"; clearing first leaves nothing of a longer
    // text behind.
    std::memset(out->portKind, 0, sizeof out->portKind);
    std::wcscpy(out->portKind, L"BT");
}
