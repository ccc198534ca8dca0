/*
 * Paints a dialog in one solid colour and lets its labels and buttons show that colour through.
 * The colour and its brush change together, and the erase and control-colour handlers share the
 * brush. Other messages go on to the winkit base class, while PreTranslateMessage adds the click
 * that plain radio buttons miss.
 */
#include "BackgroundDlg.h"

#include <string>

namespace stripetuner {

CBackgroundDlg::CBackgroundDlg(UINT templateId) : Dialog(templateId), m_brush(CreateSolidBrush(kPanelColor)) {}

void CBackgroundDlg::SetBackgroundColor(COLORREF color) {
    m_color = color;
    m_brush.Reset(CreateSolidBrush(color));
    if (IsWindow()) InvalidateRect(Handle(), nullptr, TRUE);
}

BOOL CALLBACK CBackgroundDlg::EnableAllChildren(HWND child, LPARAM enable) {
    EnableWindow(child, enable ? TRUE : FALSE);
    // TRUE lets EnumChildWindows go on to the next child.
    return TRUE;
}

void FitListBoxExtent(HWND list) {
    HDC dc = GetDC(list);
    // The list's own font must be selected, since a fresh DC carries the system font and would
    // give other widths. A widest line of 200 pixels sets an extent of 206; an empty list sets 0.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra
        // character.
        std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        int length = static_cast<int>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0])));
        SIZE size = {};
        if (length > 0 && GetTextExtentPoint32W(dc, text.c_str(), length, &size) && size.cx > widest) widest = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    const int kMargin = 6;  // the item's own inset on both sides
    SendMessageW(list, LB_SETHORIZONTALEXTENT, widest ? widest + kMargin : 0, 0);
}

void CBackgroundDlg::PlaceAt(HWND marker) {
    if (!IsWindow()) return;
    RECT r = {0, 0, 0, 0};
    if (marker) {
        GetWindowRect(marker, &r);
        // The rectangle is mapped as two points, from the screen to the parent's client area, in
        // which a child window is placed. Without a marker the dialog goes to 0, 0.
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

bool CBackgroundDlg::PreTranslateMessage(MSG* msg) {
    // The focus is noted before the base class handles the key, because only a move made by this
    // very key counts as a choice.
    const HWND before = GetFocus();
    const bool taken = Dialog::PreTranslateMessage(msg);
    const bool arrow = msg->message == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT ||
                                                      msg->wParam == VK_UP || msg->wParam == VK_DOWN);
    const HWND now = GetFocus();
    // The dialog manager clicks only an automatic radio button that the arrows reach; the
    // program's radios are plain ones, which the page checks itself when told of the click.
    if (taken && arrow && now && now != before &&
        (GetWindowLongW(now, GWL_STYLE) & BS_TYPEMASK) == BS_RADIOBUTTON &&
        SendMessageW(now, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON &&
        SendMessageW(now, BM_GETCHECK, 0, 0) != BST_CHECKED)
        SendMessageW(GetParent(now), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(now), BN_CLICKED),
                     reinterpret_cast<LPARAM>(now));
    return taken;
}

// A position outside the group, such as -1, leaves all its radios unchecked.
void CBackgroundDlg::CheckRadioOf(const int* ids, int count, int position) const {
    for (int i = 0; i < count; ++i) SetChecked(ids[i], i == position);
}

}  // namespace stripetuner
