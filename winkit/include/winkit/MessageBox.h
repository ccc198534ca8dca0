#pragma once
// The system's message box, wide enough for its whole caption.
#include <windows.h>

namespace winkit {

// As MessageBoxW. The system sizes a box from its text and buttons alone, so a short message
// under a long title (an error's name and code, a program's name) would cut the title: such a
// box is widened about its centre before it first shows. No other window is touched, neither
// the owner when it is activated again nor a window opened while the box is up.
int FittedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags);

} // namespace winkit
