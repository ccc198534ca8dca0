/*
 * Fills the advanced settings dialog with pages that suit the connected reader, chosen by its
 * family, firmware number and interface type. Output Format comes first, and what stands second
 * depends on the family, so code that works by page position must follow the order in CreatePages.
 */
#include "AdvancedSettingsDlg.h"

#include "BootLoaderDlg.h"
#include "DataEditingDlg.h"
#include "ManualCommandDlg.h"
#include "OutputFormatPage.h"
#include "QuickCloneDlg.h"
#include "SecurityPage.h"

namespace stripetuner {

CAdvancedSettingsDlg::CAdvancedSettingsDlg(ReaderContext* ctx)
    : CSettingsContainer(IDD_ADVANCED_SETTINGS, ctx, IDC_TAB, IDC_DEFAULT_ALL, WM_ADVANCED_CLOSED) {}

BOOL CAdvancedSettingsDlg::OnInitDialog() {
    BOOL r = CSettingsContainer::OnInitDialog();
    if (m_ctx->port) {
        m_ctx->config.family = m_ctx->port->family;
        m_ctx->config.firmware = m_ctx->port->firmwareNumber;
    }
    return r;
}

void CAdvancedSettingsDlg::CreatePages() {
    ReaderPort* port = m_ctx->port;
    int family = port ? port->family : 0;
    double firmware = port ? port->firmwareNumber : 0.0;
    int type = port ? port->GetInterfaceType() : 0;
    AddPage(L"Output Format", new COutputFormatPage(m_ctx));
    if (family == kFamilyStandard) AddPage(L"Data Editing", new CDataEditingDlg(m_ctx));
    if (family == kFamilySecure) AddPage(L" Security Setting ", new CSecurityPage(m_ctx));
    AddPage(L"Quick Clone", new CQuickCloneDlg(m_ctx));
    AddPage(L"Manual Command", new CManualCommandDlg(m_ctx));
    // All three conditions must hold: a standard reader with firmware 2.5 on another interface
    // gets the page, one with 3.0 does not.
    if (family == kFamilyStandard && firmware < 3.0 && type != kIfPs2Keyboard)
        AddPage(L"Set Boot Loader Mode", new CBootLoaderDlg(m_ctx));
}

void CAdvancedSettingsDlg::RefreshPages() {
    if (PageCount() > 0) Page(0)->Refresh();
    // The tag is checked because Quick Clone moves to index 1 when neither family page was added.
    if (PageCount() > 1 && (Page(1)->Tag() == "DataEdit" || Page(1)->Tag() == "Security")) Page(1)->Refresh();
}

HWND CAdvancedSettingsDlg::QuickClonePage() const {
    CSettingsPage* p = PageByTag("Clone");
    return p ? p->Handle() : nullptr;
}

void CAdvancedSettingsDlg::OnPageChanged() {
    // The buttons follow the tab position, so inserting a page among the first two changes which
    // pages they serve.
    bool enable = CurrentPage() == 0 || CurrentPage() == 1;
    const int ids[] = {IDC_SEND, IDC_LOAD, IDC_SAVE, IDC_DEFAULT_ALL};
    for (int id : ids) EnableItem(id, enable);
}

}  // namespace stripetuner
