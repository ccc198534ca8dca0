#pragma once
// A static text in bold on a background colour of its own.
#include "winkit/Gdi.h"
#include "winkit/Static.h"

class CStaticItem : public winkit::Static {
public:
    // Makes the control's font the parent's font in bold.
    void SetTextStyle();
    // The background; set before the control is first painted.
    void SetBackgroundColor(COLORREF colour) { background_ = colour; }
    COLORREF BackgroundColor() const { return background_; }

protected:
    HBRUSH OnReflectedCtlColor(UINT msg, HDC dc) override;

private:
    winkit::Font font_;
    winkit::Brush brush_;
    COLORREF background_ = RGB(255, 255, 255);
};
