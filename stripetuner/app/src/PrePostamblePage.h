#pragma once
// "Pre/Postamble": the start and end sentinels of the three tracks in a grid, and the track
// prefixes and suffixes, preamble and postamble as byte strings.
#include "CharComboBinding.h"
#include "EditListCtrl.h"
#include "SettingsPage.h"

#include <memory>
#include <vector>

namespace stripetuner {

const UINT IDD_PREPOSTAMBLE_PAGE = 141;

class CPrePostamblePage : public CSettingsPage {
public:
    enum { IDC_SENTINEL_GRID = 1125 };
    explicit CPrePostamblePage(ReaderContext* ctx);
    void Refresh() override;
    CEditListCtrl& Grid() { return m_grid; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnDefaultPage() override;

private:
    void FillGrid();
    void ApplySecurityLevel();
    CEditListCtrl m_grid;
    std::vector<std::unique_ptr<CharComboBinding>> m_strings;
};

}  // namespace stripetuner
