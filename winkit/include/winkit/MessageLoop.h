#pragma once
// The message loop of a UI thread: each message is first offered to PreTranslateMessage of
// the window objects from its target window up to its top-level window (dialog navigation
// with IsDialogMessage lives there), then translated and dispatched.
#include <windows.h>

namespace winkit {

// Offers `msg` to the windows from msg->hwnd up to its top-level window; true when one of
// them took it. Windows of another module are asked with PreTranslateMessageId().
bool PreTranslate(MSG* msg);

// The registered message by which a window of another module is offered a message:
// lParam the MSG*, result non-zero when taken.
UINT PreTranslateMessageId();

// Runs the loop until WM_QUIT and returns its exit code.
int RunMessageLoop();

// Dispatches every message waiting in this thread's queue, then returns; false when a
// WM_QUIT was taken (it is posted again).
bool PumpWaitingMessages();

} // namespace winkit
