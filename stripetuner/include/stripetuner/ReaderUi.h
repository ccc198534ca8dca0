#pragma once
// The few messages and questions the reader code shows to the user. Each goes to the
// program's dialogs unless a handler has been installed (tests install recorders).
#include <atomic>
#include <functional>
#include <string>

namespace stripetuner {

// A long piece of reader work that looks at `stop` between its steps and ends early once it is
// raised; true when it found what it looked for.
using ScanWork = std::function<bool(const std::atomic<bool>& stop)>;

struct ReaderUiHandlers {
    // A modal message that closes itself after the given time.
    void (*timedMessage)(const std::string& text, unsigned milliseconds) = nullptr;
    // A warning message box with a title.
    void (*warningBox)(const std::string& text, const std::string& title) = nullptr;
    // A Yes/No question with the question icon; true for Yes.
    bool (*askYesNo)(const std::string& text) = nullptr;
    // A serial scan, run behind the "Connecting RS232 port... please wait." dialog; answers
    // the scan's result.
    bool (*connecting)(const ScanWork& scan) = nullptr;
};

// Replaces the handlers (nullptr members keep the dialogs); SetReaderUiHandlers(nullptr) restores all.
void SetReaderUiHandlers(const ReaderUiHandlers* handlers);

void ShowTimedMessage(const std::string& text, unsigned milliseconds = 10000);
void ShowWarningBox(const std::string& text, const std::string& title);
bool AskYesNo(const std::string& text);
// Runs a serial scan behind the "Connecting RS232 port... please wait." dialog with its Stop
// button (CConnectingDlg::Run unless a handler is installed).
bool RunConnecting(const ScanWork& scan);

}  // namespace stripetuner
