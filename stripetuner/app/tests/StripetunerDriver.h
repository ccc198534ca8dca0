#pragma once
// Test helper: starts Stripetuner.exe of the build and drives its windows from outside, as a
// user would, through window messages.
#include <windows.h>

#include <string>

namespace stdriver {

inline std::wstring TextOf(HWND hwnd) {
    // WM_GETTEXT is passed to the other process (GetWindowText would answer only the caption the
    // window manager keeps, which a rich edit does not use).
    static wchar_t text[8192];
    text[0] = 0;
    DWORD_PTR got = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 8192, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &got);
    return std::wstring(text, got < 8192 ? got : 0);
}

struct Search {
    DWORD pid;
    const std::wstring* title;
    HWND except;
    HWND found;
};

inline BOOL CALLBACK Visit(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = L"";
    GetClassNameW(hwnd, cls, 64);
    if (pid != s->pid || hwnd == s->except || !IsWindowVisible(hwnd) || wcscmp(cls, L"#32770") != 0) return TRUE;
    if (TextOf(hwnd) != *s->title) return TRUE;
    s->found = hwnd;
    return FALSE;
}

class Program {
public:
    ~Program() {
        if (m_pi.hProcess) {
            if (WaitForSingleObject(m_pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(m_pi.hProcess, 1);
            CloseHandle(m_pi.hProcess);
            CloseHandle(m_pi.hThread);
        }
    }
    bool Start() {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring dir = self;
        dir = dir.substr(0, dir.find_last_of(L'\\'));
        dir = dir.substr(0, dir.find_last_of(L'\\')) + L"\\bin";
        std::wstring command = L"\"" + dir + L"\\Stripetuner.exe\"";
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        return CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &m_pi) != 0;
    }
    // A visible top-level dialog of the program with this title, other than `except`.
    HWND Find(const std::wstring& title, HWND except = nullptr) const {
        Search s{m_pi.dwProcessId, &title, except, nullptr};
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    HWND Wait(const std::wstring& title, HWND except = nullptr) const {
        for (int i = 0; i < 300; ++i) {
            if (HWND h = Find(title, except)) {
                Sleep(100);
                return h;
            }
            Sleep(50);
        }
        return nullptr;
    }
    bool WaitExit(DWORD* code, DWORD milliseconds = 20000) {
        if (WaitForSingleObject(m_pi.hProcess, milliseconds) != WAIT_OBJECT_0) return false;
        GetExitCodeProcess(m_pi.hProcess, code);
        return true;
    }

private:
    PROCESS_INFORMATION m_pi = {};
};

// The child dialog of `parent` that holds a control with this id.
inline HWND ChildDialogWith(HWND parent, int id) {
    for (HWND child = FindWindowExW(parent, nullptr, L"#32770", nullptr); child;
         child = FindWindowExW(parent, child, L"#32770", nullptr))
        if (GetDlgItem(child, id)) return child;
    return nullptr;
}

inline void PostClick(HWND dlg, int id) {
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Waits until a child dialog of `parent` holding the control is visible.
inline HWND WaitChildDialog(HWND parent, int id) {
    HWND found = nullptr;
    for (int i = 0; i < 400 && !(found && IsWindowVisible(found)); ++i, Sleep(50)) found = ChildDialogWith(parent, id);
    return found && IsWindowVisible(found) ? found : nullptr;
}

inline DWORD ReadSetting(const wchar_t* name, DWORD fallback) {
    DWORD data = fallback, size = sizeof data;
    RegGetValueW(HKEY_CURRENT_USER, L"Software\\Zentra\\Stripetuner\\Settings", name, RRF_RT_REG_DWORD, nullptr,
                 &data, &size);
    return data;
}

// Presses CHECK CURRENT READER SETTINGS and answers the report's text.
inline std::wstring CheckReport(Program& program, HWND main) {
    PostClick(main, 1230);
    HWND report = program.Wait(L"Current Cardglyd Settings");
    if (!report) return L"(no report)";
    std::wstring text = TextOf(GetDlgItem(report, 1238));
    PostClick(report, IDOK);
    for (int i = 0; i < 100 && IsWindow(report); ++i) Sleep(50);
    return text;
}

// Answers the timed message's text and closes it.
inline std::wstring TakeMessage(Program& program, HWND main) {
    HWND message = program.Wait(L"Cardglyd configuration utility", main);
    if (!message) return L"(no message)";
    std::wstring text = TextOf(GetDlgItem(message, 1238));
    PostClick(message, IDOK);
    for (int i = 0; i < 100 && IsWindow(message); ++i) Sleep(50);
    return text;
}

// Starts the program with no reader remembered; answers its main window (nullptr when it shows
// none).
inline HWND StartFresh(Program& program) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    if (!program.Start()) return nullptr;
    return program.Wait(L"Cardglyd configuration utility");
}

// Presses EXIT; answers whether the program ended with exit code 0.
inline bool ExitsCleanly(Program& program, HWND main) {
    PostClick(main, 1233);
    DWORD code = 1;
    return program.WaitExit(&code) && code == 0;
}

// CHANGE BASIC READER SETTINGS: the basic dialog once its General page shows, or nullptrs.
struct BasicDialog {
    HWND dialog;
    HWND general;
};
inline BasicDialog OpenBasic(HWND main) {
    PostClick(main, 1231);
    HWND basic = WaitChildDialog(main, 1126);
    return BasicDialog{basic, basic ? WaitChildDialog(basic, 1027) : nullptr};
}

// Send to MSR, then Close: answers the message the send showed, or "(still open)" when the
// dialog did not close.
inline std::wstring SendAndClose(Program& program, HWND main, HWND basic) {
    PostClick(basic, 1012);
    std::wstring message = TakeMessage(program, main);
    PostClick(basic, IDOK);
    for (int i = 0; i < 100 && IsWindow(basic); ++i) Sleep(50);
    return IsWindow(basic) ? L"(still open)" : message;
}

}  // namespace stdriver
