/*
 * Fills the background behind the text with kPanelColor, using one brush the control keeps for its
 * lifetime.
 */
#include "ColorStatic.h"

#include "BackgroundDlg.h"

namespace stripetuner {

CColorStatic::CColorStatic() : m_brush(CreateSolidBrush(kPanelColor)) {}

HBRUSH CColorStatic::OnReflectedCtlColor(UINT msg, HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, kPanelColor);
    return m_brush.Get();
}

}  // namespace stripetuner
