#pragma once
// "CHANGE ADVANCED READER SETTINGS": output format, data editing (standard readers), security
// (SECURE readers), Quick Clone, manual command and, for older standard readers, the boot loader.
#include "SettingsContainer.h"

namespace stripetuner {

const UINT IDD_ADVANCED_SETTINGS = 194;

class CAdvancedSettingsDlg : public CSettingsContainer {
public:
    enum { IDC_TAB = 1237, IDC_DEFAULT_ALL = 1239 };
    explicit CAdvancedSettingsDlg(ReaderContext* ctx);
    void RefreshPages() override;
    // The Quick Clone page's window, or null.
    HWND QuickClonePage() const;

protected:
    BOOL OnInitDialog() override;
    void CreatePages() override;
    bool IsAdvanced() const override { return true; }
    void OnPageChanged() override;
};

}  // namespace stripetuner
