/*
 * Paints an up-down control's two arrows from a cached copy of its style, range, position and
 * buddy. Refresh fills the cache on subclassing and after a range or buddy change; UDN_DELTAPOS
 * notifications reflected to the spin then move the cached position. Buddies of class Edit are
 * entered in a map shared by the spins. While the map has entries, one thread hook turns a watched
 * edit's notification into a UDN_DELTAPOS with zero delta, so typed numbers take the same path as
 * clicks.
 */
#include "FlatSpinCtrl.h"

#include <map>
#include <string>

namespace stripetuner {

namespace {

// Holds plain pointers without owning them, so a spin must leave the map before it dies; the
// destructor and WM_DESTROY both see to that.
std::map<HWND, CFlatSpinCtrl*> g_buddies;
HHOOK g_hook = nullptr;

LRESULT CALLBACK BuddyHook(int code, WPARAM wp, LPARAM lp) {
    // The string and map code may throw, and an exception must not escape into the system code
    // that called the hook.
    if (code == HC_ACTION) try {
        const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (cwp->message == WM_COMMAND && HIWORD(cwp->wParam) == 0x400) {
            HWND edit = reinterpret_cast<HWND>(cwp->lParam);
            auto it = g_buddies.find(edit);
            if (it != g_buddies.end()) {
                wchar_t text[64] = L"";
                GetWindowTextW(edit, text, 64);
                std::wstring digits;
                // _wtoi stops at the first character it can't read, so 0xA0 is dropped first: "1",
                // 0xA0, "234" gives 1234 instead of 1.
                for (const wchar_t* p = text; *p; ++p)
                    if (*p != 0xA0) digits += *p;
                NMUPDOWN n = {};
                n.hdr.hwndFrom = it->second->Handle();
                n.hdr.idFrom = GetDlgCtrlID(it->second->Handle());
                n.hdr.code = UDN_DELTAPOS;
                n.iPos = _wtoi(digits.c_str());
                // Zero delta marks a typed value: OnReflectedNotify then takes iPos itself as the
                // new position and neither cancels it nor marks an arrow as pressed.
                n.iDelta = 0;
                SendMessageW(GetParent(it->second->Handle()), WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
            }
        }
    } catch (...) {
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

}  // namespace

CFlatSpinCtrl::~CFlatSpinCtrl() { Unregister(); }

CFlatSpinCtrl* CFlatSpinCtrl::ForBuddy(HWND edit) {
    auto it = g_buddies.find(edit);
    return it == g_buddies.end() ? nullptr : it->second;
}

bool CFlatSpinCtrl::Subclass(HWND hwnd) {
    if (!Window::Subclass(hwnd)) return false;
    Refresh();
    return true;
}

void CFlatSpinCtrl::Register(HWND buddy) {
    wchar_t cls[16] = L"";
    GetClassNameW(buddy, cls, 16);
    // With a null buddy the class name stays empty, so nothing is registered.
    m_buddyIsEdit = buddy && _wcsicmp(cls, L"Edit") == 0;
    if (!m_buddyIsEdit) return;
    // The emptiness test must come before the insertion, as the first entry installs the hook. An
    // edit already in the map passes to the latest spin.
    if (g_buddies.empty()) g_hook = SetWindowsHookExW(WH_CALLWNDPROC, BuddyHook, nullptr, GetCurrentThreadId());
    g_buddies[buddy] = this;
}

// Searches by spin rather than by edit, so it works whatever m_buddy holds, and calling it again
// does no harm. The hook goes with the last entry.
void CFlatSpinCtrl::Unregister() {
    for (auto it = g_buddies.begin(); it != g_buddies.end();) {
        if (it->second == this) it = g_buddies.erase(it);
        else ++it;
    }
    if (g_buddies.empty() && g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}

void CFlatSpinCtrl::Refresh() {
    LONG style = GetWindowLongW(Handle(), GWL_STYLE);
    m_ownerPaint = !(style & UDS_WRAP);
    m_attach = (style & UDS_ALIGNRIGHT) ? 2 : (style & UDS_ALIGNLEFT) ? 1 : 0;
    m_vertical = !(style & UDS_HORZ);
    int lo = 0, hi = 0;
    GetRange(&lo, &hi);
    // A range set as 100 to 0 gives m_reversed with m_lower 0 and m_upper 100, so later
    // comparisons can rely on m_lower <= m_upper.
    m_reversed = lo > hi;
    m_lower = m_reversed ? hi : lo;
    m_upper = m_reversed ? lo : hi;
    m_pos = GetPos();
    if (m_pos < m_lower) m_pos = m_lower;
    if (m_pos > m_upper) m_pos = m_upper;
    HWND buddy = GetBuddy();
    // The map is touched only when the buddy changed; the old entry must go before the new one is
    // added, since Unregister erases all of this spin's entries.
    if (buddy != m_buddy) {
        Unregister();
        m_buddy = buddy;
        Register(buddy);
    }
    ComputeLimit();
}

void CFlatSpinCtrl::ComputeLimit() {
    // The two bits are independent: when both ends of the range are equal, the state becomes
    // kLimitBoth.
    m_limit = kLimitNone;
    if (m_pos >= m_upper) m_limit |= kLimitUpper;
    if (m_pos <= m_lower) m_limit |= kLimitLower;
}

bool CFlatSpinCtrl::OnReflectedNotify(NMHDR* header, LRESULT* result) {
    if (header->code != UDN_DELTAPOS) return false;
    NMUPDOWN* n = reinterpret_cast<NMUPDOWN*>(header);
    int delta = m_reversed ? -n->iDelta : n->iDelta;
    int pos = n->iPos + delta;
    if (pos < m_lower) pos = m_lower;
    if (pos > m_upper) pos = m_upper;
    // A step that clamping undoes is refused: at 100 with an upper end of 100, a delta of 1 gives
    // 101, clamped to 100, which equals m_pos.
    if (n->iDelta != 0 && pos == m_pos) {
        *result = 1;  // unchanged: cancel the change
        return true;
    }
    if (n->iDelta != 0) m_pressed = true;
    m_pos = pos;
    ComputeLimit();
    InvalidateRect(Handle(), nullptr, FALSE);
    return false;
}

void CFlatSpinCtrl::Paint(HDC target) {
    RECT rc = ClientRect();
    // Both arrows are drawn into a memory bitmap and copied in one go, which avoids flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bmp = CreateCompatibleBitmap(target, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(dc, bmp);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    RECT body = rc;
    // An attached spin keeps a 2 pixel margin at the top, the bottom and the side named by
    // m_attach.
    if (m_attach) {
        body.top += 2;
        body.bottom -= 2;
        if (m_attach == 2) body.right -= 2;
        else body.left += 2;
    }
    RECT first = body, second = body;
    UINT firstArrow, secondArrow;
    if (m_vertical) {
        first.bottom = second.top = (body.top + body.bottom) / 2;
        firstArrow = DFCS_SCROLLUP;
        secondArrow = DFCS_SCROLLDOWN;
    } else {
        first.right = second.left = (body.left + body.right) / 2;
        firstArrow = DFCS_SCROLLLEFT;
        secondArrow = DFCS_SCROLLRIGHT;
    }
    // The up (or left) arrow stands for the upper end unless the range is reversed.
    bool firstAtEnd = m_reversed ? (m_limit & kLimitLower) : (m_limit & kLimitUpper);
    bool secondAtEnd = m_reversed ? (m_limit & kLimitUpper) : (m_limit & kLimitLower);
    // In a horizontal control the first arrow is the left one, so after the swap it greys at the
    // lower end of a range that isn't reversed.
    if (!m_vertical) std::swap(firstAtEnd, secondAtEnd);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(Handle(), &cursor);
    bool pressFirst = m_pressed && PtInRect(&first, cursor), pressSecond = m_pressed && PtInRect(&second, cursor);
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     firstArrow | DFCS_FLAT | (firstAtEnd ? DFCS_INACTIVE : 0) | (pressFirst ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &second, DFC_SCROLL,
                     secondArrow | DFCS_FLAT | (secondAtEnd ? DFCS_INACTIVE : 0) | (pressSecond ? DFCS_PUSHED : 0));
    BitBlt(target, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    // The bitmap must be selected out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

LRESULT CFlatSpinCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case UDM_SETRANGE:
    case UDM_SETRANGE32: {
        // The base class goes first, so that Refresh reads the new range.
        LRESULT r = Window::WindowProc(msg, wp, lp);
        Refresh();
        return r;
    }
    case UDM_SETBUDDY: {
        LRESULT r = Window::WindowProc(msg, wp, lp);
        Refresh();
        // Placing the spin right behind its buddy in the z-order also makes it follow the buddy in
        // the tab order.
        if (m_buddy) SetWindowPos(Handle(), m_buddy, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return r;
    }
    case WM_PAINT:
        if (m_ownerPaint) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(Handle(), &ps);
            Paint(dc);
            EndPaint(Handle(), &ps);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        m_pressedRect = {};
        break;
    case WM_LBUTTONUP: {
        LRESULT r = Window::WindowProc(msg, wp, lp);
        m_pressed = false;
        InvalidateRect(Handle(), nullptr, FALSE);
        return r;
    }
    case WM_DESTROY:
        Unregister();
        break;
    }
    return Window::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
