/*
 * Lets the user pick a cell's value from a drop-down list placed over the cell, and reports the
 * start and end of the edit to the list's parent. Enter, Escape and closing the drop-down merely
 * move the focus to the list; losing the focus is what sends the result and closes the window. The
 * object deletes itself after its window is gone, so it must be created with new.
 */
#include "InPlaceCombo.h"

#include "EditListCtrl.h"

namespace stripetuner {

bool CInPlaceCombo::Open(HWND list, const RECT& rect, int itemHeight, int extent) {
    if (!Create(L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, rect, list, kInPlaceId))
        return false;
    SetFont(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    for (const std::wstring& item : m_items) Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    Send(CB_SETITEMHEIGHT, 0, itemHeight);
    Send(CB_SETHORIZONTALEXTENT, extent);
    Send(CB_SETCURSEL, m_chosen);
    SetFocus(Handle());
    NMLVDISPINFOW info = {};
    info.hdr.hwndFrom = list;
    info.hdr.idFrom = GetDlgCtrlID(list);
    info.hdr.code = LVN_BEGINLABELEDITW;
    info.item.iItem = m_row;
    info.item.iSubItem = m_column;
    // An index outside the items gives an empty text. The local string need only outlive the
    // SendMessageW call below, which returns after the parent has handled it.
    std::wstring text = m_chosen >= 0 && m_chosen < static_cast<int>(m_items.size()) ? m_items[m_chosen] : L"";
    info.item.pszText = const_cast<wchar_t*>(text.c_str());
    info.item.lParam = m_chosen;
    SendMessageW(GetParent(list), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    return true;
}

void CInPlaceCombo::SendEnd() {
    // The flag is set before the notification goes out, so a focus change caused by the parent's
    // handler can't send a second one.
    if (m_ended) return;
    m_ended = true;
    HWND list = Parent();
    int chosen = static_cast<int>(Send(CB_GETCURSEL));
    std::wstring text = chosen >= 0 && chosen < static_cast<int>(m_items.size()) ? m_items[chosen] : L"";
    NMLVDISPINFOW info = {};
    info.hdr.hwndFrom = list;
    info.hdr.idFrom = GetDlgCtrlID(list);
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.iItem = m_row;
    info.item.iSubItem = m_column;
    // A null text tells the parent that the edit was cancelled; lParam still carries the current
    // selection.
    info.item.pszText = m_cancelled ? nullptr : const_cast<wchar_t*>(text.c_str());
    info.item.lParam = chosen;
    SendMessageW(GetParent(list), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

bool CInPlaceCombo::OnReflectedCommand(UINT code, LRESULT* result) {
    if (code == CBN_CLOSEUP) SetFocus(Parent());
    return false;
}

LRESULT CInPlaceCombo::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE:
        // Without this a dialog would take Enter and Escape for its own buttons.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wp == VK_RETURN || wp == VK_ESCAPE) {
            if (wp == VK_ESCAPE) m_cancelled = true;
            SetFocus(Parent());
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        LRESULT r = Window::WindowProc(msg, wp, lp);
        if (!m_ended) {
            SendEnd();
            // Closing is posted, so the window isn't destroyed while the focus change is still
            // being handled.
            PostMessageW(Handle(), WM_CLOSE, 0, 0);
        }
        return r;
    }
    case WM_CLOSE:
        Destroy();
        return 0;
    }
    return Window::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
