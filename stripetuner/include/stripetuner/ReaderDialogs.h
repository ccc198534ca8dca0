#pragma once
// The configurator's small dialogs used by the reader code: the self-closing message, the
// "connecting" notice of a serial scan, the settings report and the message boxes.
#include <string>

namespace stripetuner {

// Modal message (dialog 196): the text in static 1238, OK, and a timer (id 1) that closes it.
class CTimedMessageDlg {
public:
    static void Show(const std::string& text, unsigned milliseconds);
};

// Modeless "Connecting RS232 port... please wait." (dialog 221, static 1293).
class CConnectingDlg {
public:
    static void ShowModeless();
    static void Remove();
    static bool IsShown();
};

// Modal settings report (dialog 204): read-only rich edit 1238 and OK on the button-face colour.
class CSettingsReportDlg {
public:
    static void Show(const std::string& text, void* ownerWindow = nullptr);
};

void ShowWarningMessageBox(const std::string& text, const std::string& title);
bool AskYesNoMessageBox(const std::string& text);

// The program's title for message boxes.
extern const wchar_t kMessageTitle[];

// Dialog and control ids.
const int IDD_TIMED_MESSAGE = 196;
const int IDD_CONNECTING = 221;
const int IDD_SETTINGS_REPORT = 204;
const int IDC_MESSAGE_TEXT = 1238;
const int IDC_CONNECTING_TEXT = 1293;
const int IDC_REPORT_EDIT = 1238;

}  // namespace stripetuner
