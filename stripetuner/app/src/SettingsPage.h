#pragma once
// The base of the tab pages of the settings dialogs: a child dialog bound to the settings model.
// Radio groups that stand for one-byte values and check boxes that stand for bits are declared
// by the pages and handled here.
#include "BackgroundDlg.h"
#include "ReaderContext.h"

#include <string>
#include <vector>

namespace stripetuner {

class CSettingsContainer;

class CSettingsPage : public CBackgroundDlg {
public:
    enum { IDC_DEFAULT_PAGE = 1240, IDC_PAGE_HELP = 1127 };

    CSettingsPage(UINT templateId, ReaderContext* ctx, const char* tag, unsigned helpContext);

    bool Create(CSettingsContainer* container);
    // Shows the model.
    virtual void Refresh() {}
    const std::string& Tag() const { return m_tag; }

protected:
    // A radio group: the radio at position k writes values[k] (or first + k) into the setting.
    struct RadioGroup {
        uint8_t setting;
        std::vector<int> ids;
        std::vector<uint8_t> values;
    };
    struct BitCheck {
        int id;
        uint8_t setting;
        uint8_t mask;
    };

    void AddRadioGroup(uint8_t setting, std::vector<int> ids, uint8_t first);
    void AddRadioGroup(uint8_t setting, std::vector<int> ids, std::vector<uint8_t> values);
    void AddBitCheck(int id, uint8_t setting, uint8_t mask) { m_bits.push_back({id, setting, mask}); }
    // Shows every declared group and check box.
    void ShowDeclared();
    void ShowGroup(const RadioGroup& group);
    // The group holding this control id, or null.
    const RadioGroup* GroupOf(int id) const;

    // A radio of a group was clicked (after the value was stored).
    virtual void OnValueChosen(int id, uint8_t setting, uint8_t value) {}
    // Restores this page's settings to their defaults.
    virtual void OnDefaultPage() {}
    // Stores a value chosen with a radio; false keeps the model, and the page shows the stored
    // value again.
    virtual bool AcceptValue(int id, uint8_t setting, uint8_t value) { return true; }

    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnOK() override {}
    void OnCancel() override {}

    ReaderConfig& Config() { return m_ctx->config; }
    ReaderPort* Port() { return m_ctx->port; }

    ReaderContext* m_ctx;
    CSettingsContainer* m_container = nullptr;
    unsigned m_helpContext;
    int m_defaultId = IDC_DEFAULT_PAGE;
    bool m_helpWithOwner = true;

private:
    std::string m_tag;
    std::vector<RadioGroup> m_groups;
    std::vector<BitCheck> m_bits;
};

}  // namespace stripetuner
