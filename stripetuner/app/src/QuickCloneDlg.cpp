/*
 * Copies the settings of one reader to another through a configuration model that this page owns.
 * The constructor lists the readers of five interface types, and the connection combos hold
 * pointers into those lists. Reading fills the model and sets m_readDone, without which cloning
 * refuses to start. Cloning then gives the model the target's firmware and family before writing
 * it. Device changes rebuild the USB lists, and the combos that show a replaced list must be
 * refilled because its entries are gone.
 */
#include "QuickCloneDlg.h"

#include "AppUi.h"
#include "ReaderAccess.h"
#include "stripetuner/FirmwareInfo.h"
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderUi.h"

namespace stripetuner {

namespace {
// The order is that of the interface types, counted from 1: ChosenInterface turns row 2,
// "USB-HID-KB", into type 3.
const wchar_t* const kInterfaces[] = {L"RS232", L"PS/2 Keyboard", L"USB-HID-KB", L"USB-RS232", L"USB-HID"};
}  // namespace

CQuickCloneDlg::CQuickCloneDlg(ReaderContext* ctx) : CSettingsPage(IDD_QUICK_CLONE, ctx, "Clone", 0) {
    InitializeCriticalSection(&m_lock);
    for (int type = 1; type <= 5; ++type) ListReaders(type, m_lists[type - 1]);
}

// The page owns both ports, the model and the list entries. A port or model that was never created
// is null, which delete accepts.
CQuickCloneDlg::~CQuickCloneDlg() {
    delete m_sourcePort;
    delete m_targetPort;
    delete m_source;
    for (ReaderList& list : m_lists) FreeReaderList(list);
    DeleteCriticalSection(&m_lock);
}

BOOL CQuickCloneDlg::OnInitDialog() {
    for (int id : {IDC_SOURCE_TYPE, IDC_TARGET_TYPE}) {
        SendMessageW(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"MagStripe"));
        SendMessageW(Item(id), CB_SETCURSEL, 0, 0);
    }
    for (int id : {IDC_SOURCE_INTERFACE, IDC_TARGET_INTERFACE}) {
        for (const wchar_t* text : kInterfaces) SendMessageW(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(Item(id), CB_SETCURSEL, 0, 0);
    }
    FillConnections(IDC_SOURCE_CONNECTION, kIfRs232);
    FillConnections(IDC_TARGET_CONNECTION, kIfRs232);
    return TRUE;
}

void CQuickCloneDlg::FillConnections(int comboId, int interfaceType) {
    HWND combo = Item(comboId);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // ChosenInterface gives 0 when nothing is selected, and the combo then stays empty.
    if (interfaceType < 1 || interfaceType > 5) return;
    for (ReaderListEntry* e : m_lists[interfaceType - 1]) {
        // The returned position is used for the item data, because a sorted combo may insert the
        // text somewhere other than at the end.
        LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->name.c_str()));
        SendMessageW(combo, CB_SETITEMDATA, at, reinterpret_cast<LPARAM>(e));
    }
    // Setting the selection from code sends no CBN_SELCHANGE, so callers that refill the source
    // must clear m_readDone themselves.
    if (!m_lists[interfaceType - 1].empty()) SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

int CQuickCloneDlg::ChosenInterface(int comboId) const {
    LRESULT sel = SendMessageW(Item(comboId), CB_GETCURSEL, 0, 0);
    return sel == CB_ERR ? 0 : static_cast<int>(sel) + 1;
}

const ReaderListEntry* CQuickCloneDlg::ChosenEntry(int comboId) const {
    LRESULT sel = SendMessageW(Item(comboId), CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) return nullptr;
    return reinterpret_cast<const ReaderListEntry*>(SendMessageW(Item(comboId), CB_GETITEMDATA, sel, 0));
}

void CQuickCloneDlg::OnDeviceChange(DWORD messageTime) {
    const DWORD kQuiet = 500;
    // Unsigned difference: right across the wrap of the message clock.
    if (m_changeSeen && messageTime - m_lastChange < kQuiet) return;
    m_changeSeen = true;
    m_lastChange = messageTime;
    int source = ChosenInterface(IDC_SOURCE_INTERFACE);
    int target = ChosenInterface(IDC_TARGET_INTERFACE);
    for (int type : {kIfUsbHidKb, kIfUsbRs232, kIfUsbHid}) {
        EnterCriticalSection(&m_lock);
        ReaderList fresh;
        ListReaders(type, fresh);
        // Lists are compared by size alone. When the size is the same, the old list stays and the
        // entry pointers in the combos remain valid.
        bool changed = fresh.size() != m_lists[type - 1].size();
        if (changed) {
            FreeReaderList(m_lists[type - 1]);
            m_lists[type - 1] = fresh;
        } else {
            FreeReaderList(fresh);
        }
        LeaveCriticalSection(&m_lock);
        if (!changed) continue;
        // The combo still points at freed entries here, so it is refilled at once. The source
        // selection may now be another reader, so the earlier read no longer counts.
        if (type == source) {
            FillConnections(IDC_SOURCE_CONNECTION, type);
            m_readDone = false;
        }
        if (type == target) FillConnections(IDC_TARGET_CONNECTION, type);
    }
}

