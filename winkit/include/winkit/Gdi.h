/*
 * Ties a GDI handle to the lifetime of one C++ object, which calls DeleteObject on destruction or
 * when Reset replaces the handle.
 */
#pragma once
// Owned GDI objects: the handle is deleted with the object.
#include <windows.h>

namespace winkit {

template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    // A copy would delete the same handle a second time.
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // The old object must not be selected into a device context at this point.
    void Reset(Handle handle = nullptr)
    {
        if (handle_)
            ::DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Bitmap = GdiObject<HBITMAP>;
using Pen = GdiObject<HPEN>;

} // namespace winkit
