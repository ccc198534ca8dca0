#pragma once
// What the program's window tests share: a simulated HID reader behind the HID calls, recorders
// for every message the program shows, no real waits, and helpers that drive dialogs by
// window messages.
#include "AppUi.h"
#include "ReaderAccess.h"
#include "SimHidApi.h"
#include "stripetuner/ReaderUi.h"
#include "zentra/ZentraHidDevice.h"
#include "zentra/ZentraReader.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace apptest {

struct Shown {
    std::vector<std::string> timed;     // ShowTimedMessage texts
    std::vector<std::string> boxes;     // message box texts
    std::vector<std::string> captions;  // their captions
    std::vector<std::string> reports;   // settings reports
    std::vector<std::string> notices;   // modal notices
    std::vector<unsigned> helps;        // help contexts
    std::deque<int> answers;            // answers to the next message boxes (IDYES when empty)
    std::wstring chosenFile;            // the file the file dialog "chooses"; empty: cancelled
    unsigned waited = 0;                // virtual milliseconds waited
    std::function<void()> duringPump;   // runs inside each pause that dispatches messages
    std::function<void(unsigned)> duringWait;  // runs inside each blocking wait
    std::function<void()> duringBox;    // runs while each message box is up
    std::vector<std::wstring> opened;   // documents opened with the shell
    bool shellOpens = true;             // whether the shell opens them
    std::vector<std::wstring> edited;   // documents opened in the text editor
    bool editorStarts = true;           // whether the editor starts
    std::wstring showNextTimed;         // when set, the next timed message shows for real a moment
                                        // and is pictured as screens\<name>.png
};

Shown& Record();

// The test's reader world: readers on HID only (other interface types have no connections).
class AppTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a simulated HID reader (plain HID 0x0111 or keyboard-emulating 0x0211).
    zentra::ZentraHidDevice& AddHidReader(zentra::ZentraReader& reader, bool keyboard);

    zentra::ZentraReader reader;
    zentra::SimHidApi api;
    std::vector<zentra::ZentraHidDevice*> devices;
};

// Sends the click of a button to its parent, as the button would.
void Click(HWND parent, int id);
// Sends a selection change of a combo box or list box to its parent.
void Select(HWND parent, int id, int index, UINT notification);
bool Checked(HWND parent, int id);
bool Enabled(HWND parent, int id);
std::wstring Text(HWND parent, int id);
// Dispatches every waiting message of this thread.
void Pump();
// A key pressed on a control (which takes the focus first), through the translation the
// program's message loop gives it.
void PressKey(HWND control, UINT key);
// A left click as a user makes it, through the system's input queue (which keeps it from
// disabled windows), at the middle of `window`; the messages it brings are dispatched.
void UserClick(HWND window);

// The width a control's text needs in the control's font, in pixels.
int TextWidth(HWND control);
// Whether every word of a control's text fits its width less `margin` pixels, and the text,
// wrapped between words, fits its height less `margin`.
bool WrappedTextFits(HWND control, int margin);

// A picture of the display in screens\<name>.png for a person to look at, taken while this
// thread keeps drawing its windows.
void Screenshot(const wchar_t* name);
// The line of a list box at `index`.
std::wstring ListLine(HWND parent, int id, int index);
// The child window of `parent` with this text, or null.
HWND ChildWithText(HWND parent, const wchar_t* text);

// The registry key the tests keep the program's settings under (one per process).
std::wstring TestKeyRoot();
// Removes the program's registry key.
void ClearRegistry();

}  // namespace apptest
