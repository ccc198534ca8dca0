// A preview box: shows a scanned image, scaled to fit, in a static control.
#pragma once

#include <windows.h>

class CImageBox {
 public:
  CImageBox() = default;
  ~CImageBox() { Clear(); }
  CImageBox(const CImageBox&) = delete;
  CImageBox& operator=(const CImageBox&) = delete;

  void Attach(HWND control) { control_ = control; }
  HWND Control() const { return control_; }

  // Takes a bitmap file image; false (and the previous picture kept) when it is not one.
  bool SetImage(const void* data, size_t size, int width, int height);
  // Draws the picture into the control's client area, scaled to the largest size that keeps
  // its proportions, from the top-left corner.
  void Paint(HDC dc);
  void Clear();

  bool HasImage() const { return bitmap_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  HWND control_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};
