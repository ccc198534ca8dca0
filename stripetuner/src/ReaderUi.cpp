/*
 * Passes the reader code's messages and questions to installed handlers, and falls back to the
 * program's own dialogs for a handler that is not set.
 */
#include "stripetuner/ReaderUi.h"

#include "stripetuner/ReaderDialogs.h"

namespace stripetuner {

namespace {
ReaderUiHandlers g_handlers;
}  // namespace

// The set is copied, so the caller's struct need not outlive the call; null installs a
// default-constructed one.
void SetReaderUiHandlers(const ReaderUiHandlers* handlers) { g_handlers = handlers ? *handlers : ReaderUiHandlers(); }

void ShowTimedMessage(const std::string& text, unsigned milliseconds) {
    if (g_handlers.timedMessage) g_handlers.timedMessage(text, milliseconds);
    else CTimedMessageDlg::Show(text, milliseconds);
}

void ShowWarningBox(const std::string& text, const std::string& title) {
    if (g_handlers.warningBox) g_handlers.warningBox(text, title);
    else ShowWarningMessageBox(text, title);
}

bool AskYesNo(const std::string& text) {
    if (g_handlers.askYesNo) return g_handlers.askYesNo(text);
    return AskYesNoMessageBox(text);
}

bool RunConnecting(const ScanWork& scan) {
    if (g_handlers.connecting) return g_handlers.connecting(scan);
    return CConnectingDlg::Run(scan);
}

}  // namespace stripetuner
