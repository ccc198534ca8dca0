/*
 * Shows a device's IP settings and writes back the user's changes. On opening it reads the record
 * by IP address and, if that fails, looks up the MAC address and reads by that; whichever route
 * worked is remembered and also used for writing. OK starts a worker thread that copies the
 * controls into the shared record, applies it and asks for a password when one is demanded. The
 * worker ends by posting its result to the window, which joins the thread and then closes. Until
 * then the controls stay disabled and Cancel is ignored, so the dialog outlives the thread.
 */
#include "ports/CIpAddressDlg.h"

#include "Ipv4Text.h"

#include "netcfg/NcfClient.h"
#include "pageframework/ILocalizeManager.h"
#include "pageframework/IMessageBox.h"
#include "ports/CInputPasswordDlg.h"
#include "ports/PortMessages.h"
#include "ports/ports_res.h"
#include "services/NcfApi.h"
#include "services/IRequestApp.h"
#include "winkit/WaitCursor.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

// These numbers index the LANG_MSG strings of the ADD_PORT_DLG language section, which
// OnInitDialog loads, so they must agree with that section.
enum : int {
    MSG_CANNOT_READ = 4,
    MSG_CONFIRM_SECOND = 8,
    MSG_CONFIRM_FIRST = 9,
    MSG_DONE = 10,
    MSG_FAILED = 11,
};

// The order address, mask, gateway matters: FillRecordFromControls pairs these ids by index with
// the record's fields.
const int kAddressControls[] = {IDC_IP_ADDRESS, IDC_IP_MASK, IDC_IP_GATEWAY};
const int kAddressLabels[] = {IDC_IP_LABEL_ADDRESS, IDC_IP_LABEL_MASK, IDC_IP_LABEL_GATEWAY};

// Fills a fixed-size field so that it ends in a zero: at most size - 1 bytes are copied, and
// longer text is cut. Size must be at least 1. A null text leaves the field empty.
void CopyText(char* field, size_t size, const char* text)
{
    // Clearing the whole field first supplies the terminator and removes the tail of a longer
    // earlier value.
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

// Converts text in the system's ANSI code page to UTF-16. A failed conversion gives an empty
// string.
std::wstring Wide(const char* text)
{
    // The length -1 makes the count include the terminating zero, so "abc" gives 4.
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    // Drops that terminator again, leaving 3 characters for "abc"; otherwise the string would
    // carry an embedded zero at its end.
    out.resize(static_cast<size_t>(n) - 1);
    return out;
}

// Windows Sockets for the length of one routine.
class SocketsStarted {
public:
    SocketsStarted() : ok_(NCFStartup() == 0) {}
    ~SocketsStarted()
    {
        // Cleanup is called only for a startup that succeeded, which keeps the two balanced.
        if (ok_)
            NCFCleanup();
    }
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

// A UDP socket for a few queries.
class QuerySocket {
public:
    QuerySocket() : s_(::socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~QuerySocket()
    {
        if (s_ != INVALID_SOCKET)
            ::closesocket(s_);
    }
    SOCKET Get() const { return s_; }
    bool Ok() const { return s_ != INVALID_SOCKET; }

private:
    SOCKET s_;
};

}  // namespace

CIpAddressDlg::CIpAddressDlg() : winkit::Dialog(IDD_IP_ADDRESS)
{
    std::memset(&record_, 0, sizeof record_);
}

CIpAddressDlg::~CIpAddressDlg()
{
    // The worker uses this object through a bare pointer, so the members must not go away before
    // it has returned.
    if (thread_) {
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
    }
    std::memset(&record_, 0, sizeof record_);
}

std::wstring CIpAddressDlg::Message(int number) const
{
    return lang_.GetLangString(LANG_MSG, number);
}

// Turns two hexadecimal digits into a byte, in either letter case: "1A" gives 1 * 16 + 10 = 26. A
// character that is no hex digit counts as 0, so callers learn nothing about bad input.
uint8_t CIpAddressDlg::ParseHexByte(const char* two)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return 0;
    };
    if (!two)
        return 0;
    // The second character is read only when the first is not the terminator, so an empty string
    // is not read past its end.
    return static_cast<uint8_t>(digit(two[0]) * 16 + (two[0] ? digit(two[1]) : 0));
}

