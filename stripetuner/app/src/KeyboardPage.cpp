/*
 * Shows and stores the keyboard language, a two-way choice kept in one bit of kSendOutFormat, and
 * the polling interval. Refresh copies the configuration to the controls and OnCommand writes user
 * changes back at once. The m_showing flag links the two, keeping text set by the program from
 * being taken for typing.
 */
#include "KeyboardPage.h"

#include "Rs232Page.h"

namespace stripetuner {

CKeyboardPage::CKeyboardPage(ReaderContext* ctx) : CSettingsPage(IDD_KEYBOARD_PAGE, ctx, "Keyboard", 0x4007) {
    AddRadioGroup(kKeyboardLanguage, {1249, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259}, '0');
}

BOOL CKeyboardPage::OnInitDialog() {
    SendMessageW(Item(IDC_POLLING), EM_LIMITTEXT, 3, 0);
    return TRUE;
}

void CKeyboardPage::Refresh() {
    ShowDeclared();
    bool alt = (Config().Get(kSendOutFormat) & 0x08) != 0;
    SetChecked(1260, !alt);
    SetChecked(1261, alt);
    int type = Config().interfaceType;
    // Setting the text raises EN_CHANGE during the call. Without the flag, the "1" shown for
    // RS-232 and PS/2 would overwrite the stored interval.
    m_showing = true;
    if (type == kIfRs232 || type == kIfPs2Keyboard) SetItemText(IDC_POLLING, L"1");
    else SetItemText(IDC_POLLING, std::to_wstring(Config().Get(kPollingInterval)));
    m_showing = false;
    EnumChildWindows(Handle(), EnableAllChildren, type == kIfPs2Keyboard || type == kIfUsbHidKb);
    // Has to follow the pass over the children, which treats a PS/2 keyboard like a USB one,
    // although its polling interval can't be edited.
    if (type == kIfRs232 || type == kIfPs2Keyboard) {
        EnableItem(IDC_POLLING, false);
        EnableItem(IDC_POLLING_LABEL, false);
    }
}

bool CKeyboardPage::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED && (id == 1260 || id == 1261)) {
        uint8_t v = Config().Get(kSendOutFormat);
        // Only bit 3 changes: 0x15 becomes 0x1D for button 1261 and goes back to 0x15 for 1260.
        Config().Set(kSendOutFormat, id == 1261 ? (v | 0x08) : (v & ~0x08));
        SetChecked(1260, id == 1260);
        SetChecked(1261, id == 1261);
        return true;
    }
    if (code == EN_CHANGE && id == IDC_POLLING) {
        if (m_showing) return true;
        int value;
        if (!ValidateByteNumber(Handle(), ItemText(IDC_POLLING), 1, 255, value)) {
            // A rejected entry is replaced by 1, both in the box and in the configuration.
            value = 1;
            m_showing = true;
            SetItemText(IDC_POLLING, L"1");
            m_showing = false;
        }
        Config().Set(kPollingInterval, static_cast<uint8_t>(value));
        return true;
    }
    return CSettingsPage::OnCommand(id, code, control);
}

void CKeyboardPage::OnDefaultPage() {
    ResetKeyboardDefaults(Config());
    Refresh();
}

}  // namespace stripetuner
