#pragma once
// Finding and driving windows that belong to another thread or another program: message
// boxes, dialogs of a started program. Works across processes with messages only
// (list views through memory of the other process).
#include <windows.h>
#include <string>
#include <vector>

namespace testkit {

// Waits until a visible top-level window with this class (null: any) and title (null: any)
// exists, of process `processId` (0: any); null after `timeoutMs`.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD processId = 0, DWORD timeoutMs = 20000);
// Waits until no visible top-level window of that class, title and process is left; false
// after `timeoutMs`.
bool WaitForNoWindow(const wchar_t* className, const wchar_t* title, DWORD processId = 0, DWORD timeoutMs = 20000);
// Waits until the thread of a window of another thread or program takes messages again: a
// dialog that shows has then ended its set-up and runs its own loop. False after `timeoutMs`.
bool WaitUntilAnswering(HWND window, DWORD timeoutMs = 20000);
// Waits until the window is destroyed or hidden; false after `timeoutMs`.
bool WaitUntilGone(HWND window, DWORD timeoutMs = 20000);
// The first child (at any depth) whose text is `text`, or null.
HWND FindChildWithText(HWND parent, const std::wstring& text);
// The texts of every child (at any depth), in window order.
std::vector<std::wstring> ChildTexts(HWND parent);
// Clicks the child button with control id `id` without waiting for the click's handling
// (the other side may run a modal loop); false when there is none.
bool ClickChildButton(HWND parent, int id);
// A click of the user's at the middle of a window, through the system's input queue: it
// reaches the window only where its program takes input (not a disabled window). Returns once
// the input is sent, not when it is handled.
void ClickAsTheUser(HWND window);
// The first child at any depth with control id `id`, or null.
HWND FindDescendantWithId(HWND parent, int id);
// Reads a list view of another process: each row, its item's and subitems' texts.
std::vector<std::vector<std::wstring>> RemoteListViewRows(HWND list);
// Selects and focuses one row of a list view of another process (the other side hears of it
// as from a click); false when the row could not be set.
bool SelectRemoteListViewRow(HWND list, int row);

// A started program; the process ends with the object unless it was waited for.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Start(const std::wstring& path, const std::wstring& arguments = L"");
    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_; }
    // Waits for the program to end; true when it has, with its exit code.
    bool Wait(DWORD timeoutMs, DWORD* exitCode = nullptr) const;
    void Kill();

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

} // namespace testkit
