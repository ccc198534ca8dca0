#pragma once
// The maintenance-counter dialog: a tab control with the receipt, check and card pages.
#include "MaintenanceCounterPages.h"
#include "pageframework/LangResMgr.h"
#include "winkit/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommonFormView;
class CVQCEx;
class IDeviceInfoManager;
class IMessageBox;
class IModelInfo;

// What the page hands the dialog: the host data block's fields it uses.
struct DetailDlgParams {
    int32_t interfaceType = 0;
    uint32_t dpi = 0;
    CVQCEx* comm = nullptr;
    void* infoHandle = nullptr;
    IDeviceInfoManager* deviceInfo = nullptr;
    IModelInfo* modelInfo = nullptr;
    IMessageBox* messageBox = nullptr;
    std::wstring languageFolder;
    uint32_t langId = 0x409;
};

class CDetailDlg : public winkit::Dialog {
public:
    // `opener`: the page that opens the dialog (without one the dialog closes at once).
    CDetailDlg(CCommonFormView* opener, const DetailDlgParams& params);

    // The pages in tab order.
    const std::vector<CMaintenanceCounterBase*>& Pages() const { return pages_; }
    // Shows the page of the selected tab (page 0 when the selection is outside the list).
    void ShowSelectedPage();
    // Selects the tab `step` places on (round from the last to the first and back) and shows
    // its page, as a click on it would; a focus that lay in the old page goes to the new one.
    void SwitchTab(int step);

protected:
    BOOL OnInitDialog() override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    // Ctrl+Tab and Ctrl+PageDown select the next tab, Ctrl+Shift+Tab and Ctrl+PageUp the one
    // before, wherever the focus is in the dialog.
    bool PreTranslateMessage(MSG* msg) override;

private:
    std::wstring Text(int number, const wchar_t* fallback) const;
    // Mode 0: the title, the three pages and their tabs; every page fitted, the selected shown.
    void CreatePages();

    CCommonFormView* opener_;
    int mode_ = 0;
    DetailDlgParams params_;
    CLangResMgr lang_;
    CMaintenanceCounterReciptDlg receipt_;
    CMaintenanceCounterCheckDlg check_;
    CMaintenanceCounterCardDlg card_;
    std::vector<CMaintenanceCounterBase*> pages_;
};
