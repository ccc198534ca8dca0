#include "stripetuner/ReaderDialogs.h"

namespace stripetuner {

const wchar_t kMessageTitle[] = L"Cardglyd configuration utility";

std::wstring Widen(const std::string& text) {
    if (text.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &w[0], n);
    return w;
}

CTimedMessageDlg::CTimedMessageDlg(const std::string& text, unsigned milliseconds)
    : winkit::Dialog(IDD_TIMED_MESSAGE), m_text(text), m_milliseconds(milliseconds) {}

BOOL CTimedMessageDlg::OnInitDialog() {
    HWND text = ::GetDlgItem(Handle(), IDC_MESSAGE_TEXT);
    ::SetWindowTextW(text, Widen(m_text).c_str());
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

void ShowWarningMessageBox(const std::string& text, const std::string& title) {
    ::MessageBoxW(::GetActiveWindow(), Widen(text).c_str(), Widen(title).c_str(), MB_OK | MB_ICONWARNING);
}

bool AskYesNoMessageBox(const std::string& text) {
    return ::MessageBoxW(::GetActiveWindow(), Widen(text).c_str(), kMessageTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace stripetuner
