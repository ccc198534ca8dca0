/*
 * Fetches a thread's messages, in a blocking loop or until the queue is empty, and dispatches
 * those that no window takes in PreTranslate.
 */
#include "winkit/MessageLoop.h"

#include "winkit/Window.h"

namespace winkit {

UINT PreTranslateMessageId()
{
    // Windows gives one number per name, so all modules agree on it.
    static UINT id = ::RegisterWindowMessageW(L"winkit.PreTranslateMessage");
    return id;
}

bool PreTranslate(MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (Window* window = Window::FromHandle(hwnd)) {
            if (window->PreTranslateMessage(msg))
                return true;
        } else if (::GetPropW(hwnd, L"winkit.window")) {
            if (::SendMessageW(hwnd, PreTranslateMessageId(), 0, reinterpret_cast<LPARAM>(msg)))
                return true;
        }
        // GetParent returns the owner of a pop-up, so without this stop the walk would go on into
        // the owner window.
        if (!(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return false;
}

int RunMessageLoop()
{
    MSG msg;
    for (;;) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got < 0)
            return -1;
        if (!PreTranslate(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

bool PumpWaitingMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW hands out WM_QUIT like any message; posting it again lets the outer loop
        // end too.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (!PreTranslate(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return true;
}

} // namespace winkit
