#pragma once
// The painters of the skin: push buttons, check boxes and radio buttons drawn off-screen and
// copied to the control.
#include "Skin.h"

namespace stripetuner {

void PaintSkinnedControl(const SkinNode* node, HDC dc);
void LoadSkinBitmaps();
void DeleteSkinBitmaps();

// A rectangle filled with a gradient between four corner colours (top-left, top-right,
// bottom-left, bottom-right).
void FillGradient(HDC dc, const RECT& r, COLORREF tl, COLORREF tr, COLORREF bl, COLORREF br);

}  // namespace stripetuner
