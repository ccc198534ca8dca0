#pragma once
// A static text painted paragraph by paragraph (a paragraph ends at a line feed): a paragraph's
// leading tabs indent all of its lines, and a paragraph that then begins with "- " (after any
// blanks) is a bullet
// whose wrapped lines continue under its text, not under the dash. The window text stays the
// text as it was set; only the painting differs from a plain static's.
#include "winkit/Window.h"

#include <string>
#include <vector>

class CHangingText : public winkit::Window {
public:
    // One line as painted: its left edge in pixels from the control's left and its text.
    struct PaintedLine {
        int x;
        std::wstring text;
    };
    // Lays `text` out in `width` pixels with the font selected into `dc`; empty paragraphs are
    // empty lines.
    static std::vector<PaintedLine> LayOut(HDC dc, const std::wstring& text, int width);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc);
};
