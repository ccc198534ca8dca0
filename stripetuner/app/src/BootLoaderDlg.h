#pragma once
// "Set Boot Loader Mode": after the access code, puts the reader into its boot loader so that
// its firmware can be updated.
#include "SettingsPage.h"

namespace stripetuner {

const UINT IDD_BOOT_LOADER = 195;

class CBootLoaderDlg : public CSettingsPage {
public:
    enum { IDC_EXPLANATION = 1238, IDC_ACCESS_CODE = 1248 };
    explicit CBootLoaderDlg(ReaderContext* ctx);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void OnSetBootLoader();
};

}  // namespace stripetuner
