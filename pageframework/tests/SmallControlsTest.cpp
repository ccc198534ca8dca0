/*
 * Creates the small controls on a real parent window and checks their messages and pixels. Parent
 * supplies the font and a green ground, FakeToolTip keeps what the combo relays, and Rendering has
 * a control draw itself into a memory bitmap that starts out in the same green. A pixel that is
 * still green was therefore left alone by the control.
 */
#include "pageframework/ExComboBox.h"
#include "pageframework/StaticItem.h"
#include "pageframework/StaticPictureItem.h"
#include "testkit/Gui.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <vector>

namespace {

const wchar_t kParentClass[] = L"SmallControlsParent";

class Parent : public winkit::Window {
public:
    // A plain window does not keep the font it is sent, so this one stores it and hands it back on
    // WM_GETFONT.
    HFONT font = nullptr;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_SETFONT) {
            font = reinterpret_cast<HFONT>(wp);
            return 0;
        }
        if (msg == WM_GETFONT)
            return reinterpret_cast<LRESULT>(font);
        return Window::WindowProc(msg, wp, lp);
    }
    Parent()
    {
        RegisterClass(kParentClass, 0, ::CreateSolidBrush(RGB(0, 128, 0)));
        Create(kParentClass, L"small controls", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 400, 300}, nullptr);
        SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    }
};

// Stands in for a tooltip: keeps each relayed message.
class FakeToolTip : public winkit::Window {
public:
    std::vector<MSG> relayed;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == TTM_RELAYEVENT) {
            // Copies the message, since the sender's structure need not outlive the call.
            relayed.push_back(*reinterpret_cast<MSG*>(lp));
            return 0;
        }
        return Window::WindowProc(msg, wp, lp);
    }
};

// What `control` draws over a green ground, as pixels of a 32-bit memory bitmap.
struct Rendering {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    Rendering(HWND control, int w, int h)
    {
        HDC screen = ::GetDC(nullptr);
        dc = ::CreateCompatibleDC(screen);
        // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
        // compatible with it would lose the colours.
        bitmap = ::CreateCompatibleBitmap(screen, w, h);
        ::ReleaseDC(nullptr, screen);
        // The former bitmap is kept, because a bitmap must be selected out again before it can be
        // deleted.
        old = ::SelectObject(dc, bitmap);
        RECT all = {0, 0, w, h};
        HBRUSH green = ::CreateSolidBrush(RGB(0, 128, 0));
        ::FillRect(dc, &all, green);
        ::DeleteObject(green);
        ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    }
    ~Rendering()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y); }
};

TEST(SmallControlsTest, ComboRelaysMouseMovesToItsToolTip)
{
    Parent parent;
    CExComboBox combo;
    ASSERT_TRUE(combo.Create(L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, RECT{0, 0, 120, 100},
                             parent.Handle(), 5));
    // Without a tooltip a move is just a move.
    combo.Send(WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));

    // On the heap because two lifetimes differ: the combo destroys the window, while this object
    // is deleted by the test at the end.
    auto* tip = new FakeToolTip;
    ASSERT_TRUE(tip->Create(L"STATIC", L"", WS_POPUP, 0, RECT{0, 0, 1, 1}, nullptr));
    HWND tipWindow = tip->Handle();
    combo.SetToolTip(tipWindow);
    ::SetCursorPos(150, 110);
    combo.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 4));
    ASSERT_EQ(1u, tip->relayed.size());
    const MSG& m = tip->relayed[0];
    EXPECT_EQ(combo.Handle(), m.hwnd);
    EXPECT_EQ(static_cast<UINT>(WM_MOUSEMOVE), m.message);
    // The relayed message carries neither the button flag nor the 3,4 that were sent; the position
    // travels in pt, as the cursor's place on the screen.
    EXPECT_EQ(0u, m.wParam);
    EXPECT_EQ(0, m.lParam);
    EXPECT_EQ(0u, m.time);
    POINT cursor;
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, m.pt.x);
    EXPECT_EQ(cursor.y, m.pt.y);

    // The combo owns its tooltip.
    combo.SetToolTip(nullptr);
    EXPECT_FALSE(::IsWindow(tipWindow));
    delete tip;
}

