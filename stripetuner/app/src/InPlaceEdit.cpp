/*
 * Edits a cell's text in a child window of the list and reports the start and end to the list's
 * parent. Enter and Escape just move the focus to the list; the WM_KILLFOCUS that follows sends
 * the text and posts the close, or takes the focus back if the text is empty. While typing, the
 * window widens with its text. The object deletes itself after its window is gone, so it must come
 * from new.
 */
#include "InPlaceEdit.h"

#include "EditListCtrl.h"

namespace stripetuner {

namespace {

// Sends the notification in the list's name, with the list's handle and id. The call is
// synchronous, so the text has to stay valid only until it returns; a null text gives length 0.
void NotifyParent(HWND list, UINT code, int row, int column, const wchar_t* text, LPARAM param) {
    NMLVDISPINFOW info = {};
    info.hdr.hwndFrom = list;
    info.hdr.idFrom = GetDlgCtrlID(list);
    info.hdr.code = code;
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = const_cast<wchar_t*>(text);
    info.item.cchTextMax = text ? static_cast<int>(wcslen(text)) : 0;
    info.item.lParam = param;
    SendMessageW(GetParent(list), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

}  // namespace

bool CInPlaceEdit::Open(HWND list, const RECT& rect, DWORD style, int limit) {
    if (!Create(L"EDIT", m_text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, 0, rect, list,
                kInPlaceId))
        return false;
    SetFont(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    if (limit > 0) Send(EM_LIMITTEXT, limit);
    SetFocus(Handle());
    // Selects the whole text, so that typing replaces it.
    Send(EM_SETSEL, 0, -1);
    NotifyParent(list, LVN_BEGINLABELEDIT, m_row, m_column, m_text.c_str(), 0);
    return true;
}

void CInPlaceEdit::SendEnd() {
    if (m_ended) return;
    // Set before sending, so that a focus loss during the parent's handler finds the edit already
    // ended.
    m_ended = true;
    std::wstring text = GetText();
    NotifyParent(Parent(), LVN_ENDLABELEDIT, m_row, m_column, text.c_str(), 0);
}

LRESULT CInPlaceEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (wp == VK_RETURN || wp == VK_ESCAPE) {
            if (wp == VK_ESCAPE) m_cancelled = true;
            SetFocus(Parent());
            return 0;
        }
        break;
    case WM_CHAR: {
        // The keys were handled in WM_KEYDOWN; passed on, their characters would make a
        // single-line edit beep.
        if (wp == VK_RETURN || wp == VK_ESCAPE) return 0;
        // The edit must take the character first, so that the measurement below includes it.
        LRESULT r = Window::WindowProc(msg, wp, lp);
        // Widen to the text when it no longer fits, up to the list's right edge.
        std::wstring text = GetText();
        HDC dc = GetDC(Handle());
        // Text is measured in the DC's current font, so the edit's own font has to be selected
        // first.
        HGDIOBJ old = SelectObject(dc, GetFont());
        SIZE size;
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(Handle(), dc);
        RECT r1 = WindowRect(), parent;
        // Brings the screen rectangle into the list's client coordinates, to be compared with its
        // right edge.
        MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&r1), 2);
        GetClientRect(Parent(), &parent);
        int want = size.cx + 5;
        if (want > r1.right - r1.left) {
            // With the left edge at 300, text 95 wide and a list 390 wide, want is 100 and the
            // right edge min(400, 390), so the edit becomes 90 wide. It never shrinks here when
            // text is deleted.
            int right = std::min<int>(r1.left + want, parent.right);
            SetWindowPos(Handle(), nullptr, 0, 0, right - r1.left, r1.bottom - r1.top, SWP_NOMOVE | SWP_NOZORDER);
        }
        return r;
    }
    case WM_KILLFOCUS: {
        LRESULT r = Window::WindowProc(msg, wp, lp);
        if (m_ended) return r;
        if (GetWindowTextLengthW(Handle()) == 0) {
            // The cell cannot be left empty.
            PostMessageW(Handle(), WM_APP + 7, 0, 0);
            return r;
        }
        SendEnd();
        // Posted, so that the window outlives the handling of this message.
        PostMessageW(Handle(), WM_CLOSE, 0, 0);
        return r;
    }
    case WM_APP + 7:
        SetFocus(Handle());
        return 0;
    case WM_CLOSE:
        Destroy();
        return 0;
    }
    return Window::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
