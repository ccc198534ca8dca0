/*
 * Wraps the up-down messages, using the 32-bit forms for range and position so that values are not
 * cut to 16 bits. The control holds all state.
 */
#pragma once
// An up-down control.
#include "winkit/Window.h"

namespace winkit {

class UpDown : public Window {
public:
    UpDown() = default;
    explicit UpDown(HWND hwnd) : Window(hwnd) {}

    void SetRange(int low, int high) const { Send(UDM_SETRANGE32, static_cast<WPARAM>(low), high); }
    // The control writes both limits through the pointers during the call.
    void GetRange(int* low, int* high) const
    {
        Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(low), reinterpret_cast<LPARAM>(high));
    }
    int SetPos(int pos) const { return static_cast<int>(Send(UDM_SETPOS32, 0, pos)); }
    int GetPos() const { return static_cast<int>(Send(UDM_GETPOS32)); }
    // Returns the previous buddy window, or null.
    HWND SetBuddy(HWND buddy) const { return reinterpret_cast<HWND>(Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy))); }
    HWND GetBuddy() const { return reinterpret_cast<HWND>(Send(UDM_GETBUDDY)); }
};

} // namespace winkit
