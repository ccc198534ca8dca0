/*
 * Finds network printers and lets the user pick or type an address. A search opens one UDP socket
 * per local IPv4 address and sends a discovery request from each; replies are announced by window
 * messages, checked, and added to the list by sender address. The address control, not the list,
 * holds the page's choice: selecting a row only copies its text there. The page can also open the
 * dialog that changes a device's address, or run an external configuration tool.
 */
#include "ports/CPortSettingsNetwork.h"

#include "Ipv4Text.h"

#include "netcfg/NcfRequests.h"
#include "pageframework/LangFormat.h"
#include "pageframework/WaiteDlg.h"
#include "ports/CIpAddressDlg.h"
#include "ports/PortMessages.h"
#include "ports/ports_res.h"
#include "services/IAppInfo.h"
#include "services/IRequestApp.h"

#include <commctrl.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// The uninstall entry of the maker's network configuration tool.
const wchar_t kToolUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{6B0D3C1E-5A0F-4E2B-9A57-4B4F52564E43}";
const wchar_t kToolName[] = L"KorvaNet Config";
const int kMaxSockets = 16;
// Shared by all network pages and used for the next search. It is in network byte order, as it
// goes straight into sin_addr.
uint32_t g_searchDestination = INADDR_BROADCAST;

// Up to 16 IPv4 addresses of this machine, from the system's address list.
int ListLocalAddresses(uint32_t* addresses, int max)
{
    SOCKET t = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (t == INVALID_SOCKET)
        return 0;
    // The system writes a structure containing pointers here, hence the alignment. If the list
    // does not fit, the call fails and the result is 0 addresses.
    alignas(8) char buffer[1024];
    DWORD got = 0;
    int count = 0;
    if (::WSAIoctl(t, SIO_ADDRESS_LIST_QUERY, nullptr, 0, buffer, sizeof buffer, &got, nullptr, nullptr) == 0) {
        const auto* list = reinterpret_cast<const SOCKET_ADDRESS_LIST*>(buffer);
        const int n = list->iAddressCount < 16 ? list->iAddressCount : 16;
        for (int i = 0; i < n && count < max; ++i) {
            const SOCKET_ADDRESS& a = list->Address[i];
            if (a.lpSockaddr && a.lpSockaddr->sa_family == AF_INET)
                addresses[count++] = reinterpret_cast<const sockaddr_in*>(a.lpSockaddr)->sin_addr.s_addr;
        }
    }
    ::closesocket(t);
    return count;
}

}  // namespace

// The control id 0 stands for no port combo box; this page keeps its results in a list box of its
// own.
CPortSettingsNetwork::CPortSettingsNetwork() : CPortSettingsBase(IDD_PORT_NETWORK, 0)
{
    for (SOCKET& s : sockets_)
        s = INVALID_SOCKET;
}

// Sockets are closed before Winsock is released, and the release happens only if StartSearch
// started it.
CPortSettingsNetwork::~CPortSettingsNetwork()
{
    CloseSearchSockets();
    if (wsaStarted_)
        ::WSACleanup();
}

// Builds the tool's path from its uninstall entry: an InstallLocation of "C:\Tool" gives
// "C:\Tool\KNConfig.exe". A missing key or value, or one that is not REG_SZ, gives an empty
// string. Whether the program exists is not checked.
std::wstring CPortSettingsNetwork::FindNetworkTool()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kToolUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::wstring();
    wchar_t value[MAX_PATH + 1] = {};
    // One element fewer than the array holds, so the value ends in a zero even if the registry
    // text was stored without one.
    DWORD size = MAX_PATH * sizeof(wchar_t);
    DWORD type = 0;
    LONG r = ::RegQueryValueExW(key, L"InstallLocation", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_SZ)
        return std::wstring();
    return std::wstring(value) + L"\\KNConfig.exe";
}

BOOL CPortSettingsNetwork::OnInitDialog()
{
    CPortSettingsBase::OnInitDialog();
    // Set before the search starts, because AddFoundAddress compares each reply with the address
    // shown.
    SetAddress(FactoryDefaultAddress());
    toolPath_ = FindNetworkTool();
    if (toolPath_.empty())
        ::EnableWindow(Item(IDC_NET_TOOL), FALSE);
    NewSearch();

    wchar_t simple[261] = {};
    auto* info = static_cast<IAppInfo*>(Param());
    if (info)
        info->ReadString(L"Port_Network", L"SimpleAP", simple, 260);
    // SimpleAP decides which buttons appear. Empty leaves only the tool, "2" leaves only the
    // address change, and any other value hides the tool alone.
    if (!simple[0]) {
        ::ShowWindow(Item(IDC_NET_BUTTON_A), SW_HIDE);
        ::ShowWindow(Item(IDC_NET_CHANGE_ADDRESS), SW_HIDE);
    } else if (std::wcscmp(simple, L"2") == 0) {
        ::ShowWindow(Item(IDC_NET_BUTTON_A), SW_HIDE);
        ::ShowWindow(Item(IDC_NET_TOOL), SW_HIDE);
        ::ShowWindow(Item(IDC_NET_CHANGE_ADDRESS), SW_SHOW);
    } else {
        ::ShowWindow(Item(IDC_NET_TOOL), SW_HIDE);
    }
    return TRUE;
}

