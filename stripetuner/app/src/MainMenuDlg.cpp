#include "MainMenuDlg.h"

#include "AdvancedSettingsDlg.h"
#include "AppRegistry.h"
#include "AppUi.h"
#include "BasicSettingsDlg.h"
#include "NoticeDlg.h"
#include "ReaderAccess.h"
#include "SelectInterfaceDlg.h"
#include "resource.h"
#include "stripetuner/ReaderFlows.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialLinkSettings.h"
#include "stripetuner/SettingsReport.h"
#include "winkit/Module.h"

#include <dbt.h>

namespace stripetuner {

namespace {

const wchar_t kGuideFile[] = L"HOW TO USE THIS UTILITY.txt";
const char kOpenFailed[] = "Could not open the device! Please make sure the device is connected.";
const char kReadFailed[] = "Read configuration information unsuccessfully.";
const UINT WM_RETIRE = WM_APP + 50;  // deletes sub-dialogs that ended inside their own handlers

const char kReplaceUnsentEdits[] =
    "The settings pages hold changes that have not been sent to the reader. Reading the reader's "
    "settings replaces them.\n\nRead the reader's settings now?";

const char kIntroduction[] =
    "Cardglyd readers come with default settings made at the factory. These settings are suitable for most "
    "applications and do not need to be changed. However, if you need to change something basic (like beep "
    "volume) or something more advanced (like a data editing routine), this utility will help you do it easily "
    "and quickly. Start by clicking on one of the tabs on the left side of this page.";

void DrawBitmap(HDC dc, int resourceId, int x, int y, int maxHeight) {
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!bmp) return;
    BITMAP info;
    GetObject(bmp, sizeof info, &info);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    int w = info.bmWidth, h = info.bmHeight;
    if (maxHeight > 0 && h > maxHeight) {
        w = w * maxHeight / h;
        h = maxHeight;
    }
    StretchBlt(dc, x, y, w, h, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

}  // namespace

CMainMenuDlg::CMainMenuDlg() : CBackgroundDlg(IDD_MAIN_MENU) {}

CMainMenuDlg::~CMainMenuDlg() {
    delete m_ctx.basic;
    delete m_ctx.advanced;
    delete m_select;
    delete m_notice;
    delete m_ctx.port;
}

BOOL CMainMenuDlg::OnInitDialog() {
    m_icon = LoadIconW(winkit::ResourceModule(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    m_ctx.mainWindow = Handle();
    m_ctx.interfaceType = ReadSettingInt(L"InterfaceType", 0);
    m_ctx.deviceIndex = ReadSettingInt(L"DeviceIndex", -1);
    SetText(L"Cardglyd configuration utility");
    SetBackgroundColor(0xFFFFFF);
    CenterOnParent();
    return TRUE;
}

void CMainMenuDlg::ShowNotice(const std::string& text) {
    DestroyNotice();
    m_notice = new CNoticeDlg(text, Handle());
    m_notice->ShowModeless(Handle());
}

void CMainMenuDlg::DestroyNotice() {
    delete m_notice;
    m_notice = nullptr;
}

void CMainMenuDlg::DestroyBasic() {
    delete m_ctx.basic;
    m_ctx.basic = nullptr;
}

void CMainMenuDlg::DestroyAdvanced() {
    delete m_ctx.advanced;
    m_ctx.advanced = nullptr;
}

void CMainMenuDlg::DestroyInterfaceDialog() {
    if (!m_select) return;
    m_select->Destroy();
    PostMessageW(Handle(), WM_RETIRE, 0, reinterpret_cast<LPARAM>(m_select));
    m_select = nullptr;
}

bool CMainMenuDlg::TakeReaderVersion() {
    bool another = false;
    if (!TakeConnectedVersion(m_ctx, another)) return false;
    // Another reader answers on the connection: the settings dialogs show the pages of the one
    // they were made for.
    if (another) {
        DestroyAdvanced();
        DestroyBasic();
    }
    return true;
}

bool CMainMenuDlg::ReadConnectedReader() {
    m_ctx.modelRead = false;
    if (!m_ctx.port->Open(m_ctx.deviceIndex)) {
        m_ctx.port->Close();
        ShowTimedMessage(kOpenFailed);
        return false;
    }
    bool another = false;
    bool ok = ReadBackConnectedReader(m_ctx, another);
    m_ctx.port->Close();
    if (another) {
        DestroyAdvanced();
        DestroyBasic();
    }
    if (!ok) {
        ShowTimedMessage(kReadFailed);
        return false;
    }
    RefreshOpenPages();
    return true;
}

bool CMainMenuDlg::Reconnect() {
    delete m_ctx.port;
    m_ctx.modelRead = false;
    m_ctx.port = NewReaderPort(m_ctx.interfaceType);
    OpeningInterfaceType() = m_ctx.interfaceType;
    if (!m_ctx.port || !m_ctx.port->Open(m_ctx.deviceIndex)) {
        m_ctx.deviceIndex = -1;
        m_ctx.interfaceType = 0;
        delete m_ctx.port;
        m_ctx.port = nullptr;
        return false;
    }
    bool result = ReadAllSettings(m_ctx.config, m_ctx.port);
    AppWait(400);
    if (!TakeReaderVersion()) {
        m_ctx.port->Close();
        return false;
    }
    AppWait(800);
    m_ctx.port->Close();
    DestroyAdvanced();
    DestroyBasic();
    m_ctx.modelRead = result;
    return result;
}

bool CMainMenuDlg::FindReader() {
    if (m_ctx.port) return true;
    if (m_ctx.interfaceType != 0 && m_ctx.deviceIndex != -1) {
        if (Reconnect()) return true;
        // The remembered reader answered but could not be read: it is there, and another one
        // is not looked for in its place.
        if (m_ctx.port) return false;
    }
    ReaderList list;
    ListReaders(kIfUsbHidKb, list);
    ListReaders(kIfUsbRs232, list);
    ListReaders(kIfUsbHid, list);
    bool found = false;
    if (list.size() == 1) {
        m_ctx.interfaceType = list[0]->interfaceType;
        m_ctx.deviceIndex = list[0]->index;
        found = Reconnect();
    }
    FreeReaderList(list);
    return found;
}

void CMainMenuDlg::BuildSettingsReport() {
    // The family comes from the port, which found it in the version text: the settings may have
    // been read before that text was (a first connection reads them first).
    double number = m_ctx.port ? m_ctx.port->firmwareNumber : 0.0;
    int family = m_ctx.port ? m_ctx.port->family : m_ctx.config.family;
    std::string text = BuildSettingsReportText(m_ctx.config, family, m_ctx.firmwareText, number);
    AppShowReport(text, Handle());
}

void CMainMenuDlg::OnSelectInterface() {
    // The focus goes to the dialog's Close first: taking it activates this window, which would
    // come in front of a notice shown before. The notice then takes the activation, and the
    // focus comes back to Close when it ends.
    if (m_ctx.advanced && m_ctx.advanced->IsVisible()) {
        SetFocus(m_ctx.advanced->Item(IDOK));
        ShowNotice("Please close \"Change Advanced Reader Setting\" Before Going Back to the Main Menu");
        return;
    }
    if (m_ctx.basic && m_ctx.basic->IsVisible()) {
        SetFocus(m_ctx.basic->Item(IDOK));
        ShowNotice("Please close \"Change Basic Reader Setting\" Before Going Back to the Main Menu");
        return;
    }
    if (!m_select) {
        m_select = new CSelectInterfaceDlg(this);
        if (!m_select->CreateModeless(Handle())) {
            delete m_select;
            m_select = nullptr;
            return;
        }
        m_select->SetBackgroundColor(kPanelColor);
    }
    m_noSubDialog = false;
    m_select->PlaceAt(Item(IDC_PANEL));
    InvalidateRect(Handle(), nullptr, TRUE);
}

void CMainMenuDlg::OnCheckSettings() {
    WaitCursor wait;
    if (m_select) {
        ShowNotice("Please close current window before selecting \"CHECK CURRENT READER SETTINGS\"");
        return;
    }
    // The read replaces what the pages hold: edits not sent yet are lost only on the user's Yes.
    // A model no longer of the reader connected has none that could still be sent.
    if (m_ctx.modelRead && HasUnsentEdits(m_ctx.config) &&
        AppMessageBox(Handle(), kReplaceUnsentEdits, ProgramTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_ctx.port) {
        if (ReadConnectedReader()) BuildSettingsReport();
        return;
    }
    if (!FindReader()) {
        if (!ReportUnreadReader()) OnSelectInterface();
        return;
    }
    // FindReader read the settings; the version is asked once more on a fresh connection.
    delete m_ctx.port;
    m_ctx.port = NewReaderPort(m_ctx.interfaceType);
    if (!m_ctx.port) return;
    bool ok = m_ctx.port->Open(m_ctx.deviceIndex);
    if (!ok) {
        ShowTimedMessage(kOpenFailed);
    } else {
        if (m_ctx.port->GetInterfaceType() == kIfPs2Keyboard) AppWait(800);
        TakeReaderVersion();
    }
    m_ctx.port->Close();
    if (ok) BuildSettingsReport();
}

void CMainMenuDlg::OnChangeSettings(bool advanced) {
    WaitCursor wait;
    if (m_select) {
        ShowNotice(advanced ? "Please close current window before selecting \"CHANGE ADVANCED READER SETTINGS\""
                            : "Please close current window before selecting \"CHANGE BASIC READER SETTINGS\"");
        return;
    }
    if (!m_ctx.port) {
        if (!FindReader()) {
            ReportUnreadReader();
            return;
        }
        if (m_ctx.port && m_ctx.port->GetInterfaceType() == kIfPs2Keyboard) {
            AppWait(700);
            if (!Reconnect()) return;
        }
    } else if (!m_ctx.modelRead && !ReadConnectedReader()) {
        // The model was not read whole from this reader (a failed read, or a command the reader
        // took without its settings read back): the dialog opens only on what the reader holds.
        return;
    }
    CSettingsContainer* dlg;
    if (advanced) {
        DestroyAdvanced();
        m_ctx.advanced = new CAdvancedSettingsDlg(&m_ctx);
        dlg = m_ctx.advanced;
    } else {
        DestroyBasic();
        m_ctx.basic = new CBasicSettingsDlg(&m_ctx);
        dlg = m_ctx.basic;
    }
    if (!dlg->CreateModeless(Handle())) {
        if (advanced) DestroyAdvanced();
        else DestroyBasic();
        return;
    }
    CSettingsContainer* other = advanced ? static_cast<CSettingsContainer*>(m_ctx.basic)
                                         : static_cast<CSettingsContainer*>(m_ctx.advanced);
    if (other) other->Show(SW_HIDE);
    dlg->RefreshPages();
    AppWait(100);
    m_noSubDialog = false;
    dlg->PlaceAt(Item(IDC_PANEL));
    InvalidateRect(Handle(), nullptr, TRUE);
}

void CMainMenuDlg::OnExit() {
    DestroyNotice();
    PostQuitMessage(0);
    DestroyBasic();
    DestroyAdvanced();
}

void CMainMenuDlg::OnCancel() {
    // Escape anywhere in the window comes here: the sub-dialogs and their pages are controls of
    // this dialog. It cancels the interface selection, the one sub-dialog with a cancel; the
    // settings dialogs have none (their pages keep their edits), and it never ends the program.
    if (m_select && m_select->IsVisible()) m_select->Cancel();
}

bool CMainMenuDlg::ReportUnreadReader() {
    // Reconnect keeps the connection of a reader it opened but could not read: that reader is
    // there, and asking for another interface would not help.
    if (!m_ctx.port) return false;
    ShowTimedMessage(kReadFailed);
    return true;
}

void CMainMenuDlg::RefreshOpenPages() {
    if (m_ctx.basic) m_ctx.basic->RefreshPages();
    if (m_ctx.advanced) m_ctx.advanced->RefreshPages();
}

bool CMainMenuDlg::OnReconnectMessage() {
    if (m_select) {
        ShowNotice("Please close current window before selecting \"CHECK CURRENT READER SETTINGS\"");
        return false;
    }
    delete m_ctx.port;
    m_ctx.port = nullptr;
    InvalidateRect(Handle(), nullptr, TRUE);
    UpdateWindow(Handle());
    if (!FindReader()) {
        OnSelectInterface();
        return false;
    }
    delete m_ctx.port;
    m_ctx.port = NewReaderPort(m_ctx.interfaceType);
    if (!m_ctx.port) return false;
    if (!m_ctx.port->Open(m_ctx.deviceIndex)) {
        m_ctx.port->Close();
        return false;
    }
    if (m_ctx.port->GetInterfaceType() == kIfPs2Keyboard) AppWait(800);
    TakeReaderVersion();
    m_ctx.port->Close();
    return true;
}

bool CMainMenuDlg::OnCommand(UINT id, UINT code, HWND control) {
    // Enter in a sub-dialog comes here (the dialog manager hands the keys of the pages to this
    // dialog) with the default button it found. It presses the focused push button; else the
    // default button of the sub-dialog whose own control has the focus (CONTINUE on the
    // interface selection). In a settings page, on an edit or a radio, it presses nothing: the
    // settings dialog's default button is its Close. The click goes to the button's own dialog.
    if (code == BN_CLICKED && control && GetParent(control) != Handle() && IsChild(Handle(), control)) {
        HWND focus = GetFocus();
        HWND pressed = nullptr;
        if (focus && IsChild(Handle(), focus) &&
            (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            pressed = focus;
        else if (focus && GetParent(focus) == GetParent(control))
            pressed = control;
        if (pressed && IsWindowVisible(pressed) && IsWindowEnabled(pressed))
            SendMessageW(GetParent(pressed), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(pressed), BN_CLICKED),
                         reinterpret_cast<LPARAM>(pressed));
        return true;
    }
    if (code != BN_CLICKED) return CBackgroundDlg::OnCommand(id, code, control);
    switch (id) {
    case IDC_SELECT_INTERFACE: OnSelectInterface(); return true;
    case IDC_HOW_TO_USE: AppOpenDocument(kGuideFile); return true;
    case IDC_CHECK_SETTINGS: OnCheckSettings(); return true;
    case IDC_CHANGE_BASIC: OnChangeSettings(false); return true;
    case IDC_CHANGE_ADVANCED: OnChangeSettings(true); return true;
    case IDC_HELP_BUTTON: AppOpenHelp(Handle(), 0x4000); return true;
    case IDC_EXIT: OnExit(); return true;
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

LRESULT CMainMenuDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INTERFACE_DONE:
        DestroyInterfaceDialog();
        DestroyNotice();
        return 0;
    case WM_BASIC_CLOSED:
        DestroyBasic();
        SetFocus(Item(IDC_EXIT));
        DestroyNotice();
        return 0;
    case WM_ADVANCED_CLOSED:
        DestroyAdvanced();
        SetFocus(Item(IDC_EXIT));
        DestroyNotice();
        return 0;
    case WM_NOTICE_DONE:
        DestroyNotice();
        return 0;
    case WM_RECONNECT:
        return OnReconnectMessage() ? TRUE : FALSE;
    case WM_SHOW_INTERFACE:
        OnSelectInterface();
        return 0;
    case WM_RETIRE:
        delete reinterpret_cast<CSelectInterfaceDlg*>(lp);
        return 0;
    case WM_DEVICECHANGE:
        if (m_ctx.advanced && m_ctx.advanced->QuickClonePage())
            PostMessageW(m_ctx.advanced->QuickClonePage(), WM_DEVICE_CHANGED, wp, lp);
        return TRUE;
    case WM_LBUTTONDOWN:
        ReleaseCapture();
        SendMessageW(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    return CBackgroundDlg::WindowProc(msg, wp, lp);
}

void CMainMenuDlg::OnDestroy() {
    delete m_ctx.port;
    m_ctx.port = nullptr;
    DestroyBasic();
    DestroyAdvanced();
    if (m_select) {
        delete m_select;
        m_select = nullptr;
    }
    DestroyNotice();
    WriteSettingInt(L"InterfaceType", m_ctx.interfaceType);
    WriteSettingInt(L"DeviceIndex", m_ctx.deviceIndex);
}

bool CMainMenuDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT client = ClientRect();
    if (IsIconic(Handle())) {
        int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc, x, y, m_icon);
    } else {
        PaintPanel(dc, client);
    }
    EndPaint(Handle(), &ps);
    return true;
}

void CMainMenuDlg::PaintPanel(HDC dc, const RECT& client) {
    int w = client.right - client.left, h = client.bottom - client.top;
    winkit::Brush white(CreateSolidBrush(0xFFFFFF));
    FillRect(dc, &client, white.Get());
    winkit::Brush panel(CreateSolidBrush(kPanelColor));
    winkit::Pen black(CreatePen(PS_SOLID, 1, 0x000000));
    HGDIOBJ oldBrush = SelectObject(dc, panel.Get());
    HGDIOBJ oldPen = SelectObject(dc, black.Get());
    Rectangle(dc, w / 10, h / 6, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);

    int logoX = w / 10, logoY = h / 50;
    DrawBitmap(dc, IDB_LOGO, logoX, logoY, 0);
    BITMAP logo = {};
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (bmp) {
        GetObject(bmp, sizeof logo, &logo);
        DeleteObject(bmp);
    }
    int lineY = logoY + logo.bmHeight + 2;
    winkit::Pen green(CreatePen(PS_SOLID, 2, 0x8CB956));
    oldPen = SelectObject(dc, green.Get());
    MoveToEx(dc, logoX, lineY, nullptr);
    LineTo(dc, client.right - 10, lineY);
    SelectObject(dc, oldPen);

    SetBkMode(dc, TRANSPARENT);
    winkit::Font titleFont(CreateFontW(25, 10, 0, 0, FW_HEAVY, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Times New Roman"));
    HGDIOBJ oldFont = SelectObject(dc, titleFont.Get());
    std::wstring title = L"Cardglyd Configuration Utility  (KORVA)";
    TextOutW(dc, logoX + logo.bmWidth + 10, logoY + logo.bmHeight / 2 - 12, title.c_str(),
             static_cast<int>(title.size()));
    SelectObject(dc, oldFont);

    DrawBitmap(dc, IDB_READER, w * 3 / 10, h * 22 / 100, h * 6 / 10);

    if (m_noSubDialog) {
        winkit::Font introFont(CreateFontW(16, 6, 0, 0, FW_HEAVY, TRUE, FALSE, FALSE, DEFAULT_CHARSET,
                                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                           L"Arial"));
        oldFont = SelectObject(dc, introFont.Get());
        RECT text = {w / 10 + 10, h * 83 / 100, client.right - 20, client.bottom};
        std::wstring intro = Wide(kIntroduction);
        DrawTextW(dc, intro.c_str(), -1, &text, DT_WORDBREAK | DT_LEFT);
        SelectObject(dc, oldFont);
    }
}

}  // namespace stripetuner
