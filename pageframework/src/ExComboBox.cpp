/*
 * A combo box that forwards mouse moves to its tooltip window. It owns that window and destroys it
 * on replacement or at its own end.
 */
#include "pageframework/ExComboBox.h"

#include <commctrl.h>

CExComboBox::~CExComboBox()
{
    SetToolTip(nullptr);
}

void CExComboBox::SetToolTip(HWND toolTip)
{
    // Setting the same window again must not destroy it.
    if (toolTip_ && toolTip_ != toolTip && ::IsWindow(toolTip_))
        ::DestroyWindow(toolTip_);
    toolTip_ = toolTip;
}

void CExComboBox::OnMouseMove(UINT keys, POINT point)
{
    if (!toolTip_)
        return;
    MSG relayed = {};
    relayed.hwnd = Handle();
    relayed.message = WM_MOUSEMOVE;
    relayed.wParam = 0;
    relayed.lParam = 0;
    relayed.time = 0;
    ::GetCursorPos(&relayed.pt);
    ::SendMessageW(toolTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}
