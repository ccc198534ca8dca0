#pragma once
// Driving and reading windows of this test program the way a user sees them: pumping the
// thread's messages, reading texts, state and list contents, and acting on controls with
// the messages a user's input would bring.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

// Dispatches every message waiting for this thread (through winkit's pre-translation).
void Pump();
// Pumps messages until `done` says true or `timeoutMs` passes; returns `done`'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

std::wstring Text(HWND window);
std::wstring ItemText(HWND parent, int id);
bool IsVisible(HWND window);
bool IsEnabled(HWND window);

std::vector<std::wstring> ComboItems(HWND combo);
std::vector<LPARAM> ComboItemData(HWND combo);
int ComboSelection(HWND combo);
std::vector<std::wstring> ListViewColumns(HWND list);
std::vector<int> ListViewColumnWidths(HWND list);
std::vector<int> ListViewColumnFormats(HWND list);
// Each row: the item's text and its subitems' texts, one per column.
std::vector<std::vector<std::wstring>> ListViewRows(HWND list);

// The visible controls among `window`'s children (at any depth) whose text does not show
// whole at the control's font: a static whose wrapped text needs more lines or width than it
// has, a button, check box, radio button or group box whose caption is wider than the room
// its control leaves for it. Each as "<control id>: <text>". Measured with the controls' own
// font, or with `font` when one is given: another program's font handles mean nothing in this
// process, so for its windows give the font they use (for example one made like the dialog
// template's).
std::vector<std::wstring> ClippedTexts(HWND window, HFONT font = nullptr);

// Whether a top-level window's title shows whole in its caption bar: its width at the system's
// caption font against the room the frame and the close button leave. Another program's
// windows too (they share the system's metrics).
bool CaptionShowsWhole(HWND window);

// Sets an edit's text as typing would (the control notifies its parent).
void SetText(HWND control, const std::wstring& text);
// Clicks a button (it notifies its parent).
void Click(HWND button);
// Selects a combo item and notifies the parent as a user's choice would.
void SelectCombo(HWND combo, int index);
// Posts a key press to `window` (it passes the message loop's pre-translation).
void PostKey(HWND window, UINT virtualKey);
// Presses a key in the window that has the keyboard focus, as the user would, with Shift held
// when `shift` says so and Ctrl when `ctrl` does, and dispatches what follows from it (the
// dialog manager's moves, commands). Returns the window that has the focus afterwards.
HWND PressKey(UINT virtualKey, bool shift = false, bool ctrl = false);
// Types characters into the window that has the keyboard focus and dispatches them.
void TypeText(const std::wstring& text);

} // namespace testkit
