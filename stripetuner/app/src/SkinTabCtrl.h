#pragma once
// The painted tab strip of the settings dialogs. Selecting a tab by program also tells the
// parent (TCN_SELCHANGE), as a click would.
#include "FlatSpinCtrl.h"
#include "winkit/Gdi.h"
#include "winkit/TabCtrl.h"

namespace stripetuner {

class CSkinTabCtrl : public winkit::TabCtrl {
public:
    bool Subclass(HWND hwnd);
    int HotTab() const { return m_hot; }
    CFlatSpinCtrl& Arrows() { return m_spin; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflectedNotify(NMHDR* header, LRESULT* result) override;

private:
    void Paint(HDC dc);
    void DrawTab(HDC dc, int index, bool selected, bool hot);
    int TabAt(POINT pt) const;

    int m_current = 0;
    int m_hot = -1;
    bool m_tracking = false;
    bool m_painted = false;
    bool m_focus = false;
    winkit::Font m_font;
    winkit::Pen m_outline;
    winkit::Pen m_hotOutline;
    winkit::Pen m_shadow;
    winkit::Pen m_highlight1;
    winkit::Pen m_highlight2;
    CFlatSpinCtrl m_spin;
    bool m_spinAttached = false;
    void AttachArrows();
};

}  // namespace stripetuner
