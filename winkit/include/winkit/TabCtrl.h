/*
 * Turns plain arguments into tab-control messages. Tabs and selection live in the control, so
 * nothing here can go stale.
 */
#pragma once
// A tab control.
#include "winkit/Window.h"

namespace winkit {

class TabCtrl : public Window {
public:
    TabCtrl() = default;
    explicit TabCtrl(HWND hwnd) : Window(hwnd) {}

    int InsertItem(int index, const std::wstring& text, LPARAM data = 0) const
    {
        TCITEMW item = {};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        // The structure has no const field for text; when inserting, the control reads it and
        // keeps its own copy.
        item.pszText = const_cast<wchar_t*>(text.c_str());
        item.lParam = data;
        return static_cast<int>(Send(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    }
    int GetItemCount() const { return static_cast<int>(Send(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(Send(TCM_GETCURSEL)); }
    // Returns the index selected before, or -1. The control sends no TCN_SELCHANGE for this.
    int SetCurSel(int index) const { return static_cast<int>(Send(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
    bool DeleteAllItems() const { return Send(TCM_DELETEALLITEMS) != 0; }
    // The display area for a window rectangle (or the reverse with larger = true).
    RECT AdjustRect(RECT rect, bool larger = false) const
    {
        // The control rewrites this by-value copy, so the caller's rectangle stays unchanged.
        Send(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
};

} // namespace winkit
