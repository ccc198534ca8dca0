#pragma once
// The page controller as the page libraries use it: the framework's controller plus the plug-in
// side of a menu change (leave, show, focus) and the library-only operations the exports call.
#include "pageframework/FormViewCtrl.h"

class CPluginViewCtrl : public CFormViewCtrl {
public:
    CPluginViewCtrl() = default;

    // Library-only operations, after the framework's.
    // FORMVIEWDLL_InitializeEngine: 0 by default.
    virtual int InitializeEngine(HostDataBlock* host);
    // FORMVIEWDLL_Finalize: DestroyViews by default.
    virtual int FinalizeViews();

    // Leaving the page: a page with changes saves them without asking; the page is disabled and
    // hidden. 0 (never refused); -1 without a current page.
    int LeaveView();
    // Showing the page: its first update when the windows are not made yet, then it fills the
    // parent's client area, is enabled, shown, activated and focused, and OnShow runs.
    // 1; 0 without a page or without a parent.
    int ShowView();
    // 1 when the page exists, has its window and a parent and took the focus; else 0.
    int FocusView();
};
