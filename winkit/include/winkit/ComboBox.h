/*
 * Typed wrappers that each send a CB_ message to the combo box behind the handle; the items live
 * in the control, and this class adds no fields. Failures come back as the control's own negative
 * codes, such as CB_ERR. GetItemText and FindItemData combine several messages.
 */
#pragma once
// A combo box.
#include "winkit/Window.h"

namespace winkit {

class ComboBox : public Window {
public:
    ComboBox() = default;
    explicit ComboBox(HWND hwnd) : Window(hwnd) {}

    // Returns the new item's index, which in a sorted combo box need not be the last.
    int AddString(const std::wstring& text) const
    {
        return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    // Index -1 appends. Unlike AddString, this doesn't sort.
    int InsertString(int index, const std::wstring& text) const
    {
        return static_cast<int>(Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
    }
    int DeleteString(int index) const { return static_cast<int>(Send(CB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() const { Send(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(Send(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }
    // Index -1 clears the selection and returns CB_ERR even though it worked.
    int SetCurSel(int index) const { return static_cast<int>(Send(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // CB_ERR reports a bad index, so an item whose data is -1 looks the same.
    LRESULT GetItemData(int index) const { return Send(CB_GETITEMDATA, static_cast<WPARAM>(index)); }
    int SetItemData(int index, LPARAM data) const
    {
        return static_cast<int>(Send(CB_SETITEMDATA, static_cast<WPARAM>(index), data));
    }
    std::wstring GetItemText(int index) const;
    // The search begins behind `after` and wraps round, ignoring case; -1 searches from the first
    // item.
    int FindStringExact(const std::wstring& text, int after = -1) const
    {
        return static_cast<int>(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text.c_str())));
    }
    // The first item whose data is `data`, or CB_ERR.
    int FindItemData(LPARAM data) const;
    void LimitText(int chars) const { Send(CB_LIMITTEXT, static_cast<WPARAM>(chars)); }
};

inline std::wstring ComboBox::GetItemText(int index) const
{
    LRESULT length = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length == CB_ERR)
        return std::wstring();
    // The reported length leaves out the terminator, which the control also writes: "ab" needs
    // three characters, and the resize then cuts back to two.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got = Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got == CB_ERR ? 0 : static_cast<size_t>(got));
    return text;
}

inline int ComboBox::FindItemData(LPARAM data) const
{
    int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (GetItemData(i) == data)
            return i;
    return CB_ERR;
}

} // namespace winkit
