#pragma once
// An edit that shows a time of day as "hh:mm" and edits one field at a time (hours or
// minutes): digits typed into the field, the arrow keys, the mouse wheel and its own up-down
// button step it; the text is always rewritten from the hour and minute it keeps.
#include "TimeSpin.h"
#include "winkit/Edit.h"

namespace tunepanel {

class CTimeEdit : public winkit::Edit {
public:
    enum Field { FIELD_NONE = 0, FIELD_HOURS = 1, FIELD_MINUTES = 2 };

    // Keeps the time and shows it; makes the up-down button (id = this id + 1) on first use.
    void SetTime(int hour, int minute);
    void GetTime(int* hour, int* minute) const;
    Field CurrentField() const { return field_; }
    CTimeSpin& Spin() { return spin_; }

    // Adds `step` to the current field (minutes when none) and shows the result.
    void Step(int step);

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Redraw();
    void SelectField();
    void OnDigit(int digit);

    int hour_ = 0;
    int minute_ = 0;
    Field field_ = FIELD_NONE;
    CTimeSpin spin_;
};

} // namespace tunepanel
