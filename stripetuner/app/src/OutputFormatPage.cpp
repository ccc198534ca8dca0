/*
 * Edits the terminal type, RS232 data format, HID format and a byte of option bits in the reader
 * configuration. The first three are radio groups declared in the constructor, with AcceptValue
 * and OnValueChosen adding this page's own checks and redrawing. The option bits share one byte,
 * so OnCommand changes them itself. A refresh shows the values first and then enables or disables
 * the controls according to the interface, family, firmware and data format.
 */
#include "OutputFormatPage.h"

#include "AppUi.h"
#include "stripetuner/FirmwareInfo.h"

namespace stripetuner {

namespace {

const int kTerminalIds[] = {1024, 1036, 1025, 1026};
const int kTerminalGroup = 1128;
const int kFormatIds[] = {1086, 1088, 1089};
const int kUicIds[] = {1090, 1091};
const int kUicGroup = 1130;
const int kMagTekGroup = 1131;
const int kHidGroup = 1132;
const int kHidIds[] = {1121, 1122, 1123};
// MagTek option pairs: the first clears the bit, the second sets it (bits 1 to 6).
const int kMagTekPairs[6][2] = {{1092, 1093}, {1094, 1095}, {1096, 1097}, {1098, 1099}, {1100, 1101}, {1102, 1103}};

}  // namespace

COutputFormatPage::COutputFormatPage(ReaderContext* ctx)
    : CSettingsPage(IDD_OUTPUT_FORMAT_PAGE, ctx, "OutputFmt", 0x4005) {
    // Buttons and values pair by position: 1036 stands for '4' and 1026 for '6'. ShowOptions
    // repeats this mapping, so the two must change together.
    AddRadioGroup(kTerminalType, {1024, 1036, 1025, 1026}, std::vector<uint8_t>{'0', '4', '5', '6'});
    AddRadioGroup(kRs232DataFormat, {1086, 1088, 1089}, '0');
    AddRadioGroup(kHidFormat, {1121, 1122, 1123}, std::vector<uint8_t>{'0', '1', '8'});
}

BOOL COutputFormatPage::OnInitDialog() {
    // The main menu read the version when it connected; the port holds its number.
    if (ReaderPort* port = Port()) m_firmware = port->firmwareNumber;
    Refresh();
    return TRUE;
}

void COutputFormatPage::ShowOptions() {
    uint8_t t = Config().Get(kTerminalType);
    // Gives an index into kTerminalIds. A value other than '4', '5' or '6' selects the first
    // button.
    int terminal = t == '4' ? 1 : t == '5' ? 2 : t == '6' ? 3 : 0;
    CheckRadioOf(kTerminalIds, 4, terminal);
    // Bit 0 belongs to the UIC pair and bits 1 to 6 to the MagTek pairs. With 0x05, bits 0 and 2
    // are set, so 1091 and 1095 are checked, and the other MagTek pairs show their first button.
    uint8_t options = Config().Get(kUicMagTekOptions);
    SetChecked(kUicIds[0], (options & 0x01) == 0);
    SetChecked(kUicIds[1], (options & 0x01) != 0);
    for (int bit = 1; bit <= 6; ++bit) {
        bool set = (options & (1 << bit)) != 0;
        SetChecked(kMagTekPairs[bit - 1][0], !set);
        SetChecked(kMagTekPairs[bit - 1][1], set);
    }
}

// Later steps override earlier ones, so their order matters. The HID group follows the interface
// of the open port, while the data format and terminal groups follow the interface type stored in
// the configuration.
void COutputFormatPage::ApplyStates() {
    ReaderPort* port = Port();
    int portType = port ? port->GetInterfaceType() : 0;
    int family = port ? port->family : 0;
    // A port without a positive version number leaves the last known one in place.
    if (port && port->firmwareNumber > 0) m_firmware = port->firmwareNumber;
    if (portType != kIfUnknown && portType != kIfUsbHid && portType != kIfUsbHidKb) {
        EnableItem(kHidGroup, false);
        for (int id : kHidIds) EnableItem(id, false);
    } else {
        EnableItem(kHidGroup, true);
        for (int id : kHidIds) EnableItem(id, true);
        // All three HID buttons were enabled just above, and this case keeps them so. Otherwise a
        // USB HID port loses 1123 and a HID keyboard port loses 1121 and 1122.
        if (family == kFamilyValue || family == kFamilySecure || m_firmware >= kAllHidFormatsFirmware) {
            EnableItem(1121, true);
            EnableItem(1122, true);
        } else if (portType == kIfUsbHid) {
            EnableItem(1123, false);
        } else if (portType == kIfUsbHidKb) {
            EnableItem(1121, false);
            EnableItem(1122, false);
        }
    }
    bool magtek = Config().Get(kRs232DataFormat) == '2';
    EnableItem(kMagTekGroup, magtek);
    for (auto& pair : kMagTekPairs) {
        EnableItem(pair[0], magtek);
        EnableItem(pair[1], magtek);
    }
    EnableItem(kUicGroup, false);
    for (int id : kUicIds) EnableItem(id, false);
    int type = Config().interfaceType;
    for (int id : kFormatIds) EnableItem(id, true);
    // Overrides the MagTek state set above: without an RS232 interface the pairs are disabled even
    // when the stored data format is '2'.
    if (type != kIfRs232) {
        EnableItem(1088, false);
        EnableItem(1089, false);
        EnableItem(kMagTekGroup, false);
        for (auto& pair : kMagTekPairs) {
            EnableItem(pair[0], false);
            EnableItem(pair[1], false);
        }
    }
    if (type != kIfUnknown && type != kIfRs232 && type != kIfUsbRs232) {
        EnableItem(1088, false);
        EnableItem(1089, false);
    }
    bool terminal = type == kIfUnknown || type == kIfPs2Keyboard;
    for (int id : kTerminalIds) EnableItem(id, terminal);
    EnableItem(kTerminalGroup, terminal);
}

void COutputFormatPage::Refresh() {
    ShowDeclared();
    ShowOptions();
    ApplyStates();
}

bool COutputFormatPage::AcceptValue(int id, uint8_t setting, uint8_t value) {
    // The question comes only when the terminal type would change to '5', not when that button is
    // clicked again. After a refusal the configuration still holds the old value, so ShowOptions
    // checks the old button again.
    if (id == 1025 && Config().Get(kTerminalType) != '5') {
        int answer = AppMessageBox(Handle(),
                                   "After setting, external keyboard is needed for MSR to work properly.\n"
                                   "Are you sure you want continue?\n",
                                   "WARNING", MB_YESNO | MB_ICONWARNING);
        if (answer != IDYES) {
            ShowOptions();
            return false;
        }
    }
    if (setting == kHidFormat) {
        SetHidFormat(Config(), value);
    }
    return true;
}

void COutputFormatPage::OnValueChosen(int id, uint8_t setting, uint8_t value) {
    if (setting == kTerminalType) ShowOptions();
    // The MagTek pairs depend on the data format, so their enabled state is worked out again.
    if (setting == kRs232DataFormat) ApplyStates();
}

bool COutputFormatPage::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED) {
        uint8_t options = Config().Get(kUicMagTekOptions);
        if (static_cast<int>(id) == kUicIds[0] || static_cast<int>(id) == kUicIds[1]) {
            // Starts from the whole stored byte, so the other options survive. In the same way,
            // clicking 1094 with 0x05 stored clears bit 2 and leaves 0x01. ShowOptions then
            // redraws the pairs from the stored byte.
            options = static_cast<int>(id) == kUicIds[1] ? (options | 0x01) : (options & ~0x01);
            Config().Set(kUicMagTekOptions, options);
            ShowOptions();
            return true;
        }
        for (int bit = 1; bit <= 6; ++bit) {
            for (int k = 0; k < 2; ++k) {
                if (kMagTekPairs[bit - 1][k] != static_cast<int>(id)) continue;
                options = k ? (options | (1 << bit)) : (options & ~(1 << bit));
                Config().Set(kUicMagTekOptions, options);
                ShowOptions();
                return true;
            }
        }
    }
    return CSettingsPage::OnCommand(id, code, control);
}

void COutputFormatPage::OnDefaultPage() {
    // The reset changes the configuration, and Refresh brings the controls into line with it.
    ResetOutputFormatDefaults(Config());
    Refresh();
}

}  // namespace stripetuner
