#pragma once
// "General Setting": beep, MSR reading, decoding method and inter-character delay.
#include "SettingsPage.h"

namespace stripetuner {

const UINT IDD_GENERAL_PAGE = 140;

class CGeneralPage : public CSettingsPage {
public:
    explicit CGeneralPage(ReaderContext* ctx);
    void Refresh() override;

protected:
    void OnDefaultPage() override;
};

}  // namespace stripetuner
