/*
 * Sets and reads a static control's image by message; the object stores no image handle.
 */
#pragma once
// A static control (text, icon or bitmap).
#include "winkit/Window.h"

namespace winkit {

class Static : public Window {
public:
    Static() = default;
    explicit Static(HWND hwnd) : Window(hwnd) {}

    // Returns the bitmap shown before, or null. Neither bitmap is deleted here, so both stay the
    // caller's concern.
    HBITMAP SetBitmap(HBITMAP bitmap) const
    {
        return reinterpret_cast<HBITMAP>(Send(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(Send(STM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon) const
    {
        return reinterpret_cast<HICON>(Send(STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
};

} // namespace winkit
