#pragma once
// The network page of the add-port dialog: an IPv4 address typed or picked from the printers
// that answer a discovery broadcast of the network-configuration protocol on every local
// network. The port it returns has the kind text "NET" and the typed address. From here the
// address dialog and the maker's network configuration tool are started.
#include "ports/CPortSettingsBase.h"

#include <winsock2.h>

class IMessageBox;
class IRequestApp;

class CPortSettingsNetwork : public CPortSettingsBase {
public:
    CPortSettingsNetwork();
    ~CPortSettingsNetwork() override;

    void GetSelectedPort(PortRecord* out) override;
    // A new search; always true (the replies come later).
    bool Refresh() override;
    // Whether the address control holds an address.
    bool HasPorts() override;

    // Own operations, in this order.
    virtual void OnListSelChange();
    virtual void RunNetworkTool();

    void SetRequestApp(IRequestApp* app) { app_ = app; }
    void SetMessageBox(IMessageBox* box) { messageBox_ = box; }

    // Opens one UDP socket per local IPv4 address, notifying `window`; false without sockets.
    bool StartSearch(HWND window);
    // Broadcasts the discovery request on every search socket.
    void SendSearch();
    void CloseSearchSockets();
    // Whether a datagram is a discovery reply of a printer this page offers.
    static bool IsSearchReply(const uint8_t* data, int length);
    // Takes one waiting reply into the list.
    void OnSearchSocket();
    // Adds an address text the way a reply does (no duplicates; the single entry or the one
    // equal to the address control is selected).
    void AddFoundAddress(const std::wstring& address);

    std::wstring AddressText() const;
    void SetAddress(const std::wstring& dotted);
    const std::wstring& ToolPath() const { return toolPath_; }
    int SearchSocketCount() const { return socketCount_; }
    // Where SendSearch sends the discovery request (network byte order): the broadcast address
    // unless a test sets one of its own.
    static void SetSearchDestination(uint32_t address);
    static uint32_t SearchDestination();
    // The address the control shows at opening.
    static const wchar_t* FactoryDefaultAddress() { return L"192.168.192.168"; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    const wchar_t* KindText() const override { return L"NET"; }
    int TitleId() const override { return 4; }
    const wchar_t* DefaultTitle() const override { return L"Network"; }
    // Runs the address dialog for the typed address, then searches again.
    virtual void OnChangeAddress();

private:
    static std::wstring FindNetworkTool();
    void NewSearch();

    std::wstring toolPath_;
    SOCKET sockets_[16];
    int socketCount_ = 0;
    bool wsaStarted_ = false;
    IRequestApp* app_ = nullptr;
    IMessageBox* messageBox_ = nullptr;
};
