/*
 * Connects the track page's controls to the reader's configuration. The constructor declares the
 * bindings, OnInitDialog attaches the character fields to the window, and Refresh shows the
 * current values and then applies the security level.
 */
#include "TrackPage.h"

namespace stripetuner {

namespace {
const int kTrackIds[] = {1081, 1074, 1075, 1077, 1076, 1079, 1078, 1080, 1245, 1246};
const int kChecks[] = {1084, 1085, 1087, 1124};
}  // namespace

CTrackPage::CTrackPage(ReaderContext* ctx) : CSettingsPage(IDD_TRACK_PAGE, ctx, "Track", 0x4004) {
    AddRadioGroup(kTrackSelect, std::vector<int>(std::begin(kTrackIds), std::end(kTrackIds)), '0');
    AddBitCheck(1084, kSendOutFormat, 0x01);
    AddBitCheck(1085, kSendOutFormat, 0x02);
    AddBitCheck(1087, kSendOutFormat, 0x04);
    m_chars.push_back(std::make_unique<CharComboBinding>(1082, 1083, kTrackSeparator, 1, true));
    m_chars.push_back(std::make_unique<CharComboBinding>(1221, 1222, kTerminator, 1, true));
}

BOOL CTrackPage::OnInitDialog() {
    for (auto& b : m_chars) b->Attach(Handle(), &Config());
    return TRUE;
}

void CTrackPage::Refresh() {
    ShowDeclared();
    // Any value above '0' shows as checked, while a click stores just '1' or '0'.
    SetChecked(IDC_SEND_LRC, Config().Get(kSendLrc) > '0');
    for (auto& b : m_chars) b->Show();
    ApplySecurityLevel();
}

void CTrackPage::ApplySecurityLevel() {
    if (Config().family != kFamilySecure) return;
    uint8_t level = Config().Get(kSecurityLevel);
    bool enable;
    // Levels '1' and '2' open the page's controls and '0', '3' and '4' lock them. Any other value
    // leaves them as they are, as does a reader outside the secure family.
    if (level == '1' || level == '2') enable = true;
    else if (level == '0' || level == '3' || level == '4') enable = false;
    else return;
    for (const auto& b : m_chars) {
        EnableItem(b->editId, enable);
        EnableItem(b->comboId, enable);
    }
    for (int id : kTrackIds) EnableItem(id, enable);
    for (int id : kChecks) EnableItem(id, enable);
    EnableItem(IDC_DEFAULT_PAGE, enable);
    EnableItem(IDC_PAGE_HELP, enable);
}

bool CTrackPage::OnCommand(UINT id, UINT code, HWND control) {
    // The first binding that claims the notification ends the search; what none claims goes on to
    // the check below and then to the base class.
    for (auto& b : m_chars)
        if (b->OnComboNotify(id, code)) return true;
    if (code == BN_CLICKED && id == IDC_SEND_LRC) {
        Config().Set(kSendLrc, IsChecked(IDC_SEND_LRC) ? '1' : '0');
        return true;
    }
    return CSettingsPage::OnCommand(id, code, control);
}

void CTrackPage::OnDefaultPage() {
    ResetTrackDefaults(Config());
    Refresh();
    SetFocus(Item(m_defaultId));
}

}  // namespace stripetuner
