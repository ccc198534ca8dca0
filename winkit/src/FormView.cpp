/*
 * Creates a modeless dialog, then makes it a child window with the given control ID.
 */
#include "winkit/FormView.h"

namespace winkit {

bool FormView::CreateChild(HWND parent, const RECT& rect, int id)
{
    if (!parent || !CreateModeless(parent))
        return false;
    LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
    ::SetWindowLongW(Handle(), GWL_STYLE, (style | WS_CHILD) & ~WS_POPUP);
    ::SetWindowLongPtrW(Handle(), GWLP_ID, id);
    // An empty rectangle keeps the size and place from creation.
    if (rect.right > rect.left && rect.bottom > rect.top)
        Move(rect, false);
    return true;
}

} // namespace winkit
