#pragma once
// The wait cursor while a lengthy step runs: shown from construction, and the cursor before it
// comes back when the object ends (or at End, when a message is to be shown with the normal
// cursor before the scope is left).
#include <windows.h>

namespace winkit {

class WaitCursor {
public:
    WaitCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { End(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void End()
    {
        if (!ended_)
            ::SetCursor(previous_);
        ended_ = true;
    }

private:
    HCURSOR previous_;
    bool ended_ = false;
};

} // namespace winkit
