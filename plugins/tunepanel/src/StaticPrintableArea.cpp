/*
 * Paints the sheet, its printable area and its margins from fixed drawing units, so the picture
 * scales with the control but not with the margins entered. SetHighlight forces a repaint at once,
 * and OnPaint passes its context to Draw, which reads the stored texts and highlight. SetTexts
 * only stores its strings, so a text changed while the control is visible appears with the next
 * paint.
 */
#include "StaticPrintableArea.h"

#include "PreviewDrawing.h"

namespace tunepanel {

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kPaper = RGB(0xF0, 0xF0, 0xF0);
} // namespace

void CStaticPrintableArea::SetTexts(const std::wstring& feed, const std::wstring& area1, const std::wstring& area2)
{
    feed_ = feed;
    area1_ = area1;
    area2_ = area2;
}

void CStaticPrintableArea::SetHighlight(Highlight highlight)
{
    highlight_ = highlight;
    // A highlight set before the window exists is kept for the first paint.
    if (IsWindow()) {
        ::InvalidateRect(Handle(), nullptr, TRUE);
        ::UpdateWindow(Handle());
    }
}

bool CStaticPrintableArea::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    Draw(dc, ClientRect());
    ::EndPaint(Handle(), &ps);
    return true;
}

void CStaticPrintableArea::Draw(HDC dc, const RECT& client) const
{
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const int w = client.right - client.left, h = client.bottom - client.top;
    // Drawing units: kWidth across with kLeft on each side; down to the sheet's width
    // dimension below it.
    auto X = [&](int u) { return client.left + u * w / (kWidth + 2 * kLeft); };
    // The two axes scale separately, over 700 units across and 590 down. A client of 350 by 295
    // halves both, which puts the sheet's corner, units 60 and 120, at pixels 30 and 60.
    auto Y = [&](int u) { return client.top + u * h / (kTop + kHeight); };

    // The feed direction above the sheet.
    RECT feed{X(kLeft), Y(kFeedTop), X(kLeft + kWidth), Y(kTop - kFeedGap)};
    DrawFeedArrow(dc, feed, ArrowDirection::Up, feed_, kBlack);

    // The sheet.
    RECT sheet{X(kLeft), Y(kTop), X(kLeft + kWidth), Y(kTop + 420)};
    HBRUSH paper = ::CreateSolidBrush(kPaper);
    ::FillRect(dc, &sheet, paper);
    ::DeleteObject(paper);
    ::FrameRect(dc, &sheet, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // This rectangle is centred on the dimension line at unit 440, and its text is drawn after the
    // line so that it lies on top.
    RECT width{sheet.left, Y(kTop + 425), sheet.right, Y(kTop + 455)};
    DrawArrowLine(dc, sheet.left, Y(kTop + 440), sheet.right, Y(kTop + 440), 3, kBlack);
    DrawCentredText(dc, width, L"50.8 mm", kBlack, RGB(255, 255, 255));

    // The printable area, dotted.
    RECT area{X(kLeft + 120), Y(kTop + 90), X(kLeft + kWidth - 40), Y(kTop + 330)};
    HPEN dotted = ::CreatePen(PS_DOT, 1, kBlack);
    HGDIOBJ oldPen = ::SelectObject(dc, dotted);
    // Rectangle fills its inside with the current brush; the null brush keeps the sheet's grey
    // visible. The old pen and brush go back before the dotted pen is deleted, because a pen must
    // not be deleted while it is selected.
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, area.left, area.top, area.right, area.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(dotted);
    // The two texts share the area, one in each half, meeting at its middle height.
    RECT text1{area.left, area.top, area.right, (area.top + area.bottom) / 2};
    RECT text2{area.left, (area.top + area.bottom) / 2, area.right, area.bottom};
    DrawCentredText(dc, text1, area1_, kBlack);
    DrawCentredText(dc, text2, area2_, kBlack);

    // Top margin (vertical) and left margin (horizontal).
    DrawArrowLine(dc, X(kLeft + 60), sheet.top, X(kLeft + 60), area.top, 3,
                  highlight_ == HIGHLIGHT_TOP ? kRed : kBlack);
    // Both margin lines end on the edges of the sheet and the area, so they still meet them if
    // that geometry is changed.
    DrawArrowLine(dc, sheet.left, Y(kTop + 210), area.left, Y(kTop + 210), 3,
                  highlight_ == HIGHLIGHT_LEFT ? kRed : kBlack);

    // Fixed dimensions at the bottom.
    RECT fixed1{sheet.left, Y(kTop + 360), (sheet.left + sheet.right) / 2, Y(kTop + 400)};
    RECT fixed2{(sheet.left + sheet.right) / 2, Y(kTop + 360), sheet.right, Y(kTop + 400)};
    DrawCentredText(dc, fixed1, L"10.0 mm", kBlack);
    DrawCentredText(dc, fixed2, L"18.0 mm", kBlack);
}

} // namespace tunepanel
