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
    if (IsWindow()) {
        ::InvalidateRect(Handle(), nullptr, TRUE);
        ::UpdateWindow(Handle());
    }
}

bool CStaticCheckMICR::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    RECT client = ClientRect();
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const int w = client.right - client.left, h = client.bottom - client.top;
    auto X = [&](int u) { return client.left + u * w / (kWidth + 20); };
    auto Y = [&](int u) { return client.top + u * h / 220; };

    // Feed arrow with the caption inside.
    RECT feed{X(10), Y(5), X(kWidth + 10), Y(35)};
    DrawArrowLine(dc, X(kWidth), Y(20), X(20), Y(20), 1, kBlack);
    DrawCentredText(dc, feed, caption_, kBlack, RGB(255, 255, 255));

    // The cheque and its writing lines.
    RECT cheque{X(10), Y(45), X(kWidth + 10), Y(185)};
    ::FrameRect(dc, &cheque, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    for (int i = 0; i < 3; ++i) {
        ::MoveToEx(dc, X(200), Y(70 + i * 25), nullptr);
        ::LineTo(dc, X(kWidth - 10), Y(70 + i * 25));
    }

    // The sample MICR line on its band.
    RECT band{X(20), Y(150), X(kWidth), Y(175)};
    HBRUSH brush = ::CreateSolidBrush(kBand);
    ::FillRect(dc, &band, brush);
    ::DeleteObject(brush);
    DrawCentredText(dc, band, L"123456780:123456789  123", kBlack);

    // The detection position from the cheque's right edge.
    DrawArrowLine(dc, X(kWidth - 120), Y(200), X(kWidth + 10), Y(200), 3, highlight_ ? kRed : kBlack);
    ::EndPaint(Handle(), &ps);
    return true;
}

} // namespace tunepanel
