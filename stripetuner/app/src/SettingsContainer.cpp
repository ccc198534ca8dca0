#include "SettingsContainer.h"

#include "AdvancedSettingsDlg.h"
#include "AppUi.h"
#include "BasicSettingsDlg.h"
#include "SettingsPage.h"
#include "stripetuner/FirmwareInfo.h"
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialLinkSettings.h"
#include "stripetuner/SettingsFile.h"

#include <cstring>

namespace stripetuner {

namespace {

const char kOpenFailed[] = "Could not open the device! Please make sure the device is connected.";
const char kInterfaceSwitched[] = "The interface is switched, please wait some second to re-open it.";
const char kResetAnotherReader[] =
    "The reader was reset to its factory settings, but then another reader answered on this connection: the "
    "last step of the reset was not sent to it. Its settings have not been read: please open the settings again "
    "to read them.";
const char kUnansweredReadBack[] =
    "The reader did not answer after the settings were sent, so it is not known whether it took them. Its "
    "settings have been read back: the pages show what it holds now.";
const char kResetNotReadBack[] =
    "The reader was reset to its factory settings, but its settings could not be read back. The settings pages "
    "close: open them again to read the reader.";
const char kResetUnanswered[] =
    "The reader did not answer the factory default command, so it is not known whether it was reset. The "
    "settings pages close: open them again to read the reader.";
const char kUnansweredNotReadBack[] =
    "The reader did not answer after the settings were sent, so it is not known whether it took them, and its "
    "settings could not be read back. The settings pages close: open them again to read the reader.";

// Whether the settings packet moves the USB HID reader behind the port to its other interface:
// its HID format was chosen here (on a page or by a loaded file), the packet carries it, and it
// names the interface the reader is not on. Only then is the switch said and the reader
// reopened; a reader on a serial or the keyboard port keeps its interface whatever it holds.
bool PacketSwitchesInterface(const ReaderConfig& c, ReaderPort* port) {
    int type = port->GetInterfaceType();
    return IsHidFormatChanged(c) && c.omitHidFormat != 1 && (type == kIfUsbHid || type == kIfUsbHidKb) &&
           type != InterfaceTypeForHidFormat(c.Get(kHidFormat));
}

}  // namespace

CSettingsContainer::CSettingsContainer(UINT templateId, ReaderContext* ctx, int tabId, int defaultAllId,
                                       UINT closeMessage)
    : CBackgroundDlg(templateId), m_ctx(ctx), m_tabId(tabId), m_defaultAllId(defaultAllId),
      m_closeMessage(closeMessage) {}

CSettingsContainer::~CSettingsContainer() {
    for (CSettingsPage* p : m_pages) delete p;
}

CSettingsPage* CSettingsContainer::PageByTag(const char* tag) const {
    for (CSettingsPage* p : m_pages)
        if (p->Tag() == tag) return p;
    return nullptr;
}

void CSettingsContainer::AddPage(const wchar_t* tabText, CSettingsPage* page) {
    m_tab.InsertItem(static_cast<int>(m_pages.size()), tabText);
    m_pages.push_back(page);
    page->Create(this);
}

BOOL CSettingsContainer::OnInitDialog() {
    m_tab.Subclass(Item(m_tabId));
    m_tab.Send(TCM_SETMINTABWIDTH, 0, 105);
    CreatePages();
    RECT tab;
    GetWindowRect(m_tab.Handle(), &tab);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&tab), 2);
    RECT first = {0, 0, 0, 0};
    m_tab.Send(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    m_pageOrigin = {tab.left + 5, tab.top + (first.bottom - first.top) + 10};
    if (!m_pages.empty()) {
        m_current = 0;
        m_tab.Send(TCM_SETCURSEL, 0);
        AppWait(100);
        SelectPage(0);
    }
    return TRUE;
}

void CSettingsContainer::SelectPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
    if (m_current >= 0 && m_current < static_cast<int>(m_pages.size()) && m_current != index)
        m_pages[m_current]->Show(SW_HIDE);
    m_current = index;
    SetWindowPos(m_pages[index]->Handle(), HWND_TOP, m_pageOrigin.x, m_pageOrigin.y, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
    OnPageChanged();
}

