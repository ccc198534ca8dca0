/*
 * Checks whether the child control with this entry's id exists in a window and has exactly the
 * given window class name.
 */
#include "pageframework/LangInfo.h"

#include <cwchar>

bool CLangInfoBase::IsControlOfClass(HWND window, const wchar_t* className) const
{
    if (controlId == -1 || !className || !className[0] || !window)
        return false;
    HWND control = ::GetDlgItem(window, controlId);
    if (!control)
        return false;
    wchar_t name[256] = L"";
    ::GetClassNameW(control, name, 256);
    return std::wcscmp(name, className) == 0;
}
