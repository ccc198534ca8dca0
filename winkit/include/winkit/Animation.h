#pragma once
// An animation control (plays a silent AVI clip).
#include "winkit/Window.h"

namespace winkit {

class Animation : public Window {
public:
    Animation() = default;
    explicit Animation(HWND hwnd) : Window(hwnd) {}

    // Opens the clip of resource type "AVI" with `id` in `module`.
    bool Open(UINT id, HINSTANCE module) const
    {
        return ::SendMessageW(Handle(), ACM_OPENW, reinterpret_cast<WPARAM>(module),
                              reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(id))) != 0;
    }
    bool Close() const { return Send(ACM_OPENW, 0, 0) != 0; }
    // Plays frames from..to (-1: the last) `repeat` times (-1: without end).
    bool Play(UINT from = 0, UINT to = static_cast<UINT>(-1), UINT repeat = static_cast<UINT>(-1)) const
    {
        return Send(ACM_PLAY, repeat, MAKELPARAM(from, to)) != 0;
    }
    bool Stop() const { return Send(ACM_STOP) != 0; }
    bool IsPlaying() const { return Send(ACM_ISPLAYING) != 0; }
};

} // namespace winkit
