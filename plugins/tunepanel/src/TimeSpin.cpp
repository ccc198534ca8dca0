/*
 * Turns a mouse release into a step message for the edit, once the base class has handled the
 * release.
 */
#include "TimeSpin.h"

namespace tunepanel {

LRESULT CTimeSpin::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    try {
        if (msg == WM_LBUTTONUP) {
            LRESULT r = UpDown::WindowProc(msg, wp, lp);
            // The cast to short keeps the sign, so a release above the button counts as its upper
            // half.
            const int y = static_cast<short>(HIWORD(lp));
            const RECT client = ClientRect();
            const int step = y >= (client.bottom - client.top) / 2 ? -1 : 1;
            if (edit_)
                ::SendMessageW(edit_, WM_TIMEEDIT_STEP, static_cast<WPARAM>(step), 0);
            return r;
        }
        return UpDown::WindowProc(msg, wp, lp);
    } catch (...) {
        // Nothing may leave a window procedure.
        return 0;
    }
}

} // namespace tunepanel
