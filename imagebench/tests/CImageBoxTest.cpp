/*
 * Checks which bitmap data CImageBox accepts, how it scales a picture and which header it hands to
 * the system. The bitmaps are built in memory, so a single field or length can be made wrong while
 * the rest stays valid. For the header test, CreateDIBitmap in gdi32 is replaced by a function
 * that records its argument and then calls the real one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imagebench/CImageBox.h"
#include "testkit/ImportPatch.h"

namespace {

using testkit::ImportPatch;

// What CreateDIBitmap was given as the header to size the bitmap by, all biSize bytes of it.
typedef HBITMAP(WINAPI* CreateDIBitmapFn)(HDC, const BITMAPINFOHEADER*, DWORD, const void*, const BITMAPINFO*, UINT);
CreateDIBitmapFn g_createDIBitmap = nullptr;
std::vector<BYTE> g_headerSeen;

HBITMAP WINAPI RecordingCreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                       const BITMAPINFO* info, UINT usage) {
  const BYTE* p = reinterpret_cast<const BYTE*>(header);
  // Copied during the call, as the memory belongs to the caller. The length comes from the header
  // itself, so a longer header is recorded whole.
  g_headerSeen.assign(p, p + header->biSize);
  return g_createDIBitmap(dc, header, init, bits, info, usage);
}

// A bitmap file image of w by h pixels at 24 bits, every pixel of one colour.
std::vector<BYTE> Bmp24(int w, int h, BYTE r, BYTE g, BYTE b) {
  // Bitmap rows are padded to a multiple of four bytes: 40 pixels take 120 bytes, while 5 pixels
  // would take 15 and be padded to 16.
  const int stride = (w * 3 + 3) & ~3;
  // The pixels follow a file header of 14 bytes and an info header of 40. For 40 by 20 pixels the
  // total is 54 + 2400 = 2454 bytes.
  std::vector<BYTE> data(54 + stride * h, 0);
  BITMAPFILEHEADER f{};
  f.bfType = 0x4D42;
  f.bfSize = static_cast<DWORD>(data.size());
  f.bfOffBits = 54;
  BITMAPINFOHEADER i{};
  i.biSize = sizeof i;
  i.biWidth = w;
  i.biHeight = h;
  i.biPlanes = 1;
  i.biBitCount = 24;
  memcpy(data.data(), &f, sizeof f);
  memcpy(data.data() + 14, &i, sizeof i);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      BYTE* p = data.data() + 54 + y * stride + 3 * x;
      // Bitmaps store blue first.
      p[0] = b, p[1] = g, p[2] = r;
    }
  return data;
}
}  // namespace

TEST(CImageBox, TakesOnlyWholeBitmapFiles) {
  CImageBox box;
  std::vector<BYTE> good = Bmp24(40, 20, 255, 0, 0);
  EXPECT_FALSE(box.SetImage(nullptr, 100, 40, 20));
  // Enough for both headers, but not for the pixels.
  EXPECT_FALSE(box.SetImage(good.data(), 57, 40, 20));
  EXPECT_FALSE(box.SetImage(good.data(), good.size() - 1, 40, 20));  // shorter than its file size
  std::vector<BYTE> lying = good;
  // Byte 22 is the low byte of the height: 14 for the file header plus 8 into the info header. 200
  // rows of 120 bytes would need 24000.
  lying[22] = 200;  // height 200: more pixels than the data holds
  // The file size stays true to the data, so only the height can cause the refusal.
  lying[2] = static_cast<BYTE>(good.size()), lying[3] = static_cast<BYTE>(good.size() >> 8);
  EXPECT_FALSE(box.SetImage(lying.data(), lying.size(), 40, 20));
  EXPECT_FALSE(box.HasImage());
  ASSERT_TRUE(box.SetImage(good.data(), good.size(), 40, 20));
  EXPECT_TRUE(box.HasImage());
  EXPECT_EQ(box.Width(), 40);
  // A refused image must change neither the picture nor the size given with an earlier one.
  EXPECT_FALSE(box.SetImage(good.data(), 30, 1, 1));
  EXPECT_EQ(box.Width(), 40);  // the picture stays
  box.Clear();
  EXPECT_FALSE(box.HasImage());
}

TEST(CImageBox, PaintsScaledFromTheTopLeftKeepingProportions) {
  HWND control = CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  CImageBox box;
  box.Attach(control);
  std::vector<BYTE> red = Bmp24(40, 20, 255, 0, 0);
  ASSERT_TRUE(box.SetImage(red.data(), red.size(), 40, 20));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would give a target without colours.
  HBITMAP target = CreateCompatibleBitmap(screen, 100, 100);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all = {0, 0, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  box.Paint(dc);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  // The 40 by 20 picture grows by 2.5 to 100 by 50, so this point lies just inside its lower right
  // corner.
  EXPECT_EQ(GetPixel(dc, 95, 45), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 50, 60), RGB(255, 255, 255));  // 100 by 50: the lower half stays empty
  // The bitmap has to leave the context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  DestroyWindow(control);
}

// A bitmap with a version 5 header (124 bytes, colour space fields after the first 40) is
// sized by its own whole header.
TEST(CImageBox, GivesTheSystemTheWholeHeaderOfTheData) {
  const int w = 8, h = 4, stride = w * 3;
  BITMAPV5HEADER v5{};
  v5.bV5Size = sizeof v5;
  v5.bV5Width = w;
  v5.bV5Height = h;
  v5.bV5Planes = 1;
  v5.bV5BitCount = 24;
  v5.bV5Compression = BI_RGB;
  v5.bV5CSType = 0x73524742;  // LCS_sRGB
  v5.bV5Intent = LCS_GM_IMAGES;
  v5.bV5RedMask = 0x00FF0000, v5.bV5GreenMask = 0x0000FF00, v5.bV5BlueMask = 0x000000FF;
  // Values beyond the first 40 bytes of the header, so a shortened or rebuilt one would differ in
  // the comparison.
  v5.bV5Endpoints.ciexyzRed.ciexyzX = 0x12345;
  v5.bV5GammaBlue = 0x2A2A2A;
  const DWORD offset = 14 + sizeof v5;
  std::vector<BYTE> data(offset + stride * h, 0x80);
  BITMAPFILEHEADER f{};
  f.bfType = 0x4D42;
  f.bfSize = static_cast<DWORD>(data.size());
  f.bfOffBits = offset;
  memcpy(data.data(), &f, sizeof f);
  memcpy(data.data() + 14, &v5, sizeof v5);

  ImportPatch patch("gdi32.dll", "CreateDIBitmap", reinterpret_cast<void*>(&RecordingCreateDIBitmap));
  ASSERT_TRUE(patch.Patched());
  // Must be set before SetImage, as the recording function calls through this pointer.
  g_createDIBitmap = reinterpret_cast<CreateDIBitmapFn>(patch.Original());
  g_headerSeen.clear();
  CImageBox box;
  ASSERT_TRUE(box.SetImage(data.data(), data.size(), w, h));
  EXPECT_EQ(g_headerSeen, std::vector<BYTE>(data.begin() + 14, data.begin() + offset));
}
