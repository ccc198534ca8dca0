#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imagebench/CImageBox.h"

namespace {
// A bitmap file image of w by h pixels at 24 bits, every pixel of one colour.
std::vector<BYTE> Bmp24(int w, int h, BYTE r, BYTE g, BYTE b) {
  const int stride = (w * 3 + 3) & ~3;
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
      p[0] = b, p[1] = g, p[2] = r;
    }
  return data;
}
}  // namespace

TEST(CImageBox, TakesOnlyWholeBitmapFiles) {
  CImageBox box;
  std::vector<BYTE> good = Bmp24(40, 20, 255, 0, 0);
  EXPECT_FALSE(box.SetImage(nullptr, 100, 40, 20));
  EXPECT_FALSE(box.SetImage(good.data(), 57, 40, 20));
  EXPECT_FALSE(box.SetImage(good.data(), good.size() - 1, 40, 20));  // shorter than its file size
  std::vector<BYTE> lying = good;
  lying[22] = 200;  // height 200: more pixels than the data holds
  lying[2] = static_cast<BYTE>(good.size()), lying[3] = static_cast<BYTE>(good.size() >> 8);
  EXPECT_FALSE(box.SetImage(lying.data(), lying.size(), 40, 20));
  EXPECT_FALSE(box.HasImage());
  ASSERT_TRUE(box.SetImage(good.data(), good.size(), 40, 20));
  EXPECT_TRUE(box.HasImage());
  EXPECT_EQ(box.Width(), 40);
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
  HBITMAP target = CreateCompatibleBitmap(screen, 100, 100);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all = {0, 0, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  box.Paint(dc);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 95, 45), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 50, 60), RGB(255, 255, 255));  // 100 by 50: the lower half stays empty
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  DestroyWindow(control);
}
