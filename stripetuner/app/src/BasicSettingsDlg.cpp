/*
 * Builds the tabs of the basic settings dialog, giving each page the same reader context, and
 * leaves the rest to the container base.
 */
#include "BasicSettingsDlg.h"

#include "BasicPages.h"

namespace stripetuner {

CBasicSettingsDlg::CBasicSettingsDlg(ReaderContext* ctx)
    : CSettingsContainer(IDD_BASIC_SETTINGS, ctx, IDC_TAB, IDC_DEFAULT_ALL, WM_BASIC_CLOSED) {}

void CBasicSettingsDlg::CreatePages() {
    AddPage(L"General Setting", new CGeneralPage(m_ctx));
    AddPage(L"Pre/Postamble", new CPrePostamblePage(m_ctx));
    AddPage(L"RS232 Parameter", new CRs232Page(m_ctx));
    AddPage(L"Track Setting", new CTrackPage(m_ctx));
    AddPage(L"Keyboard Setting", new CKeyboardPage(m_ctx));
}

// Refreshes the hidden pages as well as the one in front.
void CBasicSettingsDlg::RefreshPages() {
    for (int i = 0; i < PageCount(); ++i) Page(i)->Refresh();
}

}  // namespace stripetuner
