#pragma once
// The few messages and questions the reader code shows to the user. Each goes to the
// program's dialogs unless a handler has been installed (tests install recorders).
#include <string>

namespace stripetuner {

struct ReaderUiHandlers {
    // A modal message that closes itself after the given time.
    void (*timedMessage)(const std::string& text, unsigned milliseconds) = nullptr;
    // A warning message box with a title.
    void (*warningBox)(const std::string& text, const std::string& title) = nullptr;
    // A Yes/No question with the question icon; true for Yes.
    bool (*askYesNo)(const std::string& text) = nullptr;
    // The modeless "Connecting RS232 port... please wait." dialog, shown during a serial scan.
    void (*connectingShow)() = nullptr;
    void (*connectingHide)() = nullptr;
};

// Replaces the handlers (nullptr members keep the dialogs); SetReaderUiHandlers(nullptr) restores all.
void SetReaderUiHandlers(const ReaderUiHandlers* handlers);

void ShowTimedMessage(const std::string& text, unsigned milliseconds = 10000);
void ShowWarningBox(const std::string& text, const std::string& title);
bool AskYesNo(const std::string& text);
void ShowConnecting();
void HideConnecting();

}  // namespace stripetuner
