#pragma once
// The configurator's small dialogs used by the reader code: the self-closing message, the
// "connecting" notice of a serial scan and the settings report; and the message boxes. Their
// templates are in res/ReaderDialogs.rc, which every program linking the core compiles in.
#include "stripetuner/ReaderDialogsRes.h"
#include "stripetuner/ReaderUi.h"
#include "winkit/Dialog.h"

#include <atomic>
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

// "Connecting RS232 port... please wait." (dialog 221, static 1293) with its Stop button, up
// while a serial scan runs on a thread of its own.
class CConnectingDlg : public winkit::Dialog {
public:
    // Runs `scan` on a thread of its own while the dialog is up, modal to the active window:
    // that window keeps painting and answering but takes no input, so nothing else starts
    // meanwhile. Stop (or Escape) raises the flag the scan is given; the dialog stays until the
    // scan has ended. Returns the scan's result.
    static bool Run(const ScanWork& scan);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    explicit CConnectingDlg(const ScanWork& scan) : winkit::Dialog(IDD_CONNECTING), m_scan(scan) {}
    static DWORD WINAPI ScanThread(void* self);
    const ScanWork& m_scan;
    std::atomic<bool> m_stop{false};
    bool m_result = false;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;  // for the scan's thread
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
