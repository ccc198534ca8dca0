/*
 * Wraps the LVM_ messages of a list-view control in typed calls; columns, rows and item data stay
 * in the control. Columns come first, then InsertItem makes a row with its first text, and
 * SetItemText fills the other columns of that row. Calls that pass text or structures send
 * addresses in this process, so the control must belong to it too.
 */
#pragma once
// A list-view control (SysListView32), mostly in report view.
#include "winkit/Window.h"

namespace winkit {

class ListView : public Window {
public:
    ListView() = default;
    explicit ListView(HWND hwnd) : Window(hwnd) {}

    int InsertColumn(int index, const std::wstring& text, int width, int format = LVCFMT_LEFT) const;
    // The caller sets the mask, and for text also a buffer and its size, before the call.
    bool GetColumn(int index, LVCOLUMNW* column) const
    {
        return Send(LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)) != 0;
    }
    // Changes only the parts named in the column's mask.
    bool SetColumn(int index, const LVCOLUMNW& column) const
    {
        return Send(LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)) != 0;
    }
    std::wstring GetColumnText(int index) const;
    int GetColumnWidth(int index) const { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index))); }
    int GetColumnCount() const;
    int InsertItem(int index, const std::wstring& text, LPARAM data = 0) const;
    bool SetItemText(int item, int subItem, const std::wstring& text) const;
    std::wstring GetItemText(int item, int subItem) const;
    LPARAM GetItemData(int item) const;
    int GetItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    bool DeleteAllItems() const { return Send(LVM_DELETEALLITEMS) != 0; }
    bool DeleteItem(int item) const { return Send(LVM_DELETEITEM, static_cast<WPARAM>(item)) != 0; }
    int GetNextItem(int start, UINT flags) const
    {
        return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
    }
    // Starting at -1 includes the first item; the result is -1 when nothing is selected.
    int GetSelectedItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    void SelectItem(int item) const;
    // A zero mask applies the whole value, so extended styles left out of `style` are switched
    // off.
    void SetExtendedStyle(DWORD style) const { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)); }
};

inline int ListView::InsertColumn(int index, const std::wstring& text, int width, int format) const
{
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    // The structure serves reading as well as writing and so wants a mutable pointer; the control
    // only reads the text here.
    column.pszText = const_cast<wchar_t*>(text.c_str());
    column.iSubItem = index;
    return static_cast<int>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

inline std::wstring ListView::GetColumnText(int index) const
{
    wchar_t buffer[260] = L"";
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = buffer;
    // Counts the terminator, so a longer heading is cut to 259 characters.
    column.cchTextMax = 260;
    return GetColumn(index, &column) ? std::wstring(buffer) : std::wstring();
}

inline int ListView::GetColumnCount() const
{
    // The header control knows the number of columns; without a header the answer is 0.
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    return header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

// Returns the row's actual index, or -1 on failure. In a sorted list it can differ from `index`,
// so later calls should use the returned one.
inline int ListView::InsertItem(int index, const std::wstring& text, LPARAM data) const
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.lParam = data;
    return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

inline bool ListView::SetItemText(int item, int subItem, const std::wstring& text) const
{
    LVITEMW lv = {};
    // The message takes the row from wParam and needs no mask, only the column and text.
    lv.iSubItem = subItem;
    lv.pszText = const_cast<wchar_t*>(text.c_str());
    return Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv)) != 0;
}

inline std::wstring ListView::GetItemText(int item, int subItem) const
{
    wchar_t buffer[1024] = L"";
    LVITEMW lv = {};
    lv.iSubItem = subItem;
    lv.pszText = buffer;
    lv.cchTextMax = 1024;
    LRESULT got = Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
    // Reads through lv.pszText rather than buffer, since the control may change that pointer in
    // its reply; the returned count gives the length. Text is cut to 1023 characters.
    return std::wstring(lv.pszText ? lv.pszText : L"", lv.pszText ? static_cast<size_t>(got) : 0);
}

inline LPARAM ListView::GetItemData(int item) const
{
    LVITEMW lv = {};
    lv.mask = LVIF_PARAM;
    lv.iItem = item;
    // 0 stands both for a failed read and for data that is 0.
    return Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lv)) ? lv.lParam : 0;
}

inline void ListView::SelectItem(int item) const
{
    LVITEMW lv = {};
    // Only bits in stateMask change, so other state is kept. Item -1 would address every row, and
    // in a multiple-selection list the rows already selected stay so.
    lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    lv.state = LVIS_SELECTED | LVIS_FOCUSED;
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
}

} // namespace winkit
