/*
 * Paints a centred text on a yellow ground and closes it by timer. The modal and modeless ways
 * share initialisation and painting and part only in OnTimer, where m_modal chooses between ending
 * the dialog and destroying the window.
 */
#include "NoticeDlg.h"

#include "AppUi.h"
#include "winkit/Gdi.h"

namespace stripetuner {

CNoticeDlg::CNoticeDlg(const std::string& text, HWND mainWindow) : Dialog(IDD_NOTICE), m_text(text), m_main(mainWindow) {}

bool CNoticeDlg::ShowModeless(HWND parent) {
    if (!CreateModeless(parent)) return false;
    Show(SW_SHOW);
    return true;
}

void CNoticeDlg::RunModal(HWND owner, const std::string& text) {
    CNoticeDlg dlg(text, owner);
    // Set before DoModal, since the timer fires while that call is still running.
    dlg.m_modal = true;
    dlg.DoModal(owner);
}

BOOL CNoticeDlg::OnInitDialog() {
    SetText(Wide(m_text));
    CenterOnParent();
    SetTimer(1, 5000);
    return TRUE;
}

bool CNoticeDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT r = ClientRect();
    winkit::Brush brush(CreateSolidBrush(0x80FFFF));
    FillRect(dc, &r, brush.Get());
    int margin = (r.right - r.left) / 20;
    RECT text = {r.left + margin, r.top, r.right - margin, r.bottom};
    std::wstring w = Wide(m_text);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetFont());
    RECT measure = text;
    int height = DrawTextW(dc, w.c_str(), -1, &measure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    // DT_VCENTER works for single lines only, so the wrapped height is measured first: 40 pixels
    // of text in a client area 100 high start at 30.
    text.top = r.top + ((r.bottom - r.top) - height) / 2;
    DrawTextW(dc, w.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK);
    SelectObject(dc, old);
    EndPaint(Handle(), &ps);
    return true;
}

void CNoticeDlg::OnTimer(UINT_PTR id) {
    if (id != 1) return;
    // A window timer repeats until it is killed, so this makes it fire once.
    KillTimer(1);
    if (m_main && !m_modal) PostMessageW(m_main, WM_USER + 1004, 0, 0);
    if (m_modal) EndDialog(IDOK);
    else Destroy();
}

}  // namespace stripetuner