TEST(SmallControlsTest, StaticItemIsBoldOnItsOwnBackground)
{
    Parent parent;
    CStaticItem label;
    ASSERT_TRUE(label.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 110, 40}, parent.Handle(), 6));
    // Set before the text style, and still in force after it, as the pixel check below shows.
    label.SetBackgroundColor(RGB(200, 30, 40));
    label.SetTextStyle();

    LOGFONTW parentFont = {}, labelFont = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(parentFont), &parentFont);
    ASSERT_TRUE(::GetObjectW(label.GetFont(), sizeof(labelFont), &labelFont));
    // Weight is the one thing that differs; face and height are taken over from the parent's font.
    EXPECT_EQ(700, labelFont.lfWeight);
    EXPECT_STREQ(parentFont.lfFaceName, labelFont.lfFaceName);
    EXPECT_EQ(parentFont.lfHeight, labelFont.lfHeight);

    // Another call replaces the font it made.
    label.SetTextStyle();
    ::GetObjectW(label.GetFont(), sizeof(labelFont), &labelFont);
    EXPECT_EQ(700, labelFont.lfWeight);

    Rendering drawn(label.Handle(), 100, 30);
    // The label has no text, so a point near its lower right corner shows plain background.
    EXPECT_EQ(RGB(200, 30, 40), drawn.At(95, 25));

    // Only a static control's colour request gets the brush.
    HDC other = ::GetDC(parent.Handle());
    // Sent to the parent with the label's handle, as a static control does when it is about to
    // paint. The answer is the brush for the background.
    LRESULT forStatic = parent.Send(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(other), reinterpret_cast<LPARAM>(label.Handle()));
    LRESULT forEdit = parent.Send(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(other), reinterpret_cast<LPARAM>(label.Handle()));
    ::ReleaseDC(parent.Handle(), other);
    EXPECT_NE(0, forStatic);
    EXPECT_NE(forStatic, forEdit);
}

HBITMAP MakeBitmap()
{
    // 16 x 16: magenta (the top-left colour, see-through) with a red 2 x 2 block at 4,4.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 16;
    // A negative height stores the rows from the top down, so that y * 16 + x below is the pixel
    // as seen on screen.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // These pixels are 0x00RRGGBB, the reverse of a COLORREF: 0x00FF0000 is red here. The memory
    // belongs to the bitmap and goes away with it.
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = (x >= 4 && x < 6 && y >= 4 && y < 6) ? 0x00FF0000 : 0x00FF00FF;
    return bitmap;
}

TEST(SmallControlsTest, PictureIsStretchedWithItsTopLeftColourSeeThrough)
{
    Parent parent;
    CStaticPictureItem picture;
    ASSERT_TRUE(picture.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_REALSIZECONTROL, 0,
                               RECT{20, 20, 52, 52}, parent.Handle(), 7));
    HBITMAP bitmap = MakeBitmap();
    picture.SetBitmap(bitmap);
    // Makes sure that the control measures 32 x 32, so the 16 x 16 bitmap is drawn at twice its
    // size.
    picture.Move(RECT{20, 20, 52, 52}, true);
    Rendering drawn(picture.Handle(), 32, 32);
    EXPECT_EQ(RGB(255, 0, 0), drawn.At(8, 8));  // bitmap pixel 4,4 twice as large
    // Bitmap columns 4 and 5 become 8 to 11, so 11 is the last red pixel, and 7 and 12 lie just
    // outside.
    EXPECT_EQ(RGB(255, 0, 0), drawn.At(11, 11));
    EXPECT_EQ(RGB(0, 128, 0), drawn.At(12, 12));  // see-through: the ground stays
    EXPECT_EQ(RGB(0, 128, 0), drawn.At(7, 7));
    EXPECT_EQ(RGB(0, 128, 0), drawn.At(0, 0));
    EXPECT_EQ(RGB(0, 128, 0), drawn.At(31, 31));
    // The control goes first, so that it never refers to a deleted bitmap.
    picture.Destroy();
    ::DeleteObject(bitmap);
}

TEST(SmallControlsTest, PictureWithoutABitmapPaintsNothing)
{
    Parent parent;
    CStaticPictureItem picture;
    ASSERT_TRUE(picture.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, RECT{20, 20, 52, 52},
                               parent.Handle(), 8));
    // Painting has to be answered normally although there is nothing to draw.
    EXPECT_EQ(0, picture.Send(WM_PAINT));
    Rendering drawn(picture.Handle(), 32, 32);
    EXPECT_EQ(RGB(0, 128, 0), drawn.At(16, 16));
}

} // namespace
