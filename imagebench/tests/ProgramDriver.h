// Test helper: starts a program of the build and drives its windows from outside, as a
// person would: finds dialogs and message boxes by title, reads their texts, clicks buttons.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ProgramDriver {
 public:
  ~ProgramDriver() { Kill(); }

  // The build's program folder, build/bin.
  static std::wstring BinFolder() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir = self;
    dir = dir.substr(0, dir.find_last_of(L'\\'));  // tests
    return dir.substr(0, dir.find_last_of(L'\\')) + L"\\bin";
  }

  // Starts build/bin/<name> with the test's environment; its standard error goes to
  // `standardError` (an inheritable handle) when one is given.
  bool Start(const std::wstring& name, HANDLE standardError = nullptr) {
    return StartAt(BinFolder() + L"\\" + name, BinFolder(), standardError);
  }

  // Starts a program file in a working folder with the test's environment.
  bool StartAt(const std::wstring& path, const std::wstring& folder, HANDLE standardError = nullptr) {
    std::wstring command = L"\"" + path + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (standardError) {
      si.dwFlags = STARTF_USESTDHANDLES;
      si.hStdError = standardError;
    }
    return CreateProcessW(nullptr, &command[0], nullptr, nullptr, standardError != nullptr, 0, nullptr,
                          folder.c_str(), &si, &pi_) != FALSE;
  }

  DWORD ProcessId() const { return pi_.dwProcessId; }

  // A visible top-level window of the program with this title (and class, when given).
  HWND FindWindowTitled(const std::wstring& title, const wchar_t* cls = L"#32770") const {
    struct Search {
      DWORD pid;
      const std::wstring* title;
      const wchar_t* cls;
      HWND found;
    } s{pi_.dwProcessId, &title, cls, nullptr};
    struct Visit {
      static BOOL CALLBACK Window(HWND hwnd, LPARAM lp) {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
        wchar_t cls[64] = L"";
        GetClassNameW(hwnd, cls, 64);
        if (s->cls && wcscmp(cls, s->cls) != 0) return TRUE;
        if (TextOf(hwnd) != *s->title) return TRUE;
        s->found = hwnd;
        return FALSE;
      }
    };
    EnumWindows(Visit::Window, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }

  // Every visible dialog window of the program (message boxes included).
  std::vector<HWND> Dialogs() const {
    struct Search {
      DWORD pid;
      std::vector<HWND> found;
    } s{pi_.dwProcessId, {}};
    struct Visit {
      static BOOL CALLBACK Window(HWND hwnd, LPARAM lp) {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t cls[64] = L"";
        GetClassNameW(hwnd, cls, 64);
        if (pid == s->pid && IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0) s->found.push_back(hwnd);
        return TRUE;
      }
    };
    EnumWindows(Visit::Window, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }

  HWND WaitWindow(const std::wstring& title, DWORD timeoutMs = 20000) const {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
      if (HWND h = FindWindowTitled(title)) {
        Sleep(100);  // let it finish its start
        return h;
      }
      if (HasExited()) return nullptr;
      Sleep(30);
    }
    return nullptr;
  }

  static std::wstring TextOf(HWND hwnd) {
    wchar_t text[2048] = L"";
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    return text;
  }

  // The message text of a message box.
  static std::wstring MessageText(HWND box) {
    std::vector<HWND> statics;
    struct Visit {
      static BOOL CALLBACK Child(HWND child, LPARAM lp) {
        wchar_t cls[64] = L"";
        GetClassNameW(child, cls, 64);
        if (_wcsicmp(cls, L"Static") == 0) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(child);
        return TRUE;
      }
    };
    EnumChildWindows(box, Visit::Child, reinterpret_cast<LPARAM>(&statics));
    for (HWND s : statics) {
      std::wstring t = TextOf(s);
      if (!t.empty()) return t;
    }
    return std::wstring();
  }

  // Waits for a message box with this caption; answers its text and closes it with OK.
  bool Answer(const std::wstring& caption, std::wstring& text, DWORD timeoutMs = 20000) {
    HWND box = WaitWindow(caption, timeoutMs);
    if (!box) return false;
    text = MessageText(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    const DWORD start = GetTickCount();
    while (IsWindow(box) && GetTickCount() - start < 10000) Sleep(20);
    return !IsWindow(box);
  }

  // A button command, posted: the handler may open a modal window.
  static void Post(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // A click on a check box or radio button, waiting for its handler.
  static void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

  bool HasExited() const { return !pi_.hProcess || WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }
  bool WaitExit(DWORD timeoutMs, DWORD* code = nullptr) {
    if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(pi_.hProcess, code);
    return true;
  }
  void Kill() {
    if (pi_.hProcess) {
      if (!HasExited()) {
        TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 5000);
      }
      CloseHandle(pi_.hProcess);
      CloseHandle(pi_.hThread);
    }
    pi_ = PROCESS_INFORMATION{};
  }

 private:
  PROCESS_INFORMATION pi_{};
};
