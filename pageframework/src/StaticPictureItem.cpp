/*
 * Draws the control's bitmap stretched to the client area with one colour left out. Normal
 * painting and WM_PRINTCLIENT share Draw and differ only in where the device context comes from.
 */
#include "pageframework/StaticPictureItem.h"

LRESULT CStaticPictureItem::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PRINTCLIENT) {
        Draw(reinterpret_cast<HDC>(wp));
        return 0;
    }
    return Static::WindowProc(msg, wp, lp);
}

bool CStaticPictureItem::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(Handle(), &paint);
    Draw(dc);
    ::EndPaint(Handle(), &paint);
    return true;
}

void CStaticPictureItem::Draw(HDC dc)
{
    HBITMAP bitmap = GetBitmap();
    BITMAP info = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, bitmap);
    // The top left pixel sets the transparent colour, so it can be read only after the bitmap is
    // selected.
    COLORREF transparent = ::GetPixel(source, 0, 0);
    RECT client = ClientRect();
    ::TransparentBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, info.bmWidth, info.bmHeight, transparent);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}
