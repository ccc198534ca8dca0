#pragma once
// A static text drawn on the program's panel colour.
#include "winkit/Gdi.h"
#include "winkit/Static.h"

namespace stripetuner {

class CColorStatic : public winkit::Static {
public:
    CColorStatic();

protected:
    HBRUSH OnReflectedCtlColor(UINT msg, HDC dc) override;

private:
    winkit::Brush m_brush;
};

}  // namespace stripetuner
