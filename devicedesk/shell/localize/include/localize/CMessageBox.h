#pragma once
// The application's message box: maps the message types to MessageBoxW styles and uses
// the utility name as the caption when the caller gives none.
#include "pageframework/IMessageBox.h"

#include <string>
#include <vector>

class CMessageBox : public IMessageBox {
public:
    int Show(HWND owner, int type, const wchar_t* text, const wchar_t* caption) override;
    // Show with the default caption, where each of `whole` (file paths, mostly) shows on one
    // line, unbroken: the box is made as wide as the line that holds it needs, within the screen.
    int ShowKeepingWhole(HWND owner, int type, const wchar_t* text, const std::vector<std::wstring>& whole);

    // The MessageBoxW style of a message type; an unknown type is its own style.
    static UINT StyleOf(int type);

    // Set by the start-up to the utility name.
    void SetDefaultCaption(const std::wstring& caption) { defaultCaption_ = caption; }
    const std::wstring& DefaultCaption() const { return defaultCaption_; }

protected:
    // The call of MessageBoxW itself; `whole` as for ShowKeepingWhole.
    virtual int ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style,
                        const std::vector<std::wstring>& whole = {});

private:
    std::wstring defaultCaption_;
};
