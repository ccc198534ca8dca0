// Starts Stripetuner.exe and drives it from outside, as a user would, through window messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::wstring TextOf(HWND hwnd) {
    wchar_t text[512] = L"";
    GetWindowTextW(hwnd, text, 512);
    return text;
}

struct Search {
    DWORD pid;
    const std::wstring* title;
    HWND except;
    HWND found;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM lp) {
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
    bool WaitExit(DWORD* code) {
        if (WaitForSingleObject(m_pi.hProcess, 20000) != WAIT_OBJECT_0) return false;
        GetExitCodeProcess(m_pi.hProcess, code);
        return true;
    }

private:
    PROCESS_INFORMATION m_pi = {};
};

// The child dialog of `parent` that holds a control with this id.
HWND ChildDialogWith(HWND parent, int id) {
    for (HWND child = FindWindowExW(parent, nullptr, L"#32770", nullptr); child;
         child = FindWindowExW(parent, child, L"#32770", nullptr))
        if (GetDlgItem(child, id)) return child;
    return nullptr;
}

void PostClick(HWND dlg, int id) {
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

DWORD ReadValue(const wchar_t* name, DWORD fallback) {
    DWORD data = fallback, size = sizeof data;
    RegGetValueW(HKEY_CURRENT_USER, L"Software\\Zentra\\Stripetuner\\Settings", name, RRF_RT_REG_DWORD, nullptr, &data,
                 &size);
    return data;
}

}  // namespace

TEST(ProgramE2ETest, MainMenuAsksForTheInterfaceAndExitRemembersNone) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);
    for (int id : {1228, 1229, 1230, 1231, 1232, 1233, 57670}) {
        HWND button = GetDlgItem(main, id);
        ASSERT_NE(nullptr, button) << id;
        EXPECT_EQ(0, GetWindowTextLengthW(button)) << "skinned: the caption lives in the skin";
    }
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(main, 1244)));

    PostClick(main, 1230);  // CHECK CURRENT READER SETTINGS: no USB reader, so the interface selection
    HWND select = nullptr;
    for (int i = 0; i < 200 && !(select && IsWindowVisible(select)); ++i, Sleep(50)) select = ChildDialogWith(main, 1236);
    ASSERT_NE(nullptr, select);
    EXPECT_TRUE(IsWindowVisible(select));
    PostClick(select, 1236);
    PostClick(select, IDOK);
    HWND message = program.Wait(L"Cardglyd configuration utility", main);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(L"No Reader with USB interface has been found, Please Select Right Interface!",
              TextOf(GetDlgItem(message, 1238)));
    PostClick(message, IDOK);
    for (int i = 0; i < 100 && IsWindow(message); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(message));

    PostClick(main, 1233);  // EXIT
    DWORD code = 1;
    ASSERT_TRUE(program.WaitExit(&code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ(0u, ReadValue(L"InterfaceType", 99));
    EXPECT_EQ(DWORD(-1), ReadValue(L"DeviceIndex", 99));
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
}