void CPortSettingsNetwork::SetSearchDestination(uint32_t address)
{
    g_searchDestination = address;
}

uint32_t CPortSettingsNetwork::SearchDestination()
{
    return g_searchDestination;
}

// Opens the sockets for a new search and has their replies announced to the window. Returns false
// if Winsock does not start or no socket could be bound. An address that fails is skipped, so the
// others can still search.
bool CPortSettingsNetwork::StartSearch(HWND window)
{
    // Winsock is started once per page and stays up across searches, matching the single
    // WSACleanup in the destructor.
    if (!wsaStarted_) {
        WSADATA data;
        if (::WSAStartup(MAKEWORD(1, 1), &data) != 0)
            return false;
        wsaStarted_ = true;
    }
    // Also sets socketCount_ back to 0, so the loop below fills the array from its start.
    CloseSearchSockets();
    uint32_t addresses[kMaxSockets];
    int n = ListLocalAddresses(addresses, kMaxSockets);
    for (int i = 0; i < n; ++i) {
        SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (s == INVALID_SOCKET)
            continue;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = addresses[i];
        // Port 0 lets the system pick a free port; replies come back to it.
        local.sin_port = 0;
        // WSAAsyncSelect also makes the socket nonblocking, so reading in the message handler
        // cannot stall the window.
        if (::WSAAsyncSelect(s, window, WM_UTIL_SEARCH_SOCKET, FD_READ) != 0 ||
            ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::closesocket(s);
            continue;
        }
        sockets_[socketCount_++] = s;
    }
    return socketCount_ > 0;
}

// Sends the same discovery request from every open socket. Replies are not awaited here; they
// arrive later through OnSearchSocket.
void CPortSettingsNetwork::SendSearch()
{
    uint8_t request[ncf::kBufferSize];
    size_t length = ncf::BuildDiscovery(request);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(ncf::kPort);
    to.sin_addr.s_addr = g_searchDestination;
    for (int i = 0; i < socketCount_; ++i) {
        // Winsock refuses to send to a broadcast address unless this option is on. It is needed
        // only for the send and is switched off again after it.
        BOOL on = TRUE, off = FALSE;
        ::setsockopt(sockets_[i], SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
        ::sendto(sockets_[i], reinterpret_cast<const char*>(request), static_cast<int>(length), 0,
                 reinterpret_cast<sockaddr*>(&to), sizeof to);
        ::setsockopt(sockets_[i], SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&off), sizeof off);
    }
}

// May be called repeatedly: with socketCount_ at 0 nothing is closed twice.
void CPortSettingsNetwork::CloseSearchSockets()
{
    for (int i = 0; i < socketCount_; ++i)
        ::closesocket(sockets_[i]);
    for (SOCKET& s : sockets_)
        s = INVALID_SOCKET;
    socketCount_ = 0;
}

// Restarts the search. The old sockets are closed and the list emptied before the request goes
// out, so the list holds only answers to the new one. Without a window nothing happens.
void CPortSettingsNetwork::NewSearch()
{
    bool started = Handle() && StartSearch(Handle());
    if (Handle())
        ::SendDlgItemMessageW(Handle(), IDC_NET_LIST, LB_RESETCONTENT, 0, 0);
    if (started)
        SendSearch();
}

// Accepts a datagram only if its signature, command, type and length fit a discovery reply, since
// any host can send to the port. Each check on the length comes before the bytes it covers are
// read.
bool CPortSettingsNetwork::IsSearchReply(const uint8_t* d, int length)
{
    if (!d || length < static_cast<int>(ncf::kHeaderSize))
        return false;
    if (std::memcmp(d, "KORVA", 5) != 0 || d[5] != 'p')
        return false;
    if (d[6] != 0 || d[7] != 0 || d[8] != 0 || d[9] != 0)  // the discovery's command
        return false;
    if ((d[10] != 0x00 && d[10] != 0xE0) || d[11] != 0)
        return false;
    // The payload length is stored high byte first: 0x01, 0x02 gives 258, and the datagram must
    // then be exactly 258 bytes longer than the header.
    int declared = (d[12] << 8) | d[13];
    if (declared != length - static_cast<int>(ncf::kHeaderSize))
        return false;
    // A reply of type 0x00 must carry the four characters "QJ-W" from offset 14, hence at least 18
    // bytes.
    if (d[10] == 0x00)
        return length >= 18 && std::memcmp(d + 14, "QJ-W", 4) == 0;
    // Type 0xE0 is accepted by one bit of byte 75, so the datagram must have at least 76 bytes.
    return length > 75 && (d[75] & 0x04) != 0;
}

