/*
 * Wraps the progress-bar messages as inline calls sent straight to the held HWND; range, position
 * and step live in the control, not in this object.
 */
#pragma once
// A progress bar.
#include "winkit/Window.h"

namespace winkit {

class ProgressBar : public Window {
public:
    ProgressBar() = default;
    explicit ProgressBar(HWND hwnd) : Window(hwnd) {}

    void SetRange(int low, int high) const { Send(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
    // Returns the position before the change, as StepIt does.
    int SetPos(int pos) const { return static_cast<int>(Send(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(Send(PBM_GETPOS)); }
    void SetStep(int step) const { Send(PBM_SETSTEP, static_cast<WPARAM>(step)); }
    int StepIt() const { return static_cast<int>(Send(PBM_STEPIT)); }
};

} // namespace winkit
