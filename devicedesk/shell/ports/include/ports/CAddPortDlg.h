#pragma once
// The modal "Add Port" dialog: the user picks a kind of interface (one radio button per page
// the application information lists), picks a port on that page, tests it, and on OK the tested
// record is the result. The printer selection dialog runs it:
//
//     CAddPortDlg dialog;
//     dialog.SetTitle(addButtonText);
//     dialog.SetRequestApp(app);
//     dialog.SetMessageBox(messageBox);
//     if (dialog.DoModal(owner) == IDOK)
//         record = dialog.GetPortRecord();
#include "pageframework/LangResMgr.h"
#include "ports/CPortSettingsBluetooth.h"
#include "ports/CPortSettingsCOM.h"
#include "ports/CPortSettingsNetwork.h"
#include "ports/CPortSettingsParallel.h"
#include "ports/CPortSettingsUSB.h"
#include "winkit/Dialog.h"

#include <string>
#include <vector>

class IAppInfo;
class IConnectionManager;
class IMessageBox;
class IRequestApp;

class CAddPortDlg : public winkit::Dialog {
public:
    CAddPortDlg();
    ~CAddPortDlg() override;

    void SetTitle(const std::wstring& title) { title_ = title; }
    void SetRequestApp(IRequestApp* app) { app_ = app; }
    void SetMessageBox(IMessageBox* box) { messageBox_ = box; }
    // The tested port after OK (all zero otherwise).
    const PortRecord& GetPortRecord() const { return result_; }

    // The pages shown, in radio-button order, and the current one (-1 none).
    const std::vector<IPortSettings*>& ShownPages() const { return shown_; }
    int CurrentIndex() const { return current_; }
    // The page of a kind index (0 serial, 1 parallel, 2 USB, 3 network, 4 Bluetooth).
    CPortSettingsBase* Page(int kind);

    // Creates the pages the application information lists; whether any exists.
    bool BuildPages();
    // The radio button of shown page `index` was chosen.
    void SelectPage(int index);
    void OnSearch();
    void OnCommunicationTest();
    // Tests the current page's port; true makes it the result.
    bool TestPort();

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void ShowMessage(int number, int type);
    void EnableTestAndOk(bool enable);
    IPortSettings* CurrentPage() const;

    CPortSettingsCOM com_;
    CPortSettingsParallel parallel_;
    CPortSettingsUSB usb_;
    CPortSettingsNetwork network_;
    CPortSettingsBluetooth bluetooth_;
    std::vector<IPortSettings*> shown_;
    int current_ = -1;
    IConnectionManager* connection_ = nullptr;
    CLangResMgr lang_;
    std::wstring title_;
    PortRecord result_;
    IRequestApp* app_ = nullptr;
    IMessageBox* messageBox_ = nullptr;
};
