#pragma once
// The preview of the MICR dialog: a cheque with its feed direction, three writing lines and
// the sample MICR line, and the MICR detection position as a dimension line, red while it is
// being edited.
#include "winkit/Static.h"

#include <string>

namespace tunepanel {

class CStaticCheckMICR : public winkit::Static {
public:
    void SetCaption(const std::wstring& caption) { caption_ = caption; }
    // Changes the highlight and redraws at once.
    void SetHighlight(bool on);
    bool Highlighted() const { return highlight_; }
    // Draws the preview into `dc` over `client`, as a paint does.
    void Draw(HDC dc, const RECT& client) const;

protected:
    bool OnPaint() override;

private:
    bool highlight_ = false;
    std::wstring caption_;
    // Geometry of the drawing in its own units, scaled into the client area.
    static const int kWidth = 405;
    static const int kHeight = 220;
    static const int kChequeTop = 52;
};

} // namespace tunepanel
