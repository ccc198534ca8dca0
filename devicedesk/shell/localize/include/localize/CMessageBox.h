#pragma once
// The application's message box: maps the message types to MessageBoxW styles and uses
// the utility name as the caption when the caller gives none.
#include "pageframework/IMessageBox.h"

#include <string>

class CMessageBox : public IMessageBox {
public:
    int Show(HWND owner, int type, const wchar_t* text, const wchar_t* caption) override;

    // The MessageBoxW style of a message type; an unknown type is its own style.
    static UINT StyleOf(int type);

    // Set by the start-up to the utility name.
    void SetDefaultCaption(const std::wstring& caption) { defaultCaption_ = caption; }
    const std::wstring& DefaultCaption() const { return defaultCaption_; }

protected:
    // The call of MessageBoxW itself.
    virtual int ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);

private:
    std::wstring defaultCaption_;
};
