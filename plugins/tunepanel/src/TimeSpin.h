#pragma once
// The up-down button of a time edit: a click on its lower half steps the edit's current field
// down, on its upper half up (message WM_TIMEEDIT_STEP to the edit).
#include "winkit/UpDown.h"

namespace tunepanel {

// To a time edit: wParam +1 or -1 steps its current field.
const UINT WM_TIMEEDIT_STEP = 0x464;

class CTimeSpin : public winkit::UpDown {
public:
    void SetEdit(HWND edit) { edit_ = edit; }
    HWND EditWindow() const { return edit_; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND edit_ = nullptr;
};

} // namespace tunepanel
