/*
 * Turns clicks on a page's declared controls into writes to the configuration held in the shared
 * reader context, and shows that configuration back on the same controls. Derived pages declare
 * groups and bit checks first; showing and click handling then walk those same lists. The changes
 * here stay in the model, and nothing is sent through the port.
 */
#include "SettingsPage.h"

#include "AppUi.h"
#include "SettingsContainer.h"

namespace stripetuner {

CSettingsPage::CSettingsPage(UINT templateId, ReaderContext* ctx, const char* tag, unsigned helpContext)
    : CBackgroundDlg(templateId), m_ctx(ctx), m_helpContext(helpContext), m_tag(tag) {}

bool CSettingsPage::Create(CSettingsContainer* container) {
    // Set before the window is made, so that code running during its creation already finds the
    // container.
    m_container = container;
    return CreateModeless(container->Handle());
}

BOOL CSettingsPage::OnInitDialog() { return TRUE; }

void CSettingsPage::AddRadioGroup(uint8_t setting, std::vector<int> ids, uint8_t first) {
    std::vector<uint8_t> values;
    // With first = 0x30 and three ids the values are 0x30, 0x31 and 0x32; the cast wraps past 0xFF
    // to 0.
    for (size_t i = 0; i < ids.size(); ++i) values.push_back(static_cast<uint8_t>(first + i));
    m_groups.push_back({setting, std::move(ids), std::move(values)});
}

// Both lists must have the same length, because values are looked up by the position of the id.
void CSettingsPage::AddRadioGroup(uint8_t setting, std::vector<int> ids, std::vector<uint8_t> values) {
    m_groups.push_back({setting, std::move(ids), std::move(values)});
}

void CSettingsPage::ShowGroup(const RadioGroup& g) {
    uint8_t value = Config().Get(g.setting);
    // A stored value that matches no entry leaves the whole group unchecked.
    for (size_t i = 0; i < g.ids.size(); ++i) SetChecked(g.ids[i], g.values[i] == value);
}

void CSettingsPage::ShowDeclared() {
    for (const RadioGroup& g : m_groups) ShowGroup(g);
    for (const BitCheck& b : m_bits) SetChecked(b.id, (Config().Get(b.setting) & b.mask) != 0);
}

const CSettingsPage::RadioGroup* CSettingsPage::GroupOf(int id) const {
    for (const RadioGroup& g : m_groups)
        for (int i : g.ids)
            if (i == id) return &g;
    return nullptr;
}

bool CSettingsPage::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED) {
        if (static_cast<int>(id) == m_defaultId) {
            OnDefaultPage();
            // A page's defaults reach settings that other pages show too (0x19 on the RS232,
            // Track and Keyboard pages, 0x10 on General and Output Format).
            if (m_container) m_container->RefreshEveryOpenPage();
            return true;
        }
        if (id == IDC_PAGE_HELP) {
            AppOpenHelp(m_helpWithOwner ? Handle() : nullptr, m_helpContext);
            return true;
        }
        for (const RadioGroup& g : m_groups) {
            for (size_t i = 0; i < g.ids.size(); ++i) {
                if (g.ids[i] != static_cast<int>(id)) continue;
                // A refused value: the page has shown the stored one again (a value of no radio
                // of the group still checks the radio the page shows it by).
                if (!AcceptValue(id, g.setting, g.values[i])) return true;
                // Stored before ShowGroup, which reads the model back, and before the hook.
                Config().Set(g.setting, g.values[i]);
                ShowGroup(g);
                OnValueChosen(id, g.setting, g.values[i]);
                return true;
            }
        }
        for (const BitCheck& b : m_bits) {
            if (b.id != static_cast<int>(id)) continue;
            uint8_t v = Config().Get(b.setting);
            // Only the masked bits change: 0x05 with mask 0x04 becomes 0x01 when unchecked.
            v = IsChecked(b.id) ? (v | b.mask) : (v & ~b.mask);
            Config().Set(b.setting, v);
            return true;
        }
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

}  // namespace stripetuner