bool CSettingsContainer::OnNotify(NMHDR* header, LRESULT* result) {
    if (static_cast<int>(header->idFrom) == m_tabId && header->code == TCN_SELCHANGE) {
        SelectPage(m_tab.GetCurSel());
        *result = 0;
        return true;
    }
    return CBackgroundDlg::OnNotify(header, result);
}

void CSettingsContainer::RefreshOther() {
    if (IsAdvanced()) {
        if (m_ctx->basic) m_ctx->basic->RefreshPages();
    } else {
        if (m_ctx->advanced) m_ctx->advanced->RefreshPages();
    }
}

void CSettingsContainer::CloseContainer() {
    Show(SW_HIDE);
    PostMessageW(m_ctx->mainWindow, m_closeMessage, 0, 0);
}

void CSettingsContainer::OnOK() { CloseContainer(); }

void CSettingsContainer::CloseSettingsDialogs(const std::string& why) {
    // Both go from the screen before the message says why; they are destroyed only after it,
    // as this handler still runs in one of them.
    CSettingsContainer* other = IsAdvanced() ? static_cast<CSettingsContainer*>(m_ctx->basic)
                                             : static_cast<CSettingsContainer*>(m_ctx->advanced);
    Show(SW_HIDE);
    if (other) other->Show(SW_HIDE);
    ShowTimedMessage(why);
    CloseContainer();
    if (other) PostMessageW(m_ctx->mainWindow, IsAdvanced() ? WM_BASIC_CLOSED : WM_ADVANCED_CLOSED, 0, 0);
}