// Reads one datagram per message. Winsock posts another FD_READ message if more data is waiting
// after the read, so returning early loses nothing.
void CPortSettingsNetwork::OnSearchSocket()
{
    for (int i = 0; i < socketCount_; ++i) {
        uint8_t buffer[512];
        sockaddr_in from{};
        int fromLength = sizeof from;
        u_long waiting = 0;
        // The sockets are polled instead of using the one named in the message; a late message
        // from a closed search thus finds nothing to read and does no harm.
        if (::ioctlsocket(sockets_[i], FIONREAD, &waiting) != 0 || waiting == 0)
            continue;
        // A datagram longer than the buffer makes recvfrom fail and is dropped.
        int got = ::recvfrom(sockets_[i], reinterpret_cast<char*>(buffer), sizeof buffer, 0,
                             reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got <= 0)
            continue;
        // The address listed is the one the datagram came from, not one taken from its contents.
        if (IsSearchReply(buffer, got))
            AddFoundAddress(ipv4::WideText(from.sin_addr.s_addr));
        return;
    }
}

// Adds an address once, however often the device answers. If it equals the address shown, its row
// is selected; otherwise, when it is the only row, it is selected and copied to the address
// control. Later finds leave the user's address alone.
void CPortSettingsNetwork::AddFoundAddress(const std::wstring& address)
{
    HWND list = Item(IDC_NET_LIST);
    if (!list)
        return;
    LRESULT found = ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(address.c_str()));
    if (found == LB_ERR)
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(address.c_str()));
    if (AddressText() == address) {
        LRESULT index = ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(address.c_str()));
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    } else if (::SendMessageW(list, LB_GETCOUNT, 0, 0) == 1) {
        ::SendMessageW(list, LB_SETCURSEL, 0, 0);
        // LB_SETCURSEL sends no notification, so the address is copied by a direct call.
        OnListSelChange();
    }
}

void CPortSettingsNetwork::OnListSelChange()
{
    HWND list = Item(IDC_NET_LIST);
    LRESULT index = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return;
    LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // The buffer holds 64 characters and a terminator; LB_GETTEXT takes no size, so longer rows
    // have to be refused beforehand.
    if (length == LB_ERR || length > 64)
        return;
    wchar_t text[65] = {};
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    SetAddress(text);
}

std::wstring CPortSettingsNetwork::AddressText() const
{
    HWND control = Item(IDC_NET_ADDRESS);
    if (!control || ::SendMessageW(control, IPM_ISBLANK, 0, 0))
        return std::wstring();
    return ipv4::WideText(ipv4::FromControl(control));
}

void CPortSettingsNetwork::SetAddress(const std::wstring& dotted)
{
    ipv4::ToControl(Item(IDC_NET_ADDRESS), dotted.c_str());
}

bool CPortSettingsNetwork::Refresh()
{
    NewSearch();
    // The replies arrive later, so the result says nothing about whether a printer was found.
    return true;
}

bool CPortSettingsNetwork::HasPorts()
{
    return !AddressText().empty();
}

// Builds the record from the address control alone; there are no enumerated records behind this
// page.
void CPortSettingsNetwork::GetSelectedPort(PortRecord* out)
{
    if (!out)
        return;
    std::memset(out, 0, sizeof(PortRecord));
    // copy() adds no terminator. The cleared record supplies it, which is why at most 259
    // characters are written.
    AddressText().copy(out->portName, 259);
    std::wcscpy(out->portKind, L"NET");
}

void CPortSettingsNetwork::OnChangeAddress()
{
    CIpAddressDlg dialog;
    dialog.SetRequestApp(app_);
    dialog.SetMessageBox(messageBox_);
    // The control's value even when blank: "0.0.0.0" reaches no printer, where an empty text
    // would read as the address of every device.
    dialog.SetDeviceAddress(ipv4::WideText(ipv4::FromControl(Item(IDC_NET_ADDRESS))));
    dialog.SetTitle(ItemText(IDC_NET_CHANGE_ADDRESS));
    dialog.DoModal(Handle());
    // Runs however the dialog ended, because the device may now answer at another address.
    NewSearch();
}

// Shows a waiting dialog for the tool. Unlike a change of address, this starts no new search
// afterwards.
void CPortSettingsNetwork::RunNetworkTool()
{
    if (toolPath_.empty())
        return;
    CWaiteDlg wait;
    wait.SetProgramPath(toolPath_);
    wait.SetTitle(FormatLangText(LangString(100), {std::wstring(kToolName)}));
    wait.SetMessage(FormatLangText(LangString(101), {std::wstring(kToolName)}));
    wait.DoModal(Handle());
}

bool CPortSettingsNetwork::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_NET_LIST && code == LBN_SELCHANGE) {
        OnListSelChange();
        return true;
    }
    if (id == IDC_NET_TOOL && code == BN_CLICKED) {
        RunNetworkTool();
        return true;
    }
    if (id == IDC_NET_CHANGE_ADDRESS && code == BN_CLICKED) {
        OnChangeAddress();
        return true;
    }
    return CPortSettingsBase::OnCommand(id, code, control);
}

LRESULT CPortSettingsNetwork::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_UTIL_SEARCH_SOCKET) {
        OnSearchSocket();
        return 0;
    }
    return CPortSettingsBase::WindowProc(msg, wp, lp);
}
