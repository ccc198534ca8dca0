#pragma once
// The configurator's small dialogs used by the reader code: the self-closing message, the
// "connecting" notice of a serial scan and the settings report; and the message boxes. Their
// templates are in res/ReaderDialogs.rc, which every program linking the core compiles in.
#include "stripetuner/ReaderDialogsRes.h"
#include "winkit/Dialog.h"

#include <string>

namespace stripetuner {

// Modal message (dialog 196): the text in static 1238 (10 pixels lower when the text is shorter
// than 60 characters), OK, and a timer (id 1) with the given period that closes it.
class CTimedMessageDlg : public winkit::Dialog {
public:
    CTimedMessageDlg(const std::string& text, unsigned milliseconds);
    static void Show(const std::string& text, unsigned milliseconds);

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;

private:
    std::string m_text;
    unsigned m_milliseconds;
};

// Modeless "Connecting RS232 port... please wait." (dialog 221, static 1293).
class CConnectingDlg : public winkit::Dialog {
public:
    CConnectingDlg() : winkit::Dialog(IDD_CONNECTING) {}
    static void ShowModeless();
    static void Remove();
    static bool IsShown();
};

// Modal settings report (dialog 204): read-only rich edit 1238 and OK, on the button-face colour.
class CSettingsReportDlg : public winkit::Dialog {
public:
    explicit CSettingsReportDlg(const std::string& text);
    static void Show(const std::string& text, HWND owner = nullptr);

protected:
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(UINT msg, HDC dc, HWND control) override;

private:
    std::string m_text;
};

// The system's message box, made wide enough for its whole caption; returns the button.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);
void ShowWarningMessageBox(const std::string& text, const std::string& title);
bool AskYesNoMessageBox(const std::string& text);

// The program's title for its message boxes.
extern const wchar_t kMessageTitle[];


}  // namespace stripetuner
