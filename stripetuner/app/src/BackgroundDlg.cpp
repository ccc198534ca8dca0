#include "BackgroundDlg.h"

namespace stripetuner {

CBackgroundDlg::CBackgroundDlg(UINT templateId) : Dialog(templateId), m_brush(CreateSolidBrush(kPanelColor)) {}

void CBackgroundDlg::SetBackgroundColor(COLORREF color) {
    m_color = color;
    m_brush.Reset(CreateSolidBrush(color));
    if (IsWindow()) InvalidateRect(Handle(), nullptr, TRUE);
}

BOOL CALLBACK CBackgroundDlg::EnableAllChildren(HWND child, LPARAM enable) {
    EnableWindow(child, enable ? TRUE : FALSE);
    return TRUE;
}

void CBackgroundDlg::PlaceAt(HWND marker) {
    if (!IsWindow()) return;
    RECT r = {0, 0, 0, 0};
    if (marker) {
        GetWindowRect(marker, &r);
        MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&r), 2);
    }
    SetWindowPos(Handle(), HWND_TOP, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

HBRUSH CBackgroundDlg::OnCtlColor(UINT msg, HDC dc, HWND control) {
    if (msg == WM_CTLCOLORDLG) return m_brush.Get();
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, m_color);
        return m_brush.Get();
    }
    return nullptr;
}

LRESULT CBackgroundDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, m_brush.Get());
        return TRUE;
    }
    // No exception may leave a window procedure: a handler that fails leaves the message unhandled.
    try {
        return Dialog::WindowProc(msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

void CBackgroundDlg::CheckRadioOf(const int* ids, int count, int position) const {
    for (int i = 0; i < count; ++i) SetChecked(ids[i], i == position);
}

}  // namespace stripetuner
