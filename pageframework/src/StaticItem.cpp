/*
 * Gives a static control a bold copy of its parent's font and paints its text over a solid
 * background brush.
 */
#include "pageframework/StaticItem.h"

void CStaticItem::SetTextStyle()
{
    HFONT parentFont = reinterpret_cast<HFONT>(::SendMessageW(Parent(), WM_GETFONT, 0, 0));
    if (!parentFont)
        parentFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));  // what no font means
    LOGFONTW description = {};
    if (!::GetObjectW(parentFont, sizeof(description), &description))
        return;
    description.lfWeight = FW_BOLD;
    HFONT bold = ::CreateFontIndirectW(&description);
    if (!bold)
        return;
    // The control must have the new font before Reset gives up the old one.
    SetFont(bold, true);
    font_.Reset(bold);  // the font set before is no longer in use
}

HBRUSH CStaticItem::OnReflectedCtlColor(UINT msg, HDC dc)
{
    // Created on the first colour message and kept in brush_, since the returned handle is still
    // needed after this call.
    if (!brush_)
        brush_.Reset(::CreateSolidBrush(background_));
    if (msg != WM_CTLCOLORSTATIC)
        return nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    return brush_.Get();
}
