/*
 * Runs the program in order: the resource module is set first, then controls and skin are
 * prepared, and the main menu blocks until it closes. Then the skin comes off and a hook driver
 * still open is closed.
 */
#include "StripetunerApp.h"

#include "MainMenuDlg.h"
#include "ManualCommandDlg.h"
#include "Skin.h"
#include "stripetuner/Ps2Port.h"
#include "winkit/Module.h"

#include <commctrl.h>

namespace stripetuner {

bool CStripetunerApp::InitInstance() {
    EnsureRichEdit();
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    InstallSkin(nullptr, true);
    CMainMenuDlg dlg;
    dlg.DoModal(nullptr);
    return false;
}

int CStripetunerApp::ExitInstance() {
    InstallSkin(nullptr, false);
    if (IsHookDriverOpen()) CloseHookDriver();
    return 0;
}

int CStripetunerApp::Run(HINSTANCE instance) {
    winkit::SetResourceModule(instance);
    InitInstance();
    return ExitInstance();
}

}  // namespace stripetuner
