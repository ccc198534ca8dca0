#pragma once
// The host's message box, reached by pages through interface request 3. Shows a text with
// one of the message types below and a default caption (the utility name) when the caller
// gives none. Only plain pointers cross the module boundary.
#include <windows.h>

enum MessageBoxType : int {
    MSGBOX_INFORMATION = 0x10000,   // OK, information icon
    MSGBOX_WARNING = 0x20000,       // OK, warning icon
    MSGBOX_YESNOCANCEL = 0x30000,   // Yes, No and Cancel, question icon
    MSGBOX_YESNO = 0x40000,         // Yes and No, question icon
    MSGBOX_OKCANCEL = 0x60000,      // OK and Cancel, information icon
    MSGBOX_INFORMATION2 = 0x70000,  // as MSGBOX_INFORMATION
    MSGBOX_WARNING2 = 0x80000,      // as MSGBOX_WARNING
};

class IMessageBox {
public:
    virtual ~IMessageBox() {}
    // Shows `text` owned by `owner` (may be null) with the style of `type` (any other value
    // is passed on as a MessageBoxW style); `caption` null means the default caption.
    // Returns MessageBoxW's result (IDOK, IDCANCEL, IDYES, IDNO, or 0).
    virtual int Show(HWND owner, int type, const wchar_t* text, const wchar_t* caption) = 0;
};
