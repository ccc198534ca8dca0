#pragma once
// The program's waits, message boxes, file choice, report, help and shell calls in one place,
// so that tests can answer them without real time or modal windows.
#include "stripetuner/TextConvert.h"
#include "winkit/WaitCursor.h"

#include <windows.h>

#include <string>

namespace stripetuner {

struct AppUiHandlers {
    // A message box; returns the button (IDOK, IDYES, IDNO...).
    int (*messageBox)(HWND owner, const std::string& text, const std::string& caption, UINT flags) = nullptr;
    // A blocking wait.
    void (*wait)(unsigned milliseconds) = nullptr;
    // The time of a pause that dispatches the thread's window messages; the pause dispatches
    // what is waiting once more after it.
    void (*pump)(unsigned milliseconds) = nullptr;
    // The settings-file dialog; true and the path when confirmed.
    bool (*chooseFile)(std::wstring& path, bool open) = nullptr;
    // The modal settings report.
    void (*showReport)(const std::string& text, HWND owner) = nullptr;
    // The help file at a context id (called only when the file is there).
    void (*openHelp)(HWND owner, unsigned context) = nullptr;
    // A document opened with the shell's "Open" verb (called only when the file is there);
    // false when the shell could not open it.
    bool (*openShell)(const std::wstring& path) = nullptr;
    // A text document opened in the system's text editor; false when the editor did not start.
    bool (*openInEditor)(const std::wstring& path) = nullptr;
    // The modal "Please wait..." notice.
    void (*modalNotice)(HWND owner, const std::string& text) = nullptr;
};

// Replaces the handlers (null members keep the real ones); nullptr restores all.
void SetAppUiHandlers(const AppUiHandlers* handlers);

int AppMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);
void AppWait(unsigned milliseconds);
// Dispatches waiting window messages until the time has passed. The user's input, keys and
// mouse, to the top-level window of `window` is held off meanwhile, as under a modal dialog,
// and what the user typed or clicked there in the pause is dropped.
void PumpMessages(HWND window, unsigned milliseconds);
bool AppChooseFile(std::wstring& path, bool open);
void AppShowReport(const std::string& text, HWND owner);
void AppOpenHelp(HWND owner, unsigned context);
// A text document beside the program, opened with the shell's "Open" verb, or in the system's
// text editor where no program is associated with its type. A missing help file or document,
// or one that neither opens, is reported instead.
void AppOpenDocument(const std::wstring& name);
void AppModalNotice(HWND owner, const std::string& text);

// Shows the wait cursor while the reader is busy (for the object's life).
using winkit::WaitCursor;

// The program's title for message boxes without a caption of their own.
std::string ProgramTitle();


// The folder of the program, with a trailing backslash.
std::wstring ProgramFolder();

}  // namespace stripetuner
