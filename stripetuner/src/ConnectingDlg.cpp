#include "stripetuner/ReaderDialogs.h"

#include "DialogTemplate.h"

namespace stripetuner {

namespace {

HWND g_connecting = nullptr;

INT_PTR CALLBACK ConnectingProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

}  // namespace

void CConnectingDlg::ShowModeless() {
    if (g_connecting) return;
    DialogTemplate t(kMessageTitle, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION, 180, 40);
    t.Add(0x0082, L"Connecting RS232 port... please wait.", IDC_CONNECTING_TEXT, SS_CENTER, 10, 14, 160, 12);
    g_connecting = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), GetActiveWindow(), ConnectingProc, 0);
    if (!g_connecting) return;
    ShowWindow(g_connecting, SW_SHOW);
    UpdateWindow(g_connecting);
}

void CConnectingDlg::Remove() {
    if (!g_connecting) return;
    DestroyWindow(g_connecting);
    g_connecting = nullptr;
}

bool CConnectingDlg::IsShown() { return g_connecting != nullptr; }

}  // namespace stripetuner
