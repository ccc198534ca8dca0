/*
 * Paints a schematic cheque in which only the caption and the colour of the dimension line vary.
 * SetHighlight stores the flag and forces a paint, OnPaint opens that paint, and Draw does the
 * drawing from the stored state, so it works for any device context it is given.
 */
#include "StaticCheckMICR.h"

#include "PreviewDrawing.h"

namespace tunepanel {

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBand = RGB(0xF0, 0xF0, 0xF0);
} // namespace

void CStaticCheckMICR::SetHighlight(bool on)
{
    highlight_ = on;
    // Without a window the flag is only kept; the first paint then shows it.
    if (IsWindow()) {
        ::InvalidateRect(Handle(), nullptr, TRUE);
        ::UpdateWindow(Handle());
    }
}

bool CStaticCheckMICR::OnPaint()
{
    // BeginPaint also validates the update region; without it Windows would go on sending
    // WM_PAINT.
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    Draw(dc, ClientRect());
    ::EndPaint(Handle(), &ps);
    return true;
}

void CStaticCheckMICR::Draw(HDC dc, const RECT& client) const
{
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const int w = client.right - client.left, h = client.bottom - client.top;
    // The 20 extra units leave 10 on each side of the cheque. Multiplying before dividing keeps
    // the precision: in a client 850 wide, unit 10 lands at 10 * 850 / 425 = 20 pixels.
    auto X = [&](int u) { return client.left + u * w / (kWidth + 20); };
    auto Y = [&](int u) { return client.top + u * h / kHeight; };

    // The feed direction above the cheque, leftwards.
    RECT feed{X(20), Y(4), X(kWidth), Y(kChequeTop - 8)};
    DrawFeedArrow(dc, feed, ArrowDirection::Left, caption_, kBlack);

    // The cheque and its writing lines.
    RECT cheque{X(10), Y(kChequeTop), X(kWidth + 10), Y(kChequeTop + 140)};
    ::FrameRect(dc, &cheque, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    for (int i = 0; i < 3; ++i) {
        ::MoveToEx(dc, X(200), Y(kChequeTop + 25 + i * 25), nullptr);
        ::LineTo(dc, X(kWidth - 10), Y(kChequeTop + 25 + i * 25));
    }

    // The sample MICR line on its band.
    RECT band{X(20), Y(kChequeTop + 105), X(kWidth), Y(kChequeTop + 130)};
    HBRUSH brush = ::CreateSolidBrush(kBand);
    ::FillRect(dc, &band, brush);
    ::DeleteObject(brush);
    DrawCentredText(dc, band, L"123456780:123456789  123", kBlack);

    // The detection position from the cheque's right edge.
    DrawArrowLine(dc, X(kWidth - 120), Y(kChequeTop + 155), X(kWidth + 10), Y(kChequeTop + 155), 3,
                  highlight_ ? kRed : kBlack);
}

} // namespace tunepanel
