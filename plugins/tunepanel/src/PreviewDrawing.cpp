#include "PreviewDrawing.h"

#include <cmath>

namespace tunepanel {

namespace {

void Head(HDC dc, int tipX, int tipY, int fromX, int fromY)
{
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
    if (heads & 1)
        Head(dc, x2, y2, x1, y1);
    if (heads & 2)
        Head(dc, x1, y1, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void DrawCentredText(HDC dc, const RECT& rect, const std::wstring& text, COLORREF colour, COLORREF background)
{
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    if (background == CLR_INVALID) {
        ::SetBkMode(dc, TRANSPARENT);
    } else {
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, background);
    }
    ::SetTextColor(dc, colour);
    RECT r = rect;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
}

} // namespace tunepanel
