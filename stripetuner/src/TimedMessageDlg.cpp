/*
 * Shows messages either in a dialog that closes itself after a given time or in message boxes that
 * wait for the user. The timed dialog starts its timer while it is being set up, and the timer's
 * first tick ends the modal loop in Show.
 */
#include "stripetuner/ReaderDialogs.h"
#include "stripetuner/TextConvert.h"
#include "winkit/MessageBox.h"

namespace stripetuner {

const wchar_t kMessageTitle[] = L"Cardglyd configuration utility";

CTimedMessageDlg::CTimedMessageDlg(const std::string& text, unsigned milliseconds)
    : winkit::Dialog(IDD_TIMED_MESSAGE), m_text(text), m_milliseconds(milliseconds) {}

BOOL CTimedMessageDlg::OnInitDialog() {
    HWND text = ::GetDlgItem(Handle(), IDC_MESSAGE_TEXT);
    ::SetWindowTextW(text, Wide(m_text).c_str());
    // A short text is moved down 10 pixels. The rectangle comes in screen coordinates and is
    // mapped to the dialog's, which SetWindowPos expects for a child window.
    if (m_text.size() < 60) {
        RECT r;
        ::GetWindowRect(text, &r);
        ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(text, nullptr, r.left, r.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ::SetTimer(Handle(), 1, m_milliseconds, nullptr);
    return TRUE;
}

void CTimedMessageDlg::OnTimer(UINT_PTR id) {
    if (id != 1) return;
    ::KillTimer(Handle(), 1);
    EndDialog(IDOK);
}

void CTimedMessageDlg::Show(const std::string& text, unsigned milliseconds) {
    CTimedMessageDlg dlg(text, milliseconds);
    dlg.DoModal(::GetActiveWindow());
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    return winkit::FittedMessageBox(owner, text.c_str(), caption.c_str(), flags);
}

void ShowWarningMessageBox(const std::string& text, const std::string& title) {
    ShowMessageBox(::GetActiveWindow(), Wide(text), Wide(title), MB_OK | MB_ICONWARNING);
}

bool AskYesNoMessageBox(const std::string& text) {
    // Any result other than Yes, a failed box included, counts as no.
    return ShowMessageBox(::GetActiveWindow(), Wide(text), kMessageTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace stripetuner
