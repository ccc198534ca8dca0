#pragma once
// A static picture that stretches its bitmap over the whole control; the colour of the
// bitmap's top-left pixel is see-through.
#include "winkit/Static.h"

class CStaticPictureItem : public winkit::Static {
public:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    bool OnPaint() override;

private:
    // Draws the bitmap on `dc` (nothing without one).
    void Draw(HDC dc);
};
