/*
 * Typed wrappers for the EM_ messages of an edit control; text and state stay in the control.
 */
#pragma once
// An edit control.
#include "winkit/Window.h"

namespace winkit {

class Edit : public Window {
public:
    Edit() = default;
    explicit Edit(HWND hwnd) : Window(hwnd) {}

    // Limits what a user can enter, not what a program sets.
    void SetLimitText(int chars) const { Send(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    // 0 and -1 select everything.
    void SetSel(int start, int end) const { Send(EM_SETSEL, static_cast<WPARAM>(start), end); }
    // Without a selection, the text goes in at the caret.
    void ReplaceSel(const std::wstring& text, bool undo = false) const
    {
        Send(EM_REPLACESEL, undo, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void SetReadOnly(bool readOnly) const { Send(EM_SETREADONLY, readOnly); }
    bool IsModified() const { return Send(EM_GETMODIFY) != 0; }
    void SetModified(bool modified) const { Send(EM_SETMODIFY, modified); }
    // At least 1, even when empty.
    int LineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
};

} // namespace winkit
