/*
 * Carries the serial line settings between the shared model and the page. The radio groups are
 * declared once in the constructor and left to the base class, while the two character numbers are
 * read, checked and stored here. The m_showing flag parts the page's own text changes from the
 * user's.
 */
#include "Rs232Page.h"

#include "AppUi.h"

#include <cstdio>

namespace stripetuner {

bool ValidateByteNumber(HWND owner, const std::wstring& text, int low, int high, int& value) {
    if (ParseWholeNumber(text, low, high, value)) return true;
    char message[96];
    snprintf(message, sizeof message, "Please enter an integer between %d and %d.", low, high);
    AppMessageBox(owner, message, ProgramTitle(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

CRs232Page::CRs232Page(ReaderContext* ctx) : CSettingsPage(IDD_RS232_PAGE, ctx, "RS232", 0x4003) {
    AddRadioGroup(kBaudRate, {1070, 1071, 1072, 1073, 1123}, '3');
    AddRadioGroup(kParity, {1053, 1047, 1045, 1049, 1051}, '0');
    AddRadioGroup(kDataBit, {1057, 1055}, '0');
    AddRadioGroup(kHandShake, {1059, 1061}, '0');
    AddRadioGroup(kStopBit, {1063, 1065}, '0');
}

void CRs232Page::Refresh() {
    ShowDeclared();
    m_showing = true;
    SetItemText(IDC_XON, std::to_wstring(Config().Get(kXOnChar)));
    SetItemText(IDC_XOFF, std::to_wstring(Config().Get(kXOffChar)));
    m_showing = false;
    int type = Config().interfaceType;
    // The controls are enabled only for an RS232 or unknown interface; the comparison reaches the
    // callback as its LPARAM, 1 or 0.
    EnumChildWindows(Handle(), EnableAllChildren, type == kIfRs232 || type == kIfUnknown);
}

void CRs232Page::OnNumberChanged(int id) {
    if (m_showing) return;
    int value;
    if (!ValidateByteNumber(Handle(), ItemText(id), 0, 255, value)) {
        // A rejected number is replaced in both edit and model: 300 typed for X-On shows the
        // message, then 17 is set.
        value = id == IDC_XON ? 17 : 19;
        m_showing = true;
        SetItemText(id, std::to_wstring(value));
        m_showing = false;
    }
    Config().Set(id == IDC_XON ? kXOnChar : kXOffChar, static_cast<uint8_t>(value));
}

bool CRs232Page::OnCommand(UINT id, UINT code, HWND control) {
    if (code == EN_CHANGE && (id == IDC_XON || id == IDC_XOFF)) {
        OnNumberChanged(id);
        return true;
    }
    return CSettingsPage::OnCommand(id, code, control);
}

void CRs232Page::OnDefaultPage() {
    ResetRs232Defaults(Config());
    Refresh();
}

}  // namespace stripetuner
