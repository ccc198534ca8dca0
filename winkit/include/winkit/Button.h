#pragma once
// A button, check box or radio button.
#include "winkit/Window.h"

namespace winkit {

class Button : public Window {
public:
    Button() = default;
    explicit Button(HWND hwnd) : Window(hwnd) {}

    int GetCheck() const { return static_cast<int>(Send(BM_GETCHECK)); }
    void SetCheck(int state) const { Send(BM_SETCHECK, static_cast<WPARAM>(state)); }
    void Click() const { Send(BM_CLICK); }
};

} // namespace winkit
