/*
 * Finds, watches and drives windows of other threads and processes, and starts and ends the
 * programs that own them. The waits poll with Sleep and pump no messages, so a window of the
 * calling thread gets no posted messages meanwhile. Top-level windows are found by a filter run
 * through EnumWindows, children by first collecting the whole tree below a parent. List views need
 * more: their messages carry pointers, so the structures are placed in the other process's memory
 * and copied across.
 */
#include "testkit/OtherWindows.h"

#include "winkit/Window.h"

#include <commctrl.h>
#include <vector>

namespace testkit {

namespace {

// The filter for MatchTopLevel and its result. A null name or a process id of 0 matches anything,
// and `found` stays null when no window passes.
struct Search {
    const wchar_t* className;
    const wchar_t* title;
    DWORD processId;
    HWND found;
};

// Returning TRUE goes on to the next window; the first that passes every test is stored, and FALSE
// ends the enumeration. Class and title must match exactly, including case.
BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    if (!::IsWindowVisible(hwnd))
        return TRUE;
    if (search->processId) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        if (pid != search->processId)
            return TRUE;
    }
    if (search->className) {
        wchar_t name[256] = L"";
        ::GetClassNameW(hwnd, name, 256);
        if (std::wstring(name) != search->className)
            return TRUE;
    }
    if (search->title && winkit::Window::TextOf(hwnd) != search->title)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

// EnumChildWindows descends into children of children by itself, so the flat list holds the whole
// tree.
std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    ::EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

} // namespace

// Looks before it checks the time, so a time-out of 0 still makes one search. Later searches
// follow at pauses of 20 ms.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD processId, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        Search search{className, title, processId, nullptr};
        ::EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        if (::GetTickCount() - start >= timeoutMs)
            return nullptr;
        ::Sleep(20);
    }
}

bool WaitForNoWindow(const wchar_t* className, const wchar_t* title, DWORD processId, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        Search search{className, title, processId, nullptr};
        ::EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            return true;
        // An unsigned difference, which stays right when the tick count wraps around.
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(20);
    }
}

bool WaitUntilAnswering(HWND window, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    // WM_NULL has no effect, but a window of another thread can answer it only once that thread
    // takes messages. The result is 0 on a time-out and also when the window no longer exists.
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

bool WaitUntilGone(HWND window, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (::IsWindow(window) && ::IsWindowVisible(window)) {
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(20);
    }
    return true;
}

HWND FindChildWithText(HWND parent, const std::wstring& text)
{
    for (HWND child : Children(parent))
        if (winkit::Window::TextOf(child) == text)
            return child;
    return nullptr;
}

std::vector<std::wstring> ChildTexts(HWND parent)
{
    std::vector<std::wstring> texts;
    for (HWND child : Children(parent))
        texts.push_back(winkit::Window::TextOf(child));
    return texts;
}

// GetDlgItem looks at direct children only; for a deeper one use FindDescendantWithId. True means
// that the click was queued, not that it had an effect.
bool ClickChildButton(HWND parent, int id)
{
    HWND button = ::GetDlgItem(parent, id);
    if (!button)
        return false;
    return ::PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

void ClickAsTheUser(HWND window)
{
    RECT r;
    ::GetWindowRect(window, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    ::SetCursorPos(x, y);
    // Each event carries the point itself: the cursor can still be moved back by a late pointer
    // event of the display on a busy machine, and a click at the cursor would then miss.
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input[2] = {};
    for (INPUT& in : input) {
        in.type = INPUT_MOUSE;
        // Absolute mouse coordinates run from 0 to 65535 across the primary screen, whatever its
        // size. On a screen 1024 wide, x = 512 becomes 512 * 65535 / 1023, rounded to 32800, and
        // the last pixel, 1023, becomes 65535.
        in.mi.dx = ::MulDiv(x, 65535, width - 1);
        in.mi.dy = ::MulDiv(y, 65535, height - 1);
    }
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

HWND FindDescendantWithId(HWND parent, int id)
{
    for (HWND child : Children(parent))
        if (::GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

// The system does not translate the pointer in a list view message between processes, so the
// LVITEMW has to lie in memory of the list's own process. It is copied as laid out here, so both
// programs need the same pointer size.
bool SelectRemoteListViewRow(HWND list, int row)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(list, &pid);
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return false;
    bool done = false;
    auto* remote = static_cast<LVITEMW*>(::VirtualAllocEx(process, nullptr, sizeof(LVITEMW), MEM_COMMIT, PAGE_READWRITE));
    if (remote) {
        LVITEMW lv = {};
        // The list changes just the bits named in the mask. Other rows are not deselected here.
        lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        lv.state = LVIS_SELECTED | LVIS_FOCUSED;
        if (::WriteProcessMemory(process, remote, &lv, sizeof lv, nullptr))
            done = ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote)) != 0;
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return done;
}

std::vector<std::vector<std::wstring>> RemoteListViewRows(HWND list)
{
    std::vector<std::vector<std::wstring>> rows;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(list, &pid);
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return rows;
    const SIZE_T textChars = 1024;
    // One block serves both: the LVITEMW at its start and the text buffer right behind it.
    SIZE_T size = sizeof(LVITEMW) + textChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    if (remote) {
        HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
        // A list without a header control is read as a single column.
        int columns = header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
        if (columns < 1)
            columns = 1;
        int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int item = 0; item < count; ++item) {
            std::vector<std::wstring> row;
            for (int sub = 0; sub < columns; ++sub) {
                LVITEMW lv = {};
                lv.iSubItem = sub;
                lv.cchTextMax = static_cast<int>(textChars);
                // An address in the other process: the list writes there, and here it can be
                // reached only through ReadProcessMemory.
                lv.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
                ::WriteProcessMemory(process, remote, &lv, sizeof(lv), nullptr);
                LRESULT got = ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                             reinterpret_cast<LPARAM>(remote));
                std::vector<wchar_t> text(textChars + 1, 0);
                ::ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), textChars * sizeof(wchar_t), nullptr);
                // The message returns the number of characters copied, which sets the length. The
                // limit of 1024 includes the terminator, so a longer text arrives cut to 1023
                // characters.
                row.push_back(std::wstring(text.data(), got > 0 ? static_cast<size_t>(got) : 0));
            }
            rows.push_back(row);
        }
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return rows;
}

Program::~Program()
{
    Kill();
}

bool Program::Start(const std::wstring& path, const std::wstring& arguments)
{
    // An object holds one process at a time, so an earlier one is ended first, even if the new
    // start then fails.
    Kill();
    // The quotes keep a path with spaces together as the program's first argument.
    std::wstring command = L"\"" + path + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    // CreateProcessW may write into the command line, so it gets a modifiable copy with its own
    // terminator.
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    ::CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    return true;
}

// False at once when no program was started. The handle stays open, so it can be called again
// after a time-out; `exitCode` is written only when the program has ended.
bool Program::Wait(DWORD timeoutMs, DWORD* exitCode) const
{
    if (!process_ || ::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode)
        ::GetExitCodeProcess(process_, exitCode);
    return true;
}

void Program::Kill()
{
    if (!process_)
        return;
    // A wait of 0 just asks whether the program has already ended. TerminateProcess returns before
    // the process is gone, hence the second wait of up to 5 seconds.
    if (::WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, 5000);
    }
    ::CloseHandle(process_);
    // Cleared so that a further Kill, such as the destructor's, does nothing and the closed handle
    // is not used again.
    process_ = nullptr;
    processId_ = 0;
}

} // namespace testkit
