/*
 * Carries out a menu change on the current page of the controller. Leaving, showing and focusing
 * each begin by fetching that page and give up with their own failure value when there is none.
 */
#include "exportlayer/PluginViewCtrl.h"

#include "pageframework/CommonFormView.h"

int CPluginViewCtrl::InitializeEngine(HostDataBlock*)
{
    return 0;
}

int CPluginViewCtrl::FinalizeViews()
{
    return DestroyViews();
}

int CPluginViewCtrl::LeaveView()
{
    CCommonFormView* page = CurrentView();
    if (!page)
        return -1;
    bool modified = false;
    for (CCommonFormView* view : Views())
        if (view->IsModified() != 0)
            modified = true;
    if (modified)
        page->SaveSettings();  // kept without a question; the result does not stop the change
    page->Enable(false);
    page->Show(SW_HIDE);
    return 0;
}

int CPluginViewCtrl::ShowView()
{
    CCommonFormView* page = CurrentView();
    if (!page)
        return 0;
    if (!WindowsCreated())
        page->OnInitialUpdate();
    // Read after OnInitialUpdate, since the window may only exist from then on.
    HWND parent = page->IsWindow() ? page->Parent() : nullptr;
    if (!parent)
        return 0;
    // A client rectangle starts at 0,0, so it serves directly as the child's position inside the
    // parent.
    RECT client{};
    ::GetClientRect(parent, &client);
    page->Move(client, true);
    page->Enable(true);
    page->Show(SW_SHOW);
    ::SetActiveWindow(page->Handle());
    ::SetFocus(page->Handle());
    OnShow();
    // Set last: a show that stopped early leaves the flag alone, and the next one can run the
    // first update again.
    SetWindowsCreated(true);
    return 1;
}

int CPluginViewCtrl::FocusView()
{
    CCommonFormView* page = CurrentView();
    if (!page || !WindowsCreated() || !page->IsWindow() || !page->Parent())
        return 0;
    ::SetFocus(page->Handle());
    return 1;
}
