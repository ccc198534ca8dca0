/*
 * Draws arrows and centred labels with plain GDI calls into a device context that the caller owns.
 * DrawFeedArrow measures its text first, sizes the shaft from it, fills the outline and then lets
 * DrawCentredText write on top. Measuring and drawing select the same stock font, which keeps the
 * sizes right. Pens are created for each call and deleted once the old one is selected again.
 */
#include "PreviewDrawing.h"

#include <algorithm>
#include <cmath>

namespace tunepanel {

namespace {

// Room between the text and the arrow's outline, in pixels.
const int kTextPadding = 4;
// The smallest overhang of the arrow's head beyond its shaft, in pixels.
const int kMinHeadFlare = 5;

SIZE TextSize(HDC dc, const std::wstring& text)
{
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    // Empty text is measured as one space, so the height is still that of a line.
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(dc, text.empty() ? L" " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()),
                            &size);
    ::SelectObject(dc, oldFont);
    return size;
}

int Smaller(int a, int b)
{
    return a < b ? a : b;
}

int Larger(int a, int b)
{
    return a > b ? a : b;
}

void Head(HDC dc, int tipX, int tipY, int fromX, int fromY)
{
    // The direction of the line towards its tip. Two strokes of 6 pixels run back from the tip,
    // 0.5 radians to either side: a tip at (100, 50) reached from the left gets strokes to (95,
    // 52) and (95, 48). They use the pen the caller has selected.
    const double angle = std::atan2(static_cast<double>(tipY - fromY), static_cast<double>(tipX - fromX));
    const double size = 6.0;
    for (double side : {-0.5, 0.5}) {
        ::MoveToEx(dc, tipX, tipY, nullptr);
        ::LineTo(dc, tipX - static_cast<int>(size * std::cos(angle + side)),
                 tipY - static_cast<int>(size * std::sin(angle + side)));
    }
}

} // namespace

void DrawArrowLine(HDC dc, int x1, int y1, int x2, int y2, int heads, COLORREF colour)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    // The bits are independent, so 3 draws both heads; the second call swaps the ends to turn its
    // head round.
    if (heads & 1)
        Head(dc, x2, y2, x1, y1);
    if (heads & 2)
        Head(dc, x1, y1, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void DrawCentredText(HDC dc, const RECT& rect, const std::wstring& text, COLORREF colour, COLORREF background)
{
    // Only the font is put back at the end; the text colour and background mode stay changed in
    // the device context.
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    if (background == CLR_INVALID) {
        ::SetBkMode(dc, TRANSPARENT);
    } else {
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, background);
    }
    ::SetTextColor(dc, colour);
    // DrawTextW takes a rectangle it may write to, so it gets a copy.
    RECT r = rect;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
}

void DrawFeedArrow(HDC dc, const RECT& box, ArrowDirection direction, const std::wstring& text, COLORREF colour)
{
    const SIZE textSize = TextSize(dc, text);
    const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    POINT outline[7];
    RECT shaft;
    if (direction == ArrowDirection::Up) {
        // Head on top, the shaft below it as wide as the text.
        const int cx = (box.left + box.right) / 2;
        // The shaft takes its height first and the head gets the rest. In a box 100 by 60 with
        // text 50 by 13, the shaft is 17 high and the head 43; the half widths are 33 and 50, the
        // latter cut from 54 by the box.
        const int shaftHeight = Smaller(boxHeight, textSize.cy + kTextPadding);
        const int headHeight = boxHeight - shaftHeight;
        const int shaftHalf = Smaller(boxWidth / 2, textSize.cx / 2 + 2 * kTextPadding);
        const int headHalf = Smaller(boxWidth / 2, shaftHalf + Larger(kMinHeadFlare, headHeight / 2));
        const int base = box.top + headHeight;
        shaft = {cx - shaftHalf, base, cx + shaftHalf, box.bottom};
        const POINT points[7] = {{cx, box.top},        {cx + headHalf, base},       {shaft.right, base},
                                 {shaft.right, box.bottom}, {shaft.left, box.bottom}, {shaft.left, base},
                                 {cx - headHalf, base}};
        std::copy(points, points + 7, outline);
    } else {
        // Head on the left, the shaft to its right as thick as the text.
        const int cy = (box.top + box.bottom) / 2;
        const int shaftHalf = Smaller(boxHeight / 2, textSize.cy / 2 + kTextPadding / 2 + 1);
        // At most a third of the width goes to the head, leaving the rest for the text. A box 120
        // by 30 gives a head of 30, and text 13 high gives a shaft half of 9.
        const int headLength = Smaller(boxWidth / 3, Larger(boxHeight, 2 * kMinHeadFlare));
        const int base = box.left + headLength;
        shaft = {base, cy - shaftHalf, box.right, cy + shaftHalf};
        // Clockwise from the tip, as in the other branch; Polygon joins the last point to the
        // first.
        const POINT points[7] = {{box.left, cy},         {base, box.top},          {base, shaft.top},
                                 {box.right, shaft.top}, {box.right, shaft.bottom}, {base, shaft.bottom},
                                 {base, box.bottom}};
        std::copy(points, points + 7, outline);
    }
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // The white filling covers whatever lies under the arrow, so the text has to be drawn after
    // it.
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    ::Polygon(dc, outline, 7);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    DrawCentredText(dc, shaft, text, colour);
}

} // namespace tunepanel
