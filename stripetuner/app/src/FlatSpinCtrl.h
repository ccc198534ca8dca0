#pragma once
// Flat scroll arrows (an up-down control painted by the program), as the tab strip shows them.
// A buddy edit's typing moves the arrows too: a thread hook watches the registered buddies.
#include "winkit/UpDown.h"

namespace stripetuner {

class CFlatSpinCtrl : public winkit::UpDown {
public:
    enum Limit { kLimitNone = 0, kLimitUpper = 1, kLimitLower = 2, kLimitBoth = 3 };
    ~CFlatSpinCtrl() override;

    bool Subclass(HWND hwnd);
    // Reads buddy, style, range and position again.
    void Refresh();
    int Position() const { return m_pos; }
    int LimitState() const { return m_limit; }
    bool OwnerPainted() const { return m_ownerPaint; }

    // The spin registered for a buddy edit, or null.
    static CFlatSpinCtrl* ForBuddy(HWND edit);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflectedNotify(NMHDR* header, LRESULT* result) override;

private:
    void ComputeLimit();
    void Paint(HDC dc);
    void Register(HWND buddy);
    void Unregister();

    bool m_ownerPaint = true;
    bool m_vertical = true;
    int m_attach = 0;  // 0 free, 1 left, 2 right
    int m_lower = 0;
    int m_upper = 100;
    bool m_reversed = false;
    int m_pos = 0;
    int m_limit = kLimitNone;
    bool m_pressed = false;
    RECT m_pressedRect = {};
    HWND m_buddy = nullptr;
    bool m_buddyIsEdit = false;
};

}  // namespace stripetuner
