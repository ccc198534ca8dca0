/*
 * Lets the user pick a reader connection and has the main menu dialog connect to it. The
 * connections are listed once when the dialog opens, and a radio button chooses which list fills
 * the combo box. OnOK puts the chosen interface and index into the shared context before it calls
 * Reconnect, and on failure may try once more with an interface picked by model number. The main
 * window hears of the end through WM_INTERFACE_DONE.
 */
#include "SelectInterfaceDlg.h"

#include "AppUi.h"
#include "MainMenuDlg.h"
#include "ModelNumberDlg.h"
#include "ReaderAccess.h"
#include "resource.h"
#include "stripetuner/ReaderUi.h"
#include "stripetuner/SerialLinkSettings.h"
#include "winkit/ComboBox.h"
#include "winkit/Module.h"

namespace stripetuner {

CSelectInterfaceDlg::CSelectInterfaceDlg(CMainMenuDlg* main) : CBackgroundDlg(IDD_SELECT_INTERFACE), m_main(main) {}

// The combo box items point at entries of these lists, so the lists are kept until the dialog
// itself goes.
CSelectInterfaceDlg::~CSelectInterfaceDlg() {
    FreeReaderList(m_keyboard);
    FreeReaderList(m_rs232);
    FreeReaderList(m_usb);
}

BOOL CSelectInterfaceDlg::OnInitDialog() {
    ListReaders(kIfPs2Keyboard, m_keyboard);
    ListReaders(kIfRs232, m_rs232);
    // Three kinds of USB connection share one list, so the entry's own interfaceType, not the
    // radio button, tells OnOK which kind was chosen.
    ListReaders(kIfUsbHidKb, m_usb);
    ListReaders(kIfUsbRs232, m_usb);
    ListReaders(kIfUsbHid, m_usb);
    return TRUE;
}

void CSelectInterfaceDlg::FillCombo(int radio) {
    m_radio = radio;
    const int radios[] = {IDC_RADIO_KEYBOARD, IDC_RADIO_RS232, IDC_RADIO_USB};
    CheckRadioOf(radios, 3, radio);
    winkit::ComboBox combo(Item(IDC_CONNECTIONS));
    combo.ResetContent();
    const ReaderList& list = radio == 0 ? m_keyboard : radio == 1 ? m_rs232 : m_usb;
    for (ReaderListEntry* e : list) {
        int i = combo.AddString(e->name);
        combo.SetItemData(i, reinterpret_cast<LPARAM>(e));
    }
    // On an empty list this selects nothing, and OnOK then finds a negative index and asks for a
    // choice.
    combo.SetCurSel(0);
}

bool CSelectInterfaceDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED) {
        if (id == IDC_RADIO_KEYBOARD) { FillCombo(0); return true; }
        if (id == IDC_RADIO_RS232) { FillCombo(1); return true; }
        if (id == IDC_RADIO_USB) { FillCombo(2); return true; }
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

void CSelectInterfaceDlg::OnOK() {
    // Each attempt starts from 9600 baud, 8 data bits, no parity and one stop bit, the settings a
    // factory default leaves the reader on.
    SetLinkSettings(9600, 8, 0, 0);
    winkit::ComboBox combo(Item(IDC_CONNECTIONS));
    int sel = combo.GetCurSel();
    if (sel < 0) {
        ShowTimedMessage(m_radio == 2 ? "No Reader with USB interface has been found, Please Select Right Interface!"
                                      : "Please select an interface!");
        return;
    }
    const ReaderListEntry* e = reinterpret_cast<const ReaderListEntry*>(combo.GetItemData(sel));
    ReaderContext& ctx = m_main->Context();
    // Reconnect takes no arguments, so the choice has to be in the context before the call.
    ctx.interfaceType = e->interfaceType;
    ctx.deviceIndex = e->index;
    if (m_main->Reconnect()) {
        SendMessageW(ctx.mainWindow, WM_INTERFACE_DONE, 0, 0);
        return;
    }
    // When this returns true the handler ends here, without asking for a model number.
    if (m_main->ReportUnreadReader()) return;
    CModelNumberDlg model;
    if (model.DoModal(Handle()) != IDOK) return;
    ReaderList list;
    ListReaders(model.InterfaceType(), list);
    if (!list.empty()) {
        // Only the first connection found for the model's interface is tried. Its type and index
        // are copied out before the list is freed.
        ctx.interfaceType = list[0]->interfaceType;
        ctx.deviceIndex = list[0]->index;
        FreeReaderList(list);
        SetLinkSettings(9600, 8, 0, 0);
        if (m_main->Reconnect()) SendMessageW(ctx.mainWindow, WM_INTERFACE_DONE, 0, 0);
        else ShowTimedMessage("Could not open Cardglyd device, please check it!");
    }
    FreeReaderList(list);
}

void CSelectInterfaceDlg::OnCancel() {
    // Cancelling sends the same message as a successful connection, so the message alone does not
    // mean that a reader is open. Being posted, it is handled after the dialog is hidden.
    PostMessageW(m_main->Context().mainWindow, WM_INTERFACE_DONE, 0, 0);
    Show(SW_HIDE);
}

bool CSelectInterfaceDlg::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT r = ClientRect();
    int w = r.right, h = r.bottom;
    SetBkMode(dc, TRANSPARENT);
    winkit::Font impact(CreateFontW(36, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Impact"));
    HGDIOBJ old = SelectObject(dc, impact.Get());
    TextOutW(dc, 10, 5, L"FIRST", 5);
    winkit::Font arial(CreateFontW(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"));
    SelectObject(dc, arial.Get());
    const wchar_t* lines[] = {L",Establish communication", L"between the reader", L"and the host."};
    for (int i = 0; i < 3; ++i) {
        RECT line = {0, 5 + i * 17, w - 10, 22 + i * 17};
        DrawTextW(dc, lines[i], -1, &line, DT_RIGHT | DT_SINGLELINE);
    }
    const wchar_t* steps[] = {L"-How is the reader connected to the host?", L"-Plug the reader to the host",
                              L"-Specify the comport"};
    // Heights are percentages of the client area: in a window 400 pixels high the steps start at
    // 88, 260 and 288.
    const int at[] = {22, 65, 72};
    for (int i = 0; i < 3; ++i)
        TextOutW(dc, w / 7, h * at[i] / 100, steps[i], static_cast<int>(wcslen(steps[i])));
    // The original font goes back before the created ones are destroyed, as GDI does not properly
    // delete a font still selected into a device context.
    SelectObject(dc, old);
    const int radios[] = {IDC_RADIO_KEYBOARD, IDC_RADIO_RS232, IDC_RADIO_USB};
    const int pictures[] = {IDB_CONNECTOR_PS2, IDB_CONNECTOR_RS232, IDB_CONNECTOR_USB};
    for (int i = 0; i < 3; ++i) {
        HBITMAP bmp = static_cast<HBITMAP>(LoadImageW(winkit::ResourceModule(), MAKEINTRESOURCEW(pictures[i]),
                                                      IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        if (!bmp) continue;
        BITMAP info;
        GetObject(bmp, sizeof info, &info);
        RECT rr;
        GetWindowRect(Item(radios[i]), &rr);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rr), 2);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ o = SelectObject(mem, bmp);
        // The picture is centred over its radio button and ends 4 pixels above it: for a button
        // from x 100 to 200 and a bitmap 60 wide, x is (300 - 60) / 2 = 120.
        BitBlt(dc, (rr.left + rr.right - info.bmWidth) / 2, rr.top - info.bmHeight - 4, info.bmWidth, info.bmHeight,
               mem, 0, 0, SRCCOPY);
        SelectObject(mem, o);
        DeleteDC(mem);
        DeleteObject(bmp);
    }
    EndPaint(Handle(), &ps);
    return true;
}

}  // namespace stripetuner
