/*
 * Paints a skinned control from its node's kind and state flags, changing neither.
 * PaintSkinnedControl makes a bitmap of the client size, hands it to the painter for the kind and
 * copies the finished picture across in one blit, so half-drawn stages don't show. Push buttons
 * and check boxes are drawn with plain GDI calls, while radio buttons take their circle from
 * bitmaps shared by the whole program. Those bitmaps are counted: LoadSkinBitmaps must have run
 * for the circle to appear, and each load needs its own DeleteSkinBitmaps. Colours are COLORREF
 * values, so their hex digits read blue, green, red.
 */
#include "SkinPainter.h"

#include "resource.h"
#include "winkit/Module.h"

namespace stripetuner {

namespace {

const COLORREF kSkinBackground = 0xD6E6CC;
const COLORREF kDisabledDot = 0x94A2A5;  // the ring of the disabled radio image
// The slot order is fixed: PaintRadio picks a slot by number, and LoadSkinBitmaps fills the slots
// from id lists in the same order. A slot is null before loading, after deletion or when its
// resource failed to load.
HBITMAP g_small[6];  // disabled, normal, hot, checked, checked+hot, mask
HBITMAP g_large[6];
int g_bitmapUsers = 0;

HBITMAP LoadBmp(int id) {
    // Zero width and height without LR_DEFAULTSIZE keep the bitmap's own size, which PaintRadio
    // later reads back to centre it.
    return static_cast<HBITMAP>(
        LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// Each channel stops at zero. Taking 0x20 from 0x10 gives -16, which RGB would otherwise cut to
// the byte 0xF0, turning a dark shade bright.
COLORREF Minus(COLORREF c, COLORREF d) {
    int r = GetRValue(c) - GetRValue(d), g = GetGValue(c) - GetGValue(d), b = GetBValue(c) - GetBValue(d);
    return RGB(r < 0 ? 0 : r, g < 0 ? 0 : g, b < 0 ? 0 : b);
}

TRIVERTEX Vertex(int x, int y, COLORREF c) {
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // GradientFill wants 16-bit channels, so the 8-bit value goes into the high byte: 0x8C becomes
    // 0x8C00.
    v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
    v.Alpha = 0;
    return v;
}

void Frame(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void DrawCaption(const SkinNode* node, HDC dc, RECT r, UINT format, COLORREF color) {
    // The font belongs to the control, so it is selected and put back but not deleted. A null
    // answer means the control has no font set, and the default GUI font stands in.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(node->window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, node->caption, -1, &r, format);
    SelectObject(dc, old);
}

// The focus rectangle of a check box or radio: around its caption with a little air, so that
// its dotted line crosses no letter.
void DrawCaptionFocus(const SkinNode* node, HDC dc, const RECT& text) {
    const int kAir = 2;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(node->window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    // DT_CALCRECT draws nothing and rewrites the rectangle to the text's size, so it gets a copy.
    RECT measure = text;
    DrawTextW(dc, node->caption, -1, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    int height = measure.bottom - measure.top;
    // Repeats the vertical centring that DrawCaption gets from DT_VCENTER. In a text area from 0
    // to 20, a caption 13 high starts at 3 and the focus frame runs from 2 to 17.
    int top = text.top + ((text.bottom - text.top) - height) / 2;
    RECT focus = {text.left - kAir, top - 1, measure.right + kAir, top + height + 1};
    if (focus.top < text.top) focus.top = text.top;
    if (focus.bottom > text.bottom) focus.bottom = text.bottom;
    if (focus.right > text.right) focus.right = text.right;
    DrawFocusRect(dc, &focus);
}

// Works inwards one pixel at a time: face-coloured edge, border, then body. In a 100 by 30 control
// the border's rectangle is 1..99 by 1..29 and the body 2..98 by 2..28, so the whole bitmap gets
// covered.
void PaintPushButton(const SkinNode* n, HDC dc, const RECT& rc) {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    bool disabled = n->state & kSkinDisabled;
    Frame(dc, rc, face);
    RECT inner = rc;
    InflateRect(&inner, -1, -1);
    Frame(dc, inner, disabled ? Minus(face, 0x202020) : 0x733C00);
    RECT body = inner;
    InflateRect(&body, -1, -1);
    // The order ranks the states when several flags are set: disabled, pressed, hot, checked or
    // indeterminate, then focused or default. A focused button under the mouse therefore shows the
    // hot gradient.
    if (disabled) Fill(dc, body, 0xEAF4F5);
    else if (n->state & kSkinPressed) FillGradient(dc, body, 0xC1CCD1, 0xC1CCD1, 0xEEF1F2, 0xEEF1F2);
    else if (n->state & kSkinHot) FillGradient(dc, body, 0xCFF0FF, 0xCFF0FF, 0x0097E5, 0x0097E5);
    else if (n->state & (kSkinChecked | kSkinIndeterminate))
        FillGradient(dc, body, 0xBDCBD6, 0xC6CFD6, 0xEFF3F7, 0xEFF3F7);
    else if (n->state & (kSkinFocused | kSkinDefault)) FillGradient(dc, body, 0xFFE7CE, 0xFFE7CE, 0xEE8269, 0xEE8269);
    else Fill(dc, body, 0x8CB956);
    COLORREF c1 = disabled ? Minus(face, 0x151515) : 0xA57D52;
    COLORREF c2 = disabled ? Minus(face, 0x111111) : 0xAD967B;
    // The border's four corners get a softer colour, which makes them look rounded. The right and
    // bottom of a RECT lie just outside it, hence the -1.
    SetPixel(dc, inner.left, inner.top, c1);
    SetPixel(dc, inner.right - 1, inner.top, c1);
    SetPixel(dc, inner.left, inner.bottom - 1, c2);
    SetPixel(dc, inner.right - 1, inner.bottom - 1, c2);
    if (n->state & kSkinFocused) {
        RECT focus = body;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
    RECT text = body;
    if (n->state & kSkinPressed) OffsetRect(&text, 1, 1);
    COLORREF color = disabled || (n->state & kSkinIndeterminate) ? 0x94A2A5 : 0x000000;
    // Multi-line buttons wrap their caption between words, as the system's do, and centre it
    // vertically.
    if (GetWindowLongW(n->window, GWL_STYLE) & BS_MULTILINE) {
        // DT_VCENTER works only with DT_SINGLELINE, so wrapped text is measured first and its top
        // moved down by half the spare height. In a body 40 high, two lines taking 26 start 7
        // lower; text taller than the body starts at its top and is clipped below.
        const UINT wrap = DT_CENTER | DT_WORDBREAK;
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(n->window, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        RECT measure = text;
        int height = DrawTextW(dc, n->caption, -1, &measure, wrap | DT_CALCRECT);
        SelectObject(dc, old);
        if (height < text.bottom - text.top) text.top += ((text.bottom - text.top) - height) / 2;
        DrawCaption(n, dc, text, wrap, color);
    } else {
        DrawCaption(n, dc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, color);
    }
}

void PaintCheckBox(const SkinNode* n, HDC dc, const RECT& rc) {
    bool disabled = n->state & kSkinDisabled;
    Fill(dc, rc, kSkinBackground);
    int size = 13;
    // A client rectangle starts at zero, so rc.top need not be added: a control 20 high gets its
    // box at 3..16.
    int top = (rc.bottom - rc.top - size) / 2;
    RECT box = {rc.left, top, rc.left + size, top + size};
    Frame(dc, box, disabled ? Minus(GetSysColor(COLOR_BTNFACE), 0x202020) : 0x845118);
    RECT inside = box;
    InflateRect(&inside, -1, -1);
    if (n->state & kSkinPressed) FillGradient(dc, inside, 0xB0B0B0, 0xB0B0B0, 0xF0F0F0, 0xF0F0F0);
    else if (n->state & kSkinHot) FillGradient(dc, inside, 0xFFF0CF, 0xFFF0CF, 0xF0B070, 0xF0B070);
    else FillGradient(dc, inside, 0xDCDCDC, 0xDCDCDC, 0xFFFFFF, 0xFFFFFF);
    RECT core = inside;
    InflateRect(&core, -2, -2);
    // The core is 7 by 7, two pixels inside the 11 by 11 interior. Indeterminate wins over the hot
    // highlight here, and a tick goes on top of either.
    if (n->state & kSkinIndeterminate) {
        Fill(dc, core, disabled ? 0xBDCBCE : (n->state & kSkinPressed) ? 0x188A18 : (n->state & kSkinHot) ? 0x21A221 : 0x73C373);
    } else if ((n->state & kSkinHot) && !(n->state & kSkinPressed)) {
        Fill(dc, core, (n->state & kSkinChecked) ? 0xF7F7F7 : 0xE7E7E7);
    }
    if (n->state & kSkinChecked) {
        HPEN pen = CreatePen(PS_SOLID, 2, disabled ? 0xBDCBCE : 0x21A221);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
        LineTo(dc, box.left + 5, box.top + 9);
        LineTo(dc, box.left + 10, box.top + 3);
        // The pen must leave the DC before it is deleted, since GDI won't delete a pen that is
        // still selected.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    RECT text = {box.right + 4, rc.top, rc.right, rc.bottom};
    DrawCaption(n, dc, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, disabled ? GetSysColor(COLOR_GRAYTEXT) : 0);
    if (n->state & kSkinFocused) DrawCaptionFocus(n, dc, text);
}

void PaintRadio(const SkinNode* n, HDC dc, const RECT& rc) {
    bool disabled = n->state & kSkinDisabled;
    Fill(dc, rc, kSkinBackground);
    HBITMAP* set = (rc.bottom - rc.top) < 24 ? g_small : g_large;
    // Disabled takes slot 0 whatever else is set. Otherwise checked gives 3 and unchecked 1, plus
    // one when hot; pressed has no image of its own.
    int image = disabled ? 0 : (n->state & kSkinChecked) ? ((n->state & kSkinHot) ? 4 : 3) : ((n->state & kSkinHot) ? 2 : 1);
    if (set[image] && set[5]) {
        BITMAP info;
        GetObject(set[image], sizeof info, &info);
        int y = (rc.bottom - rc.top - info.bmHeight) / 2;
        HDC mem = CreateCompatibleDC(dc);
        // Three blits cut out the round shape. Where the mask is black, AND clears the target and
        // XOR puts the image there. Where the mask is white, the target is XORed with the image
        // and then with white, so a white image cancels out (0xCC ^ 0xFF ^ 0xFF = 0xCC) and the
        // background stays.
        HGDIOBJ old = SelectObject(mem, set[5]);
        BitBlt(dc, rc.left, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCAND);
        SelectObject(mem, set[image]);
        BitBlt(dc, rc.left, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCINVERT);
        SelectObject(mem, set[5]);
        BitBlt(dc, rc.left, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCINVERT);
        SelectObject(mem, old);
        DeleteDC(mem);
        // The disabled image has no dot: a disabled radio that is checked (the value a reader
        // holds, greyed out) gets it in the disabled ring's grey.
        if (disabled && (n->state & kSkinChecked)) {
            const int cx = rc.left + info.bmWidth / 2, cy = y + info.bmHeight / 2;
            // The radius is a fifth of the image width but at least 2: a width of 13 gives 2, a
            // width of 20 gives 4.
            const int r = info.bmWidth / 5 > 1 ? info.bmWidth / 5 : 2;
            HBRUSH brush = CreateSolidBrush(kDisabledDot);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(brush);
        }
    }
    RECT text = {rc.left + 18, rc.top, rc.right, rc.bottom};
    DrawCaption(n, dc, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, disabled ? GetSysColor(COLOR_GRAYTEXT) : 0);
    if (n->state & kSkinFocused) DrawCaptionFocus(n, dc, text);
}

}  // namespace

void FillGradient(HDC dc, const RECT& r, COLORREF tl, COLORREF tr, COLORREF bl, COLORREF br) {
    // Equal colours along the top and along the bottom make a plain vertical fade, for which two
    // vertices are enough.
    if (tl == tr && bl == br) {
        TRIVERTEX v[2] = {Vertex(r.left, r.top, tl), Vertex(r.right, r.bottom, bl)};
        GRADIENT_RECT g = {0, 1};
        GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
        return;
    }
    TRIVERTEX v[4] = {Vertex(r.left, r.top, tl), Vertex(r.right, r.top, tr), Vertex(r.left, r.bottom, bl),
                      Vertex(r.right, r.bottom, br)};
    // Two triangles sharing the diagonal from top right (1) to bottom left (2) cover the
    // rectangle. The checked push button needs them, as its two top corners differ in colour.
    GRADIENT_TRIANGLE t[2] = {{0, 1, 2}, {1, 2, 3}};
    GradientFill(dc, v, 4, t, 2, GRADIENT_FILL_TRIANGLE);
}

void PaintSkinnedControl(const SkinNode* node, HDC target) {
    RECT rc;
    GetClientRect(node->window, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    HDC dc = CreateCompatibleDC(target);
    // The bitmap is matched to the target, not to the memory DC: a new memory DC holds a one-pixel
    // monochrome bitmap and would yield a black-and-white one.
    HBITMAP bmp = CreateCompatibleBitmap(target, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(dc, bmp);
    switch (node->kind) {
    case kSkinPushButton: PaintPushButton(node, dc, rc); break;
    case kSkinCheckBox: PaintCheckBox(node, dc, rc); break;
    case kSkinRadio: PaintRadio(node, dc, rc); break;
    }
    BitBlt(target, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

void LoadSkinBitmaps() {
    if (g_bitmapUsers++ > 0) return;
    const int small[6] = {IDB_RADIO_SMALL_DISABLED, IDB_RADIO_SMALL_NORMAL, IDB_RADIO_SMALL_HOT,
                          IDB_RADIO_SMALL_CHECKED, IDB_RADIO_SMALL_CHECKED_HOT, IDB_RADIO_SMALL_MASK};
    const int large[6] = {IDB_RADIO_LARGE_DISABLED, IDB_RADIO_LARGE_NORMAL, IDB_RADIO_LARGE_HOT,
                          IDB_RADIO_LARGE_CHECKED, IDB_RADIO_LARGE_CHECKED_HOT, IDB_RADIO_LARGE_MASK};
    for (int i = 0; i < 6; ++i) {
        g_small[i] = LoadBmp(small[i]);
        g_large[i] = LoadBmp(large[i]);
    }
}

void DeleteSkinBitmaps() {
    // A call with no load outstanding is ignored, and the images go when the last user leaves.
    if (g_bitmapUsers == 0 || --g_bitmapUsers > 0) return;
    for (int i = 0; i < 6; ++i) {
        if (g_small[i]) DeleteObject(g_small[i]);
        if (g_large[i]) DeleteObject(g_large[i]);
        g_small[i] = g_large[i] = nullptr;
    }
}

}  // namespace stripetuner