bool CSettingsContainer::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED) {
        if (id == IDC_SEND) { OnSendToMsr(); return true; }
        if (id == IDC_SAVE) { OnSaveToFile(); return true; }
        if (id == IDC_LOAD) { OnLoadFromFile(); return true; }
        if (static_cast<int>(id) == m_defaultAllId) { OnDefaultAll(); return true; }
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

void CSettingsContainer::OnSendToMsr() {
    WaitCursor wait;
    ReaderPort* port = m_ctx->port;
    ReaderConfig& c = m_ctx->config;
    if (port && port->GetInterfaceType() == kIfUsbHidKb && port->family == kFamilyStandard) {
        port->Open(m_ctx->deviceIndex);
        AppWait(500);
        std::string text;
        bool known = port->GetFirmwareVersion(text);
        port->Close();
        if (!IsAdvanced()) AppWait(500);
        // Without a version text the reader's age is unknown: its format stays as stored.
        if (known && ParseFirmwareVersion(text) < kAllHidFormatsFirmware) c.Set(kHidFormat, '0');
    }
    int result = kWriteFailed;
    bool flagRaised = false;
    bool opened = false;
    if (port && port->Open(m_ctx->deviceIndex)) {
        if (RefuseAnotherReader(kAnotherReaderText)) return;
        opened = true;
        flagRaised = PacketSwitchesInterface(c, port);
        c.family = port->family;
        c.firmware = port->firmwareNumber;
        if (port->family == kFamilyStandard) {
            result = WriteDataEditSettings(c, port);
            if (port->GetInterfaceType() == kIfPs2Keyboard) AppWait(1000);
            if (result != kWriteFailed && result != kWriteTooLong) {
                int dataEdit = result;
                result = WriteSettings(c, port);
                // A refused data-edit write is not made good by the settings write after it.
                if (result == kWriteOk && dataEdit == kWriteRefused) result = kWriteRefused;
            }
        } else {
            result = WriteSettings(c, port);
        }
    }
    if (opened && result == kWriteFailed) {
        // The port opened and a packet went out, but no whole answer came back.
        OnSendUnanswered(flagRaised);
        return;
    }
    if (result == kWriteFailed) {
        ShowTimedMessage(kOpenFailed);
    } else if (result == kWriteTooLong) {
        ShowTimedMessage("The command is too long, maybe there are too many fields in the formulas, please check it!");
    } else if (result == kWriteRefused) {
        // The reader did not take the whole packet: this is no success, though it may have
        // taken the interface change and must then be reopened all the same.
        std::string text = kWriteRefusedText;
        if (flagRaised) text = text + "\n" + kInterfaceSwitched;
        ShowTimedMessage(text);
    } else {
        std::string text = "The configuration settings have been written to Cardglyd device successfully!\n";
        if (flagRaised) text += kInterfaceSwitched;
        ShowTimedMessage(text);
    }
    if (result == kWriteOk && c.Get(kSecurityLevel) == '2' && c.Get(kEncryption) > '0' &&
        ReadAllSettings(c, port)) {
        RefreshPages();
        RefreshOther();
    }
    if (port) port->Close();
    unsigned waitTime = port && port->family == kFamilySecure ? 8000 : 5000;
    if (flagRaised) {
        CloseContainer();
        AppWait(waitTime);
        PostMessageW(m_ctx->mainWindow, WM_RECONNECT, 0, 0);
    } else if (port && port->GetInterfaceType() == kIfUsbHidKb && c.Get(kPollingInterval) != c.lastPollingInterval) {
        if (port->family == kFamilySecure) {
            CloseContainer();
            AppWait(waitTime);
            PostMessageW(m_ctx->mainWindow, WM_RECONNECT, 0, 0);
        } else {
            c.lastPollingInterval = c.Get(kPollingInterval);
            AppModalNotice(m_ctx->mainWindow, "Please wait...");
        }
    }
    if (result == kWriteFailed) {
        CloseContainer();
        PostMessageW(m_ctx->mainWindow, WM_SHOW_INTERFACE, 0, 0);
    }
}

bool CSettingsContainer::RefuseAnotherReader(const std::string& why) {
    if (!AnotherReaderOnPort(*m_ctx)) return false;
    m_ctx->port->Close();
    m_ctx->modelRead = false;
    CloseSettingsDialogs(why);
    return true;
}

void CSettingsContainer::OnSendUnanswered(bool interfaceSwitch) {
    // The reader may hold all of the packet, part of it or none: what it holds is read back and
    // shown. When that read fails too, the settings dialogs go, so that no page shows, and no
    // Send puts back, values the reader may not hold; they open again on a new read.
    ReaderPort* port = m_ctx->port;
    bool another = false;
    bool read = ReadBackConnectedReader(*m_ctx, another);
    port->Close();
    if (read && !another) {
        RefreshEveryOpenPage();
        ShowTimedMessage(kUnansweredReadBack);
        return;
    }
    m_ctx->modelRead = false;
    CloseSettingsDialogs(another ? kAnotherReaderText : kUnansweredNotReadBack);
    if (interfaceSwitch && !another) {
        // The reader may have gone to its other interface: it is looked for anew there.
        AppWait(port->family == kFamilySecure ? 8000 : 5000);
        PostMessageW(m_ctx->mainWindow, WM_RECONNECT, 0, 0);
    }
}

void CSettingsContainer::OnSaveToFile() {
    std::wstring path;
    if (!AppChooseFile(path, false)) return;
    ReaderConfig& c = m_ctx->config;
    if (m_ctx->port) {
        c.family = m_ctx->port->family;
        c.firmware = m_ctx->port->firmwareNumber;
    }
    SaveFailure why = SaveFailure::kNone;
    bool ok = c.family == kFamilyStandard ? SaveFullSettingsFile(c, path, &why) : SaveBasicSettingsFile(c, path, &why);
    if (ok)
        ShowTimedMessage("Save configuration file successfully.");
    else if (why == SaveFailure::kReadOnly)
        ShowTimedMessage("Failed to save configuration file.\nThe file is read-only.");
    else
        ShowTimedMessage("Failed to save configuration file.");
}

void CSettingsContainer::OnLoadFromFile() {
    std::wstring path;
    if (!AppChooseFile(path, true)) return;
    ReaderConfig& c = m_ctx->config;
    if (!LoadSettingsFile(c, path)) {
        ShowTimedMessage("Failed to load configuration from file.");
        return;
    }
    ReaderPort* port = m_ctx->port;
    if (port) {
        // The connection's kind is known without the reader: a file loads with the reader
        // away (an unplugged serial reader would hold the program in a scan).
        // Both dialogs send the HID format: a file that names the other interface of a USB HID
        // reader switches it on the next send, from either dialog; a reader on a serial or the
        // keyboard port keeps its interface whatever the file holds.
        int type = port->GetInterfaceType();
        if ((type == kIfUsbHid || type == kIfUsbHidKb) && type != InterfaceTypeForHidFormat(c.Get(kHidFormat)))
            c.hidFormatChanged = 1;
    }
    // The model changed under both dialogs: the other one's pages show it too, whichever
    // dialog loaded the file.
    RefreshPages();
    RefreshOther();
    ShowTimedMessage("Load configuration from file successfully.");
}

void CSettingsContainer::OnDefaultAll() {
    WaitCursor wait;
    ReaderPort* port = m_ctx->port;
    ReaderConfig& c = m_ctx->config;
    if (!port || !port->Open(m_ctx->deviceIndex)) {
        ShowTimedMessage("Fail to open deivce!");
        return;
    }
    if (RefuseAnotherReader(kAnotherReaderText)) return;
    AppWait(700);
    const bool reset = SendCommand(port, kFuncFactoryDefault, nullptr, 0);
    bool sent = reset;
    if (sent) {
        // The default puts the reader on 9600 baud, 8 data bits, no parity and one stop bit at
        // once: a serial connection follows it there before it asks anything more.
        SetLinkSettings(9600, 8, 0, 0);
        AppWait(200);
        const int type = port->GetInterfaceType();
        if (type == kIfRs232 || type == kIfUsbRs232) {
            port->Close();
            sent = port->Open(m_ctx->deviceIndex);
            // The reader that was reset is the one that takes the rest of the reset, or none.
            if (sent && RefuseAnotherReader(kResetAnotherReader)) return;
        }
    }
    if (sent) {
        const uint8_t zero = 0x00;
        sent = SendCommand(port, kTrackSeparator, &zero, 1);
    }
    bool read = false;
    bool another = false;
    if (sent) {
        port->Close();
        if (!IsAdvanced()) ShowTimedMessage("Set default settings to Cardglyd device successfully!");
        if (port->GetInterfaceType() == kIfUsbHidKb && c.lastPollingInterval != 1) {
            // The reader is reset and its settings are not read here: the model counts as unread.
            m_ctx->modelRead = false;
            if (port->family == kFamilySecure) {
                CloseContainer();
                AppWait(8000);
                PostMessageW(m_ctx->mainWindow, WM_RECONNECT, 0, 0);
            } else {
                // The notice runs its own message loop: the close is posted after it, so that the
                // main dialog does not destroy this dialog while its handler still runs.
                c.lastPollingInterval = c.Get(kPollingInterval);
                AppModalNotice(m_ctx->mainWindow, "Please wait...");
                CloseContainer();
            }
            return;
        }
        AppWait(500);
        if (port->Open(m_ctx->deviceIndex)) {
            AppWait(500);
            // The model becomes the settings, version and family of the reader that answers now.
            read = ReadBackConnectedReader(*m_ctx, another);
        } else {
            ShowTimedMessage("Fail to open deivce to read setting again. Please try it again");
        }
    }
    port->Close();
    if (read && !another) {
        RefreshPages();
        RefreshOther();
        if (IsAdvanced()) ShowTimedMessage("Set default settings to Cardglyd device successfully!");
        return;
    }
    // The reader may hold its defaults, or another reader answers: no page keeps values it may
    // not hold, and the settings open again on a new read.
    m_ctx->modelRead = false;
    CloseSettingsDialogs(another ? kAnotherReaderText : reset ? kResetNotReadBack : kResetUnanswered);
}

}  // namespace stripetuner
