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

// Sets an edit's text as typing would (the control notifies its parent).
void SetText(HWND control, const std::wstring& text);
// Clicks a button (it notifies its parent).
void Click(HWND button);
// Selects a combo item and notifies the parent as a user's choice would.
void SelectCombo(HWND combo, int index);
// Posts a key press to `window` (it passes the message loop's pre-translation).
void PostKey(HWND window, UINT virtualKey);

} // namespace testkit
