#pragma once
// "Manual Command": sends a command typed as escaped hexadecimal bytes, optionally wrapped in a
// packet, and logs the bytes sent and the reply.
#include "SettingsPage.h"

#include <string>

namespace stripetuner {

const UINT IDD_MANUAL_COMMAND = 156;

class CManualCommandDlg : public CSettingsPage {
public:
    enum { IDC_LOG = 1224, IDC_CLEAR = 1225, IDC_SEND_COMMAND = 1226, IDC_COMMAND = 1227, IDC_PACKAGE = 1284 };
    explicit CManualCommandDlg(ReaderContext* ctx);

    int SendCount() const { return m_count; }
    std::string LogText() const;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void OnSendCommand();
    void OnClear();
    // After a set command, answered or not: reads all settings and the version of the reader into
    // the model and shows them (after an unanswered one saying that the reader's taking it is not
    // known), or, when that fails or another reader answers, says so and closes the settings
    // dialogs (the model then counts as unread).
    void ReadBackAfterSet(bool answered);
    // Says why and closes the settings dialogs, which show values the reader may not hold.
    void CloseSettings(const char* why);
    void AppendLog(const std::string& text);
    int m_count = 0;
};

// Loads the rich edit control's library once.
void EnsureRichEdit();

}  // namespace stripetuner
