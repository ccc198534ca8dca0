/*
 * Answers the button messages it lists with 0 and the cursor query with TRUE, passing the rest to
 * the base class.
 */
#include "FixedHeader.h"

namespace stripetuner {

LRESULT CFixedHeader::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    return Window::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
