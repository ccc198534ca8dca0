#include "localize/CMessageBox.h"

UINT CMessageBox::StyleOf(int type)
{
    switch (type) {
    case MSGBOX_INFORMATION:
    case MSGBOX_INFORMATION2: return MB_OK | MB_ICONINFORMATION;
    case MSGBOX_WARNING:
    case MSGBOX_WARNING2: return MB_OK | MB_ICONWARNING;
    case MSGBOX_YESNOCANCEL: return MB_YESNOCANCEL | MB_ICONQUESTION;
    case MSGBOX_YESNO: return MB_YESNO | MB_ICONQUESTION;
    case MSGBOX_OKCANCEL: return MB_OKCANCEL | MB_ICONINFORMATION;
    default: return static_cast<UINT>(type);
    }
}

int CMessageBox::Show(HWND owner, int type, const wchar_t* text, const wchar_t* caption)
{
    const wchar_t* title = caption ? caption : defaultCaption_.c_str();
    return ShowBox(owner, text ? text : L"", title, StyleOf(type));
}

int CMessageBox::ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style)
{
    return ::MessageBoxW(owner, text, caption, style);
}
