/*
 * Draws the whole tab strip itself while the system control beneath keeps the tabs, the selection
 * and the hit testing. WindowProc takes over painting and follows the mouse for the hot tab; most
 * other work goes on to the base class. A selection change has two halves: WS_VISIBLE is cleared
 * so that the system control doesn't draw its own look, then TCN_SELCHANGE, reflected back by the
 * parent, restores the bit, records the current tab and repaints. The strip therefore depends on
 * the parent reflecting that notification.
 */
#include "SkinTabCtrl.h"

#include "BackgroundDlg.h"

namespace stripetuner {

bool CSkinTabCtrl::Subclass(HWND hwnd) {
    if (!Window::Subclass(hwnd)) return false;
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    // If the metrics can't be read, m_font stays empty and DrawTab uses the control's own font.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        m_font.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
    m_outline.Reset(CreatePen(PS_SOLID, 1, 0x9C9B91));
    m_hotOutline.Reset(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
    m_shadow.Reset(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW)));
    m_highlight1.Reset(CreatePen(PS_SOLID, 1, 0x2C8BE6));
    m_highlight2.Reset(CreatePen(PS_SOLID, 1, 0x3CC8FF));
    if (m_font) SetFont(m_font.Get(), false);
    AttachArrows();
    return true;
}

// The strip's scroll arrows appear once the tabs no longer fit; they are moved a little and
// drawn flat.
void CSkinTabCtrl::AttachArrows() {
    // Runs at subclassing and again after each selection change, because the arrows may not exist
    // yet. The flag keeps them from being moved and subclassed twice.
    if (m_spinAttached) return;
    HWND spin = FindWindowExW(Handle(), nullptr, UPDOWN_CLASSW, nullptr);
    if (!spin) return;
    RECT r;
    GetWindowRect(spin, &r);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
    // Together the two calls move the left edge by 6, the top by 7 and the bottom by 3, and leave
    // the right edge alone: 40..80 by 2..22 becomes 46..80 by 9..25.
    InflateRect(&r, -3, -2);
    OffsetRect(&r, 3, 5);
    MoveWindow(spin, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    m_spin.Subclass(spin);
    m_spinAttached = true;
}

int CSkinTabCtrl::TabAt(POINT pt) const {
    // The control answers -1 when the point is on no tab, the same value m_hot uses for none.
    TCHITTESTINFO hit = {pt, 0};
    return static_cast<int>(Send(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

bool CSkinTabCtrl::OnReflectedNotify(NMHDR* header, LRESULT* result) {
    if (header->code == TCN_SELCHANGING) {
        SetWindowLongW(Handle(), GWL_STYLE, GetWindowLongW(Handle(), GWL_STYLE) & ~WS_VISIBLE);
    } else if (header->code == TCN_SELCHANGE) {
        // The bit must be back before the InvalidateRect below, since a window without WS_VISIBLE
        // collects no area to repaint. Setting it this way draws nothing by itself.
        SetWindowLongW(Handle(), GWL_STYLE, GetWindowLongW(Handle(), GWL_STYLE) | WS_VISIBLE);
        m_current = GetCurSel();
        AttachArrows();
        if (m_spinAttached) {
            // The arrows follow the leftmost visible tab, which the strip keeps as their position.
            m_spin.Refresh();
            InvalidateRect(m_spin.Handle(), nullptr, FALSE);
        }
        InvalidateRect(Handle(), nullptr, FALSE);
    }
    return false;
}

void CSkinTabCtrl::DrawTab(HDC dc, int index, bool selected, bool hot) {
    RECT r;
    if (!Send(TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r))) return;
    // The selected tab grows by 2 pixels on each side and overlaps its neighbours, which is why
    // Paint draws it last.
    if (selected) InflateRect(&r, 2, 2);
    winkit::Brush face(CreateSolidBrush(selected ? 0xFEFCFC : 0xEFF3F3));
    FillRect(dc, &r, face.Get());
    HGDIOBJ old = SelectObject(dc, hot ? m_hotOutline.Get() : m_outline.Get());
    // One continuous line goes up the left side, along the top and, in the shadow pen, down the
    // right. The bottom stays open.
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, m_shadow.Get());
    LineTo(dc, r.right - 1, r.bottom);
    if (selected) {
        SelectObject(dc, m_highlight1.Get());
        MoveToEx(dc, r.left + 1, r.top, nullptr);
        LineTo(dc, r.right - 1, r.top);
        SelectObject(dc, m_highlight2.Get());
        MoveToEx(dc, r.left + 1, r.top + 1, nullptr);
        LineTo(dc, r.right - 1, r.top + 1);
    }
    SelectObject(dc, old);
    wchar_t text[128] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The count includes the terminating null, so a caption is cut after 127 characters.
    item.cchTextMax = 128;
    Send(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, m_font ? m_font.Get() : GetFont());
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

void CSkinTabCtrl::Paint(HDC target) {
    RECT client = ClientRect();
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bmp = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    winkit::Brush ground(CreateSolidBrush(kPanelColor));
    FillRect(dc, &client, ground.Get());
    RECT page = client;
    // With FALSE the message turns the control's rectangle into that of the page area below the
    // tabs. Growing it by 2 puts the frame just outside that area.
    Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    InflateRect(&page, 2, 2);
    winkit::Brush pageBrush(CreateSolidBrush(0xFEFEFE));
    FrameRect(dc, &page, pageBrush.Get());
    int count = GetItemCount();
    int sel = GetCurSel();
    for (int i = 0; i < count; ++i)
        if (i != sel) DrawTab(dc, i, false, i == m_hot);
    if (sel >= 0) DrawTab(dc, sel, true, false);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

LRESULT CSkinTabCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case TCM_SETCURSEL: {
        SetWindowLongW(Handle(), GWL_STYLE, GetWindowLongW(Handle(), GWL_STYLE) & ~WS_VISIBLE);
        LRESULT r = Window::WindowProc(msg, wp, lp);
        // The system control sends no TCN_SELCHANGE when a program sets the selection, so it is
        // sent here. Its reflection into OnReflectedNotify also makes the strip visible again.
        NMHDR header = {Handle(), static_cast<UINT_PTR>(GetDlgCtrlID(Handle())), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(Parent(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        return r;
    }
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so erasing first would only add flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        Paint(dc);
        EndPaint(Handle(), &ps);
        m_painted = true;
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!m_painted) break;
        // The casts keep the sign, so 0xFFFF becomes -1 and not 65535 when the mouse is left of or
        // above the strip.
        POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        int tab = TabAt(pt);
        // The current tab has no hot look, so being over it counts as being over none.
        if (tab == m_current) tab = -1;
        if (tab != m_hot) {
            m_hot = tab;
            InvalidateRect(Handle(), nullptr, FALSE);
        }
        if (!m_tracking) {
            // One request yields a single WM_MOUSELEAVE. That message clears m_tracking, so the
            // next move asks again.
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, Handle(), 0};
            TrackMouseEvent(&track);
            m_tracking = true;
        }
        break;
    }
    case WM_MOUSELEAVE:
        m_tracking = false;
        if (m_hot != -1) {
            m_hot = -1;
            InvalidateRect(Handle(), nullptr, FALSE);
        }
        break;
    case WM_HSCROLL:
        if (LOWORD(wp) == SB_THUMBPOSITION && m_spinAttached) {
            // The base class scrolls first; then the 8 pixels left of the arrows are repainted in
            // the new position.
            LRESULT r = Window::WindowProc(msg, wp, lp);
            RECT arrows = m_spin.WindowRect();
            MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&arrows), 2);
            RECT strip = {arrows.left - 8, arrows.top, arrows.left, arrows.bottom};
            InvalidateRect(Handle(), &strip, FALSE);
            return r;
        }
        break;
    case WM_SETFOCUS:
        m_focus = true;
        break;
    case WM_KILLFOCUS:
        m_focus = false;
        break;
    }
    return Window::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