// Converts to the given code page, writes at most maxBytes bytes plus a terminator, and returns
// the bytes used. The buffer therefore needs maxBytes + 1 bytes. With maxBytes 3 and two
// double-byte characters, the first uses 2 bytes, the second would make 4, and the result is the
// first alone. A null text gives an empty string.
size_t CIpAddressDlg::ToAnsi(const wchar_t* text, size_t maxBytes, char* out, unsigned codePage)
{
    // Character by character, so that the cut falls between two characters, never inside a
    // double-byte one.
    size_t used = 0;
    char bytes[8];
    for (const wchar_t* p = text; p && *p;) {
        // A surrogate pair is one character in two units and must be converted together. Reading
        // p[1] is within bounds because p[0] is not the terminator.
        const int units = IS_HIGH_SURROGATE(p[0]) && IS_LOW_SURROGATE(p[1]) ? 2 : 1;
        const int n = ::WideCharToMultiByte(codePage, 0, p, units, bytes, sizeof bytes, nullptr, nullptr);
        if (n <= 0 || used + static_cast<size_t>(n) > maxBytes)
            break;
        std::memcpy(out + used, bytes, static_cast<size_t>(n));
        used += static_cast<size_t>(n);
        p += units;
    }
    out[used] = '\0';
    SecureZeroMemory(bytes, sizeof bytes);  // it may have held a password's characters
    return used;
}

// Queries the device directly at its address. The record is written only after all four queries
// have succeeded, so a failure leaves it as it was and the caller can try the MAC route.
int CIpAddressDlg::ReadSettingsByIP(const char* address, IpSettingsRecord* record)
{
    SocketsStarted sockets;
    uint32_t at = ipv4::FromText(address);
    // Declared after the sockets guard, so it is destroyed first and the socket is closed before
    // NCFCleanup runs.
    QuerySocket s;
    NcfNicInfo nic{};
    NcfTcpIpSettings tcpip{};
    char admin[256] = {}, location[256] = {};
    // The chain stops at the first failure, so no query runs without a started library and a valid
    // socket.
    if (!sockets.Ok() || !s.Ok() || ncf::QueryNICInfo(s.Get(), at, &nic) != NCF_OK ||
        ncf::QueryTcpIpSettings(s.Get(), at, nullptr, &tcpip, nullptr, nullptr) != NCF_OK ||
        NCFGetAdmin(at, admin) != NCF_OK || NCFGetLocation(at, location) != NCF_OK)
        return IPC_FAILED;
    CopyText(record->address, sizeof record->address, ipv4::Text(tcpip.address).c_str());
    CopyText(record->mask, sizeof record->mask, ipv4::Text(tcpip.mask).c_str());
    CopyText(record->gateway, sizeof record->gateway, ipv4::Text(tcpip.gateway).c_str());
    CopyText(record->location, sizeof record->location, location);
    CopyText(record->admin, sizeof record->admin, admin);
    CopyText(record->serial, sizeof record->serial, tcpip.serial);
    std::printf("address %s\nmask %s\ngateway %s\nlocation %s\nadministrator %s\n", record->address,
                record->mask, record->gateway, record->location, record->admin);
    std::fflush(stdout);
    return IPC_OK;
}

