// Test helper: decodes image file data or an image file with GDI+ and tells its size and depth.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string>
#include <vector>

struct DecodedImage {
  bool ok = false;
  UINT width = 0;
  UINT height = 0;
  Gdiplus::PixelFormat format = 0;
  GUID rawFormat{};
  Gdiplus::ARGB cornerPixel = 0;
  Gdiplus::REAL dpiX = 0;
  Gdiplus::REAL dpiY = 0;
};

inline void StartGdiplusOnce() {
  // The token stays zero until the first call starts GDI+; later calls find it set and do nothing.
  // GDI+ then stays up for the rest of the process, so bitmaps can be made at any time.
  static ULONG_PTR token = 0;
  if (!token) {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
  }
}

inline DecodedImage Describe(Gdiplus::Bitmap& bitmap) {
  DecodedImage d;
  // An image that did not load leaves here with ok false and its size zero.
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return d;
  d.width = bitmap.GetWidth();
  d.height = bitmap.GetHeight();
  d.format = bitmap.GetPixelFormat();
  bitmap.GetRawFormat(&d.rawFormat);
  d.dpiX = bitmap.GetHorizontalResolution();
  d.dpiY = bitmap.GetVerticalResolution();
  Gdiplus::Color c;
  // Samples the middle column, at row 2 when the height is 60 or more and at row 0 below that: 550
  // / 20 is 27, while 59 / 20 is 2.
  bitmap.GetPixel(d.width / 2, d.height / 20 > 2 ? 2 : 0, &c);
  d.cornerPixel = c.GetValue();
  d.ok = d.width > 0 && d.height > 0;
  return d;
}

inline DecodedImage DecodeImageData(const void* data, size_t size) {
  StartGdiplusOnce();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  DecodedImage d;
  // TRUE hands the memory to the stream, which frees it on its last release.
  if (SUCCEEDED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    {
      // The inner block destroys the bitmap before the stream is released, because GDI+ needs the
      // stream as long as the bitmap lives.
      Gdiplus::Bitmap bitmap(stream);
      d = Describe(bitmap);
    }
    stream->Release();
  }
  return d;
}

inline DecodedImage DecodeImageFile(const std::wstring& path) {
  StartGdiplusOnce();
  Gdiplus::Bitmap bitmap(path.c_str());
  return Describe(bitmap);
}
