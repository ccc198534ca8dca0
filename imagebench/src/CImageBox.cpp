/*
 * Turns a BMP file held in memory into a bitmap and paints it, scaled to fit, into the top left of
 * a control. SetImage checks every size in the headers against the buffer before the system reads
 * from it. The object owns bitmap_, which Clear deletes.
 */
#include "imagebench/CImageBox.h"

#include <cstdint>
#include <cstring>

bool CImageBox::SetImage(const void* data, size_t size, int width, int height) {
  const BYTE* p = static_cast<const BYTE*>(data);
  // At least 58 bytes, which covers the 14-byte file header and the 40-byte info header copied
  // below.
  if (!p || size <= 57) return false;
  uint32_t fileSize = 0;
  memcpy(&fileSize, p + 2, 4);
  if (size < fileSize) return false;
  BITMAPINFOHEADER header;
  memcpy(&header, p + 14, sizeof header);
  if (header.biSize < sizeof header || header.biWidth <= 0 || header.biHeight == 0 || header.biPlanes != 1)
    return false;
  // The colour table follows the header; the pixel data follows the table.
  uint64_t colours = header.biClrUsed;
  // Zero means a full table: 8 bits give 256 entries, 1024 bytes.
  if (!colours && header.biBitCount <= 8) colours = 1ull << header.biBitCount;
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof header) colours = 3;
  const uint64_t pixelOffset = 14ull + header.biSize + colours * 4;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, so 32 bytes.
  const uint64_t stride = ((static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  // A negative height marks a top-down image; it is widened first because the lowest 32-bit value
  // has no positive counterpart.
  const uint64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  if (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS) {
    if (pixelOffset + stride * rows > size) return false;
  } else if (pixelOffset >= size) {
    return false;
  }
  // The header in the data, not the copy above: a version 4 or 5 header is longer than the copy,
  // and the system reads as many bytes as its size field says.
  const auto* info = reinterpret_cast<const BITMAPINFO*>(p + 14);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, p + pixelOffset, info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (!bitmap) return false;
  // Only now is the old picture dropped, so a failed call leaves it showing.
  Clear();
  bitmap_ = bitmap;
  width_ = width;
  height_ = height;
  return true;
}

void CImageBox::Paint(HDC dc) {
  if (!control_ || !bitmap_ || !IsWindowVisible(control_) || width_ <= 0 || height_ <= 0) return;
  RECT client;
  GetClientRect(control_, &client);
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  if (cw <= 0 || ch <= 0) return;
  // Fits the width first: 500x1000 in a 200x200 control gives h = 400, too tall, so h becomes 200
  // and w 100.
  int w = cw, h = static_cast<int>(static_cast<int64_t>(height_) * cw / width_);
  if (h > ch) {
    h = ch;
    w = static_cast<int>(static_cast<int64_t>(width_) * ch / height_);
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap_);
  BITMAP info;
  GetObject(bitmap_, sizeof info, &info);
  int oldMode = SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, 0, 0, w, h, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void CImageBox::Clear() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  width_ = height_ = 0;
}
