#pragma once
// The preview of the printable-area dialog: a sheet with the feed direction, its printable
// area and the top and left margins, the margin being edited drawn in red. The drawing is a
// schematic of fixed geometry; it does not follow the entered values.
#include "winkit/Static.h"

#include <string>

namespace tunepanel {

class CStaticPrintableArea : public winkit::Static {
public:
    enum Highlight { HIGHLIGHT_NONE = 0, HIGHLIGHT_TOP = 1, HIGHLIGHT_LEFT = 2 };

    // Texts: the feed arrow's, and two for the printable area.
    void SetTexts(const std::wstring& feed, const std::wstring& area1, const std::wstring& area2);
    // Changes the highlight and redraws at once.
    void SetHighlight(Highlight highlight);
    Highlight GetHighlight() const { return highlight_; }
    // Draws the preview into `dc` over `client`, as a paint does.
    void Draw(HDC dc, const RECT& client) const;

protected:
    bool OnPaint() override;

private:
    Highlight highlight_ = HIGHLIGHT_NONE;
    std::wstring feed_, area1_, area2_;
    // Geometry of the drawing in its own units, scaled into the client area.
    static const int kWidth = 580;
    static const int kLeft = 60;
    static const int kTop = 120;
    static const int kHeight = 470;   // from the sheet's top to below its width dimension
    static const int kFeedTop = 12;   // the feed arrow's top, and its gap to the sheet
    static const int kFeedGap = 14;
};

} // namespace tunepanel
