#pragma once
// "CHANGE BASIC READER SETTINGS": general, pre/postamble, RS232, track and keyboard pages.
#include "SettingsContainer.h"

namespace stripetuner {

const UINT IDD_BASIC_SETTINGS = 147;

class CBasicSettingsDlg : public CSettingsContainer {
public:
    enum { IDC_TAB = 1126, IDC_DEFAULT_ALL = 1219 };
    explicit CBasicSettingsDlg(ReaderContext* ctx);
    void RefreshPages() override;

protected:
    void CreatePages() override;
    bool IsAdvanced() const override { return false; }
};

}  // namespace stripetuner
