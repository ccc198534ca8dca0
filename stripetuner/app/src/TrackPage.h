#pragma once
// "Track Setting": track selection, the send-out format flags, the track separator and the
// terminator.
#include "CharComboBinding.h"
#include "SettingsPage.h"

#include <memory>
#include <vector>

namespace stripetuner {

const UINT IDD_TRACK_PAGE = 143;

class CTrackPage : public CSettingsPage {
public:
    enum { IDC_SEND_LRC = 1124 };
    explicit CTrackPage(ReaderContext* ctx);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDefaultPage() override;

private:
    void ApplySecurityLevel();
    std::vector<std::unique_ptr<CharComboBinding>> m_chars;
};

}  // namespace stripetuner
