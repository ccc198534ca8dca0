#pragma once
// "Output Format": terminal type, RS232 data format with its UIC and MagTek options, and the
// USB HID format.
#include "SettingsPage.h"

namespace stripetuner {

const UINT IDD_OUTPUT_FORMAT_PAGE = 145;

class COutputFormatPage : public CSettingsPage {
public:
    explicit COutputFormatPage(ReaderContext* ctx);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool AcceptValue(int id, uint8_t setting, uint8_t value) override;
    void OnValueChosen(int id, uint8_t setting, uint8_t value) override;
    void OnDefaultPage() override;

private:
    void ShowOptions();
    void ApplyStates();
    double m_firmware = 0.0;
};

}  // namespace stripetuner
