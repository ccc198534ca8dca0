/*
 * Drives a tree-view control by message, naming items by the HTREEITEM handles that the control
 * gives out. A walk starts at GetRoot and goes on through GetChild and GetNextSibling, which all
 * rest on GetNextItem, until one returns null.
 */
#pragma once
// A tree-view control.
#include "winkit/Window.h"

namespace winkit {

class TreeView : public Window {
public:
    TreeView() = default;
    explicit TreeView(HWND hwnd) : Window(hwnd) {}

    // With the defaults the item is added last at the top level. Returns null when the insertion
    // fails.
    HTREEITEM InsertItem(const std::wstring& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST,
                         LPARAM data = 0) const
    {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        // The control reads just the fields named here; without TVIF_PARAM `data` would be
        // ignored.
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(text.c_str());
        insert.item.lParam = data;
        return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetRoot() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChild(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSibling(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetSelection() const { return GetNextItem(nullptr, TVGN_CARET); }
    // A null item clears the selection.
    bool Select(HTREEITEM item) const { return Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0; }
    bool Expand(HTREEITEM item, UINT code = TVE_EXPAND) const
    {
        return Send(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)) != 0;
    }
    // Deleting TVI_ROOT removes the whole tree.
    bool DeleteAllItems() const { return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0; }
    int GetCount() const { return static_cast<int>(Send(TVM_GETCOUNT)); }
    std::wstring GetItemText(HTREEITEM item) const
    {
        wchar_t buffer[1024] = L"";
        TVITEMW tv = {};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buffer;
        // Counts the terminator too, so a text of 1500 characters comes back as its first 1023.
        tv.cchTextMax = 1024;
        return Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)) ? std::wstring(buffer) : std::wstring();
    }
    // A result of 0 means either that the call failed or that the item's data is 0.
    LPARAM GetItemData(HTREEITEM item) const
    {
        TVITEMW tv = {};
        tv.mask = TVIF_PARAM;
        tv.hItem = item;
        return Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)) ? tv.lParam : 0;
    }
};

} // namespace winkit
