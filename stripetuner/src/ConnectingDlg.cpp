#include "stripetuner/ReaderDialogs.h"

namespace stripetuner {

namespace {
CConnectingDlg* g_connecting = nullptr;
}  // namespace

void CConnectingDlg::ShowModeless() {
    if (g_connecting) return;
    g_connecting = new CConnectingDlg;
    if (!g_connecting->CreateModeless(::GetActiveWindow())) {
        delete g_connecting;
        g_connecting = nullptr;
        return;
    }
    g_connecting->Show(SW_SHOW);
    ::UpdateWindow(g_connecting->Handle());
}

void CConnectingDlg::Remove() {
    if (!g_connecting) return;
    g_connecting->Destroy();
    delete g_connecting;
    g_connecting = nullptr;
}

bool CConnectingDlg::IsShown() { return g_connecting != nullptr; }

}  // namespace stripetuner