// Reads the settings of the device whose MAC address is given as exactly 12 hex digits without
// separators, the form FindMacByAddress produces. Any other length fails before the network is
// used.
int CIpAddressDlg::ReadSettingsByMAC(const char* macText, IpSettingsRecord* record)
{
    if (!macText || std::strlen(macText) != 12)
        return IPC_FAILED;
    uint8_t mac[6];
    for (int i = 0; i < 6; ++i)
        mac[i] = ParseHexByte(macText + 2 * i);
    SocketsStarted sockets;
    NcfTcpIpSettings tcpip{};
    if (!sockets.Ok() || NCFGetSettingsByMAC(mac, 0xFFFFFFFFu, &tcpip, nullptr, nullptr) != NCF_OK)
        return IPC_FAILED;
    CopyText(record->address, sizeof record->address, ipv4::Text(tcpip.address).c_str());
    CopyText(record->mask, sizeof record->mask, ipv4::Text(tcpip.mask).c_str());
    CopyText(record->gateway, sizeof record->gateway, ipv4::Text(tcpip.gateway).c_str());
    CopyText(record->serial, sizeof record->serial, tcpip.serial);
    // This route obtains neither location nor administrator, so both are emptied and the dialog
    // shows them blank.
    CopyText(record->location, sizeof record->location, "");
    CopyText(record->admin, sizeof record->admin, "");
    return IPC_OK;
}

// Lists devices at the address and takes the MAC address of the first one found. Returns 1 on
// success; on 0 the string is unchanged.
int CIpAddressDlg::FindMacByAddress(const char* address, std::string& mac)
{
    SocketsStarted sockets;
    NcfNicInfo nic{};
    if (!sockets.Ok() || NCFListUp(ipv4::FromText(address), 3) <= 0 || NCFGetNIC(0, &nic) != NCF_OK)
        return 0;
    // Six bytes at two digits each, plus the terminator, make 13.
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", nic.mac[0], nic.mac[1], nic.mac[2], nic.mac[3],
                  nic.mac[4], nic.mac[5]);
    mac = text;
    return 1;
}

// Returns the address from which the device with this MAC address answered, which is kept apart
// from the configured address in tcpip. Malformed input or no answer gives an empty string.
std::string CIpAddressDlg::FindAddressByMac(const char* macText)
{
    if (!macText || std::strlen(macText) != 12)
        return std::string();
    uint8_t mac[6];
    for (int i = 0; i < 6; ++i)
        mac[i] = ParseHexByte(macText + 2 * i);
    SocketsStarted sockets;
    NcfTcpIpSettings tcpip{};
    uint32_t responder = 0;
    if (!sockets.Ok() || NCFGetSettingsByMAC(mac, 0xFFFFFFFFu, &tcpip, nullptr, &responder) != NCF_OK)
        return std::string();
    return ipv4::Text(responder);
}

BOOL CIpAddressDlg::OnInitDialog()
{
    SetText(title_);
    ILocalizeManager* localize = nullptr;
    if (app_)
        app_->RequestInterface(REQ_LOCALIZE_MANAGER, reinterpret_cast<void**>(&localize));
    if (localize)
        localize->LoadSection(L"ADD_PORT_DLG", &lang_);
    // The captions come from lang_, so the language section has to be loaded before this call.
    lang_.ApplyCaptions(Handle());
    char address[33];
    ToAnsi(deviceAddress_.c_str(), 32, address);
    ipv4::ToControl(Item(IDC_IP_ADDRESS), address);

    bool read = false;
    {
        winkit::WaitCursor wait;
        // The reads below block the dialog's own thread, so each try gets a low time and retry
        // limit. Both limits are raised again afterwards, for the change itself.
        NCFSetMaxTimeout(1);
        NCFSetMaxRetry(1);
        if (ReadSettingsByIP(address, &record_) == IPC_OK) {
            byMac_ = false;
            read = true;
        } else if (FindMacByAddress(address, mac_) && ReadSettingsByMAC(mac_.c_str(), &record_) == IPC_OK) {
            byMac_ = true;
            read = true;
        }
    }
    NCFSetMaxTimeout(6);
    NCFSetMaxRetry(2);
    if (!read) {
        if (messageBox_)
            messageBox_->Show(Handle(), MSGBOX_WARNING, Message(MSG_CANNOT_READ).c_str(), nullptr);
        // Without a current record there is nothing to edit, so the dialog closes before any
        // control is filled.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    FillControlsFromRecord();
    ::CheckDlgButton(Handle(), IDC_IP_DHCP, BST_UNCHECKED);
    progress_ = Item(IDC_IP_PROGRESS);
    ::SendDlgItemMessageW(Handle(), IDC_IP_PROGRESS, PBM_SETRANGE32, 0, 1000);
    ::SendDlgItemMessageW(Handle(), IDC_IP_PROGRESS, PBM_SETPOS, 0, 0);
    // The library is given the progress bar's window here, and OnDestroy takes it away again so
    // that it does not keep a dead handle.
    ncf::SetProgressControl(progress_);
    return TRUE;
}

// Shows the record that was read. The address control is left out because OnInitDialog has already
// set it to the address the dialog was opened with.
void CIpAddressDlg::FillControlsFromRecord()
{
    const char* addresses[] = {record_.mask, record_.gateway};
    const int ids[] = {IDC_IP_MASK, IDC_IP_GATEWAY};
    for (int i = 0; i < 2; ++i)
        ipv4::ToControl(Item(ids[i]), addresses[i]);
    SetItemText(IDC_IP_LOCATION, Wide(record_.location));
    SetItemText(IDC_IP_ADMIN, Wide(record_.admin));
    SetItemText(IDC_IP_SERIAL, Wide(record_.serial));
}

void CIpAddressDlg::EnableAddressControls(bool enable)
{
    for (int id : kAddressControls)
        ::EnableWindow(Item(id), enable ? TRUE : FALSE);
    for (int id : kAddressLabels)
        ::EnableWindow(Item(id), enable ? TRUE : FALSE);
}

bool CIpAddressDlg::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_IP_DHCP && code == BN_CLICKED) {
        // With DHCP checked the three addresses are not the user's to choose, so their controls
        // and labels are disabled.
        EnableAddressControls(::IsDlgButtonChecked(Handle(), IDC_IP_DHCP) != BST_CHECKED);
        return true;
    }
    return winkit::Dialog::OnCommand(id, code, control);
}

