/*
 * Checks the typed access code, asks for confirmation, then sends one command packet to the reader
 * and reports the outcome. Each step that fails returns early, so the port is opened only after
 * the code, the answer and the packet have passed, and it is closed again after the exchange.
 */
#include "BootLoaderDlg.h"

#include "AppRegistry.h"
#include "AppUi.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderUi.h"

namespace stripetuner {

// The access code is a setting of the program ("BootLoaderCode" beside the remembered
// connection), with the reader maker's code as its default.
const wchar_t kBootLoaderCodeValue[] = L"BootLoaderCode";
const wchar_t kDefaultBootLoaderCode[] = L"Razovuvu 2904";

CBootLoaderDlg::CBootLoaderDlg(ReaderContext* ctx) : CSettingsPage(IDD_BOOT_LOADER, ctx, "Bootmode", 0) {}

BOOL CBootLoaderDlg::OnInitDialog() {
    SetItemText(IDC_EXPLANATION, L"When you select \"Set Boot Loader Mode\", you enter Boot Loader mode, so that you "
                                 L"can update the reader's firmware. ");
    return TRUE;
}

void CBootLoaderDlg::OnSetBootLoader() {
    std::wstring typed = ItemText(IDC_ACCESS_CODE);
    if (typed != ReadSettingString(kBootLoaderCodeValue, kDefaultBootLoaderCode)) {
        AppMessageBox(Handle(), "Invalid password!", ProgramTitle(), MB_OK);
        return;
    }
    // Emptied as soon as the code matches, so it must be typed again for another try, even after a
    // No or a failed send. A wrong code stays in the field.
    SetItemText(IDC_ACCESS_CODE, L"");
    // No is the default button, so a hasty Enter does not go on.
    int answer = AppMessageBox(Handle(),
                               "It is IMPORTANT! Do not enter the Boot Loader mode without specific instructions.\n"
                               "Do you want to continue?",
                               "Warning", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES) return;
    uint8_t packet[16];
    // Starts as the buffer's capacity and is passed by address; Transact later takes it as the
    // length to send.
    size_t size = sizeof packet;
    const uint8_t data = 0xFF;
    if (!BuildCommandPacket(kFuncBootLoader, 1, &data, packet, &size)) {
        ShowTimedMessage("Fail to set Boot Loader mode!");
        return;
    }
    ReaderPort* port = Port();
    if (!port || !port->Open(m_ctx->deviceIndex)) {
        ShowTimedMessage("Could not open this Cardglyd device! or It is not Cardglyd device");
        return;
    }
    uint8_t reply[64];
    size_t replyLength = sizeof reply;
    bool ok = port->Transact(packet, size, reply, replyLength);
    ShowTimedMessage(ok ? "Set Boot Loader mode successfully!" : "Fail to set Boot Loader mode!");
    port->Close();
}

bool CBootLoaderDlg::OnCommand(UINT id, UINT code, HWND control) {
    // The page's button carries IDOK and is handled here, before the base class sees it.
    if (id == IDOK && code == BN_CLICKED) {
        OnSetBootLoader();
        return true;
    }
    return CSettingsPage::OnCommand(id, code, control);
}

}  // namespace stripetuner
