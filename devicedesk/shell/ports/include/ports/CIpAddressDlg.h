#pragma once
// The "Change IP Address" dialog of the network page: reads a network printer's TCP/IP
// settings, location and administrator texts when it opens (by address, or by MAC address when
// the printer answers only that way), lets the user edit them and, after a confirmation,
// writes the changes on a worker thread through the network-configuration client while its
// progress bar moves. A refused password brings up the password dialog.
//
//     CIpAddressDlg dialog;
//     dialog.SetRequestApp(app);
//     dialog.SetMessageBox(messageBox);
//     dialog.SetDeviceAddress(L"192.168.0.10");
//     dialog.SetTitle(buttonText);
//     dialog.DoModal(owner);
//
// Waits go through the client's sleep (ncf::SetSleepHook), so tests run in virtual time.
#include "pageframework/LangResMgr.h"
#include "ports/IpSettingsRecord.h"
#include "winkit/Dialog.h"

#include <string>

class IMessageBox;
class IRequestApp;

// Results of the worker and of the apply routines.
enum : int {
    IPC_OK = 0,
    IPC_FAILED = 2,
    IPC_PASSWORD = 10000,
    IPC_CANCELLED = -1,
};

class CIpAddressDlg : public winkit::Dialog {
public:
    CIpAddressDlg();
    ~CIpAddressDlg() override;

    void SetRequestApp(IRequestApp* app) { app_ = app; }
    void SetMessageBox(IMessageBox* box) { messageBox_ = box; }
    void SetDeviceAddress(const std::wstring& address) { deviceAddress_ = address.substr(0, 32); }
    void SetTitle(const std::wstring& title) { title_ = title; }

    const IpSettingsRecord& Record() const { return record_; }
    bool ByMac() const { return byMac_; }
    const std::string& Mac() const { return mac_; }

    // 0 success, 2 failure.
    int ReadSettingsByIP(const char* address, IpSettingsRecord* record);
    int ReadSettingsByMAC(const char* macText, IpSettingsRecord* record);
    // 1 found (mac := 12 capital hexadecimal digits), 0 not. Asks every local network
    // (broadcast).
    int FindMacByAddress(const char* address, std::string& mac);
    // The responding address, empty when none answers.
    std::string FindAddressByMac(const char* macText);
    // 0 success, 2 failure, 10000 the password was refused or is too long.
    int ApplySettingsByIP(const char* address, IpSettingsRecord* record);
    int ApplySettingsByMAC(const char* macText, IpSettingsRecord* record);
    static uint8_t ParseHexByte(const char* twoCharacters);
    // The longest location, administrator or password text in bytes of the ANSI code page.
    static const size_t kTextMax = 254;
    // text in the code page, at most maxBytes and cut between two characters, into out
    // (maxBytes + 1 bytes); the number of bytes.
    static size_t ToAnsi(const wchar_t* text, size_t maxBytes, char* out, unsigned codePage = CP_ACP);

    // The worker's body: fills the record from the controls, applies it, asks for the
    // password while the printer refuses it; the result.
    int RunChange();

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDestroy() override;

private:
    static DWORD WINAPI WorkerProc(void* self);
    void FillRecordFromControls(IpSettingsRecord* record) const;
    void FillControlsFromRecord();
    void EnableAddressControls(bool enable);
    void Progress(int position) const;
    void Wait(int seconds, int first, int step) const;
    // Writes the texts that differ from the device's (its location as just read).
    int ApplyTexts(uint32_t deviceAddress, const IpSettingsRecord& record, bool combined, bool byMac,
                   const char* location, bool* changed);
    // The device's address after a switch to DHCP: looked up by MAC once a second until 120
    // seconds of the client clock have passed since `since`, else `fallback`.
    uint32_t AddressAfterChange(const char* macText, uint32_t fallback, uint32_t since);
    // The device's address from now on (by MAC after a switch to DHCP, else newAddress) and its
    // location, read with up to 10 repeats. On success Windows Sockets is left started.
    int ReadLocationAfterChange(bool dhcp, const char* macText, uint32_t oldAddress, uint32_t newAddress,
                                uint32_t* device, char* location256);
    std::wstring Message(int number) const;

    IRequestApp* app_ = nullptr;
    IMessageBox* messageBox_ = nullptr;
    CLangResMgr lang_;
    IpSettingsRecord record_;
    std::wstring deviceAddress_;
    std::string mac_;
    bool byMac_ = false;
    std::wstring title_;
    HANDLE thread_ = nullptr;
    HWND progress_ = nullptr;
};