// Asks for confirmation, locks the dialog and hands the work to a thread, so that the window keeps
// handling messages meanwhile. Without a message box there is no consent, and nothing is changed.
void CIpAddressDlg::OnOK()
{
    if (thread_)
        return;
    std::wstring question = Message(MSG_CONFIRM_FIRST) + L"\n" + Message(MSG_CONFIRM_SECOND);
    if (!messageBox_ || messageBox_->Show(Handle(), MSGBOX_YESNO, question.c_str(), nullptr) != IDYES)
        return;
    ::EnableMenuItem(::GetSystemMenu(Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The worker reads these controls after it starts, so the user must not be able to alter them
    // any more. Disabling them does not hinder reading.
    for (int id : {IDC_IP_DHCP, IDC_IP_ADDRESS, IDC_IP_MASK, IDC_IP_GATEWAY, IDC_IP_LOCATION, IDC_IP_ADMIN, IDOK,
                   IDCANCEL})
        ::EnableWindow(Item(id), FALSE);
    thread_ = ::CreateThread(nullptr, 0, &CIpAddressDlg::WorkerProc, this, 0, nullptr);
    // With no worker to report, the failure is posted here, so the dialog ends through the same
    // path in WindowProc.
    if (!thread_)
        ::PostMessageW(Handle(), WM_UTIL_IPCHANGE_DONE, static_cast<WPARAM>(IPC_FAILED), 0);
}

void CIpAddressDlg::OnCancel()
{
    if (thread_)  // closing is impossible while the change runs
        return;
    EndDialog(IDCANCEL);
}

void CIpAddressDlg::OnDestroy()
{
    ncf::SetProgressControl(nullptr);
    progress_ = nullptr;
}

// Collects the user's input for the change. Under DHCP the addresses are still copied, and mode
// tells the two cases apart. The serial number is not touched, because RunChange needs it
// afterwards.
void CIpAddressDlg::FillRecordFromControls(IpSettingsRecord* record) const
{
    record->mode = ::IsDlgButtonChecked(Handle(), IDC_IP_DHCP) == BST_CHECKED ? NCF_MODE_DHCP : NCF_MODE_FIXED;
    char* fields[] = {record->address, record->mask, record->gateway};
    // The size of address serves all three fields, so mask and gateway must be no smaller than it.
    for (int i = 0; i < 3; ++i)
        CopyText(fields[i], sizeof record->address, ipv4::Text(ipv4::FromControl(Item(kAddressControls[i]))).c_str());
    ToAnsi(ItemText(IDC_IP_LOCATION).c_str(), kTextMax, record->location);
    ToAnsi(ItemText(IDC_IP_ADMIN).c_str(), kTextMax, record->admin);
    // Both passwords start empty, so the first attempt is made without one.
    CopyText(record->password, sizeof record->password, "");
    CopyText(record->newPassword, sizeof record->newPassword, "");
}

// Runs on the worker thread. The change is tried with an empty password, then once with the serial
// number, and after that with what the user enters, for as long as the answer is IPC_PASSWORD. Any
// other result ends the sequence and is returned.
int CIpAddressDlg::RunChange()
{
    FillRecordFromControls(&record_);
    char address[33];
    ToAnsi(deviceAddress_.c_str(), 32, address);
    auto apply = [&]() {
        winkit::WaitCursor wait;
        // The write takes the route by which the settings were read. The record is captured by
        // reference, so each call sends the password last put into it.
        return byMac_ ? ApplySettingsByMAC(mac_.c_str(), &record_) : ApplySettingsByIP(address, &record_);
    };
    int r = apply();
    if (r == IPC_PASSWORD) {
        CopyText(record_.password, sizeof record_.password, record_.serial);
        CopyText(record_.newPassword, sizeof record_.newPassword, record_.serial);
        r = apply();
    }
    // The entered password lives only here and in the password dialog, both wiped after use.
    wchar_t entered[CInputPasswordDlg::kPasswordMax + 1] = {};
    while (r == IPC_PASSWORD) {
        CInputPasswordDlg ask;
        ask.SetRequestApp(app_);
        ask.SetLabelFlag(1);
        // The previous entry is handed back to the prompt, so after a refusal the dialog starts
        // from what was typed before.
        ask.SetPassword(entered);
        if (ask.DoModal(Handle()) != IDOK) {
            r = IPC_CANCELLED;
            break;
        }
        lstrcpynW(entered, ask.Password(), CInputPasswordDlg::kPasswordMax + 1);
        ToAnsi(entered, kTextMax, record_.password);
        // The change also carries a new password; setting it equal to the current one keeps the
        // password as it is.
        CopyText(record_.newPassword, sizeof record_.newPassword, record_.password);
        r = apply();
    }
    SecureZeroMemory(entered, sizeof entered);
    SecureZeroMemory(record_.password, sizeof record_.password);
    SecureZeroMemory(record_.newPassword, sizeof record_.newPassword);
    return r;
}

// Thread entry; self is the dialog. An exception must not leave a thread procedure, so it is
// turned into IPC_FAILED, and the window gets its completion message either way.
DWORD WINAPI CIpAddressDlg::WorkerProc(void* self)
{
    auto* dialog = static_cast<CIpAddressDlg*>(self);
    int r = IPC_FAILED;
    try {
        r = dialog->RunChange();
    } catch (...) {
        r = IPC_FAILED;
    }
    ::PostMessageW(dialog->Handle(), WM_UTIL_IPCHANGE_DONE, static_cast<WPARAM>(r), 0);
    return 0;
}

LRESULT CIpAddressDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_UTIL_IPCHANGE_DONE) {
        // Posting the message is the worker's last act, so this wait is short. thread_ is null
        // here when the thread could not be created.
        if (thread_) {
            ::WaitForSingleObject(thread_, INFINITE);
            ::CloseHandle(thread_);
            // Clearing the handle keeps the destructor from waiting on and closing it a second
            // time.
            thread_ = nullptr;
        }
        int result = static_cast<int>(wp);
        if (messageBox_) {
            if (result == IPC_OK)
                messageBox_->Show(Handle(), MSGBOX_INFORMATION, Message(MSG_DONE).c_str(), nullptr);
            else
                messageBox_->Show(Handle(), MSGBOX_WARNING, Message(MSG_FAILED).c_str(), nullptr);
        }
        EndDialog(IDOK);
        return 0;
    }
    return winkit::Dialog::WindowProc(msg, wp, lp);
}
