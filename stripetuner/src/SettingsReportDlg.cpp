/*
 * Shows a finished report in a modal dialog whose rich edit box is given the dialog's own
 * background colour.
 */
#include "stripetuner/ReaderDialogs.h"
#include "stripetuner/TextConvert.h"

#include <richedit.h>

namespace stripetuner {

CSettingsReportDlg::CSettingsReportDlg(const std::string& text) : winkit::Dialog(IDD_SETTINGS_REPORT), m_text(text) {}

BOOL CSettingsReportDlg::OnInitDialog() {
    HWND edit = ::GetDlgItem(Handle(), IDC_REPORT_EDIT);
    ::SetWindowTextW(edit, Wide(m_text).c_str());
    ::SendMessageW(edit, EM_SETBKGNDCOLOR, 0, ::GetSysColor(COLOR_BTNFACE));
    ::SetFocus(::GetDlgItem(Handle(), IDOK));
    // FALSE keeps the focus on OK, where it was just set; TRUE would let the dialog manager
    // choose.
    return FALSE;
}

HBRUSH CSettingsReportDlg::OnCtlColor(UINT msg, HDC dc, HWND control) {
    if (msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORSTATIC) return ::GetSysColorBrush(COLOR_BTNFACE);
    return nullptr;
}

void CSettingsReportDlg::Show(const std::string& text, HWND owner) {
    // Must come before DoModal, because the control's window class has to be registered when the
    // dialog is created. The static loads it once.
    static HMODULE richEdit = ::LoadLibraryW(L"riched20.dll");  // the rich edit class
    (void)richEdit;
    CSettingsReportDlg dlg(text);
    dlg.DoModal(owner);
}

}  // namespace stripetuner
