#include "stripetuner/ReaderDialogs.h"

namespace stripetuner {

namespace {
// From the scan's thread to the dialog: the scan has ended.
const UINT WM_SCAN_DONE = WM_APP + 1;
}  // namespace

bool CConnectingDlg::Run(const ScanWork& scan) {
    CConnectingDlg dlg(scan);
    INT_PTR shown = dlg.DoModal(::GetActiveWindow());
    if (shown == -1 && !dlg.m_thread) return scan(dlg.m_stop);  // no dialog: the scan runs here
    // A WM_QUIT ends the dialog's loop before the scan: the scan stops, and the port it uses
    // stays until it has.
    dlg.m_stop = true;
    if (dlg.m_thread) {
        ::WaitForSingleObject(dlg.m_thread, INFINITE);
        ::CloseHandle(dlg.m_thread);
    }
    return dlg.m_result;
}

BOOL CConnectingDlg::OnInitDialog() {
    m_window = Handle();
    m_thread = ::CreateThread(nullptr, 0, ScanThread, this, 0, nullptr);
    if (!m_thread) {
        m_result = m_scan(m_stop);
        EndDialog(IDOK);
    }
    return TRUE;
}

DWORD WINAPI CConnectingDlg::ScanThread(void* self) {
    auto* dlg = static_cast<CConnectingDlg*>(self);
    dlg->m_result = dlg->m_scan(dlg->m_stop);
    ::PostMessageW(dlg->m_window, WM_SCAN_DONE, 0, 0);
    return 0;
}

void CConnectingDlg::OnCancel() {
    // The probe under way ends first: the dialog goes when the scan has.
    m_stop = true;
    ::EnableWindow(Item(IDCANCEL), FALSE);
    SetItemText(IDC_CONNECTING_TEXT, L"Stopping the search for the reader...");
}

LRESULT CConnectingDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SCAN_DONE) {
        EndDialog(IDOK);
        return 0;
    }
    return winkit::Dialog::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