void CQuickCloneDlg::OnRead() {
    const ReaderListEntry* e = ChosenEntry(IDC_SOURCE_CONNECTION);
    if (!e) {
        ShowTimedMessage("Please select a source MSR device!");
        return;
    }
    delete m_sourcePort;
    m_sourcePort = NewReaderPort(e->interfaceType);
    if (!m_sourcePort) {
        ShowTimedMessage("NO Enough Memory!");
        return;
    }
    if (!m_sourcePort->Open(e->index)) {
        ShowTimedMessage("Could not open the source Cardglyd device! or It is not Cardglyd device");
        return;
    }
    delete m_source;
    // A new model for each read, so that no setting of an earlier source remains in it.
    m_source = new ReaderConfig(e->interfaceType);
    // After a failed read the model exists but may be incomplete; m_readDone then keeps OnClone
    // from using it.
    m_readDone = ReadAllSettings(*m_source, m_sourcePort);
    m_sourcePort->Close();
    ShowTimedMessage(m_readDone ? "Read configuration settings from Source MSR device successfully!"
                                : "Could not read configuration settings from Cardglyd device!");
}

void CQuickCloneDlg::OnClone() {
    if (!m_readDone || !m_source) {
        ShowTimedMessage("Please Read From MSR First!");
        return;
    }
    const ReaderListEntry* e = ChosenEntry(IDC_TARGET_CONNECTION);
    if (!e) {
        ShowTimedMessage("Please select a target MSR device!");
        return;
    }
    delete m_targetPort;
    m_targetPort = NewReaderPort(e->interfaceType);
    if (!m_targetPort) {
        ShowTimedMessage("NO Enough Memory!");
        return;
    }
    ReaderPort* target = m_targetPort;
    // A HID keyboard target gets a short session of its own first, to learn whether its firmware
    // calls for HID format '8' in the model. A failed open is passed over here, because the open
    // below reports it.
    if (e->interfaceType == kIfUsbHidKb) {
        if (target->Open(e->index)) {
            std::string text;
            target->GetFirmwareVersion(text);
            AppWait(500);
            if (ParseFirmwareVersion(text) >= kAllHidFormatsFirmware) SetHidFormat(*m_source, '8');
            target->Close();
        }
    }
    const char kTargetOpenFailed[] = "Could not open the target Cardglyd device! or It is not Cardglyd device";
    if (!target->Open(e->index)) {
        ShowTimedMessage(kTargetOpenFailed);
        return;
    }
    std::string text;
    if (!target->GetFirmwareVersion(text)) {
        target->Close();
        return;
    }
    // The port is tested again after the version query and reopened if it is no longer open, since
    // the writes below need it.
    if (!target->IsOpen() && !target->Open(e->index)) {
        ShowTimedMessage(kTargetOpenFailed);
        return;
    }
    // From here on the model describes the target, not the source: the family decides below
    // whether data-edit settings are written.
    m_source->firmware = ParseFirmwareVersion(text);
    m_source->family = FamilyFromFirmwareText(text);
    target->family = m_source->family;
    target->firmwareNumber = m_source->firmware;
    int dataEdit = kWriteOk;
    if (m_source->family == kFamilyStandard) {
        int r = dataEdit = WriteDataEditSettings(*m_source, target);
        if (target->GetInterfaceType() == kIfPs2Keyboard) AppWait(1000);
        // Failure or excess length ends the clone before the other settings are written. A refusal
        // does not: the remaining settings are still written, and dataEdit keeps the refusal for
        // the final message.
        if (r == kWriteFailed || r == kWriteTooLong) {
            target->Close();
            ShowTimedMessage(r == kWriteTooLong
                                 ? "The command is too long, maybe there are too many fields in the formulas, please check it!"
                                 : "Could not Clone to Target MSR device!");
            return;
        }
    }
    m_source->omitHidFormat = 1;
    // A failure here keeps its own message; only a success can be turned into a refusal by the
    // earlier data-edit result.
    int result = WriteSettings(*m_source, target);
    target->Close();
    // A refused data-edit write is not made good by the settings write after it.
    if (result == kWriteOk && dataEdit == kWriteRefused) result = kWriteRefused;
    if (result == kWriteOk) ShowTimedMessage("Clone to Target MSR device successfully!");
    else if (result == kWriteRefused) ShowTimedMessage(kWriteRefusedText);
    else ShowTimedMessage("Could not Clone to Target MSR device!");
}

// A new source interface or connection makes the earlier read void, so it must be read again
// before cloning. Changing the target interface leaves the read in force.
bool CQuickCloneDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (code == CBN_SELCHANGE) {
        if (id == IDC_SOURCE_INTERFACE) {
            FillConnections(IDC_SOURCE_CONNECTION, ChosenInterface(IDC_SOURCE_INTERFACE));
            m_readDone = false;
            return true;
        }
        if (id == IDC_TARGET_INTERFACE) {
            FillConnections(IDC_TARGET_CONNECTION, ChosenInterface(IDC_TARGET_INTERFACE));
            return true;
        }
        if (id == IDC_SOURCE_CONNECTION) {
            m_readDone = false;
            return true;
        }
    }
    if (code == BN_CLICKED) {
        if (id == IDC_READ) { OnRead(); return true; }
        if (id == IDC_CLONE) { OnClone(); return true; }
    }
    return CSettingsPage::OnCommand(id, code, control);
}

LRESULT CQuickCloneDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DEVICE_CHANGED) {
        // GetMessageTime gives the time at which the message was posted, in milliseconds, so a
        // delay in handling does not distort the half-second test.
        OnDeviceChange(static_cast<DWORD>(GetMessageTime()));
        return 0;
    }
    return CSettingsPage::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
