#pragma once
// "Keyboard Setting": keyboard language, function-key output and the USB HID keyboard polling
// interval.
#include "SettingsPage.h"

namespace stripetuner {

const UINT IDD_KEYBOARD_PAGE = 215;

class CKeyboardPage : public CSettingsPage {
public:
    enum { IDC_POLLING = 1262, IDC_POLLING_LABEL = 1265 };
    explicit CKeyboardPage(ReaderContext* ctx);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDefaultPage() override;

private:
    bool m_showing = false;
};

}  // namespace stripetuner
