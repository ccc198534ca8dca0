// Starts Stripetuner.exe and drives it from outside, as a user would, through window messages.
#include "StripetunerDriver.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

using namespace stdriver;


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
    HWND select = WaitChildDialog(main, 1236);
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
    EXPECT_EQ(0u, ReadSetting(L"InterfaceType", 99));
    EXPECT_EQ(DWORD(-1), ReadSetting(L"DeviceIndex", 99));
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
}

// Escape as a user presses it, from outside: it cancels the interface selection and never ends
// the program; the close box does.
TEST(ProgramE2ETest, EscapeCancelsTheSelectionAndOnlyTheCloseBoxEndsTheProgram) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);
    PostClick(main, 1229);  // SELECT READER INTERFACE
    HWND select = WaitChildDialog(main, 1236);
    ASSERT_NE(nullptr, select);
    HWND combo = GetDlgItem(select, 1241);
    PostMessageW(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(combo, WM_KEYUP, VK_ESCAPE, 0);
    for (int i = 0; i < 100 && IsWindow(select) && IsWindowVisible(select); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(select) && IsWindowVisible(select)) << "Escape acts as CANCEL";
    HWND check = GetDlgItem(main, 1230);
    PostMessageW(check, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(check, WM_KEYUP, VK_ESCAPE, 0);
    // The program takes its posted messages in order: once the selection shows again, it has
    // taken the Escape.
    PostClick(main, 1229);
    ASSERT_NE(nullptr, WaitChildDialog(main, 1236)) << "the program goes on after Escape on the menu";
    DWORD code = 1;
    EXPECT_FALSE(program.WaitExit(&code, 0));

    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
    ASSERT_TRUE(program.WaitExit(&code));
    EXPECT_EQ(0u, code);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
}

namespace {

struct EditorSearch {
    const std::wstring* name;
    HWND found;
};

BOOL CALLBACK VisitEditor(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<EditorSearch*>(lp);
    wchar_t cls[64] = L"";
    GetClassNameW(hwnd, cls, 64);
    if (!IsWindowVisible(hwnd) || _wcsicmp(cls, L"Notepad") != 0) return TRUE;
    if (TextOf(hwnd).find(*s->name) == std::wstring::npos) return TRUE;
    s->found = hwnd;
    return FALSE;
}

// A visible top-level text editor window whose title names the file.
HWND FindEditorShowing(const std::wstring& name) {
    EditorSearch s{&name, nullptr};
    EnumWindows(VisitEditor, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace

namespace {

// Takes the .txt association out of the prefix for a test's time and puts it back after, so
// that the shell's Open of a text file fails whatever the prefix was given before.
class NoTxtAssociation {
public:
    NoTxtAssociation() {
        for (int i = 0; i < 2; ++i) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(kRoots[i], kPath, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
            std::wstring backup = BackupPath(i);
            HKEY saved = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, backup.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &saved,
                                nullptr) == ERROR_SUCCESS) {
                m_saved[i] = RegCopyTreeW(key, nullptr, saved) == ERROR_SUCCESS;
                RegCloseKey(saved);
            }
            RegCloseKey(key);
            RegDeleteTreeW(kRoots[i], kPath);
            RegDeleteKeyW(kRoots[i], kPath);
        }
    }
    ~NoTxtAssociation() {
        for (int i = 0; i < 2; ++i) {
            if (!m_saved[i]) continue;
            std::wstring backup = BackupPath(i);
            HKEY saved = nullptr, key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, backup.c_str(), 0, KEY_READ, &saved) == ERROR_SUCCESS) {
                if (RegCreateKeyExW(kRoots[i], kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
                    ERROR_SUCCESS) {
                    RegCopyTreeW(saved, nullptr, key);
                    RegCloseKey(key);
                }
                RegCloseKey(saved);
            }
            RegDeleteTreeW(HKEY_CURRENT_USER, backup.c_str());
            RegDeleteKeyW(HKEY_CURRENT_USER, backup.c_str());
        }
    }
    // Whether the shell still finds a command that opens a .txt file.
    static bool TxtOpens() {
        wchar_t command[MAX_PATH] = L"";
        DWORD size = MAX_PATH;
        return AssocQueryStringW(0, ASSOCSTR_COMMAND, L".txt", L"open", command, &size) == S_OK;
    }

private:
    static std::wstring BackupPath(int i) {
        return L"Software\\StripetunerTestTxt" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(i);
    }
    const HKEY kRoots[2] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    const wchar_t* const kPath = L"Software\\Classes\\.txt";
    bool m_saved[2] = {false, false};
};

}  // namespace

// HOW TO USE THIS UTILITY with the program's real shell call. With no program associated with
// .txt files the shell's Open fails, and the guide opens in the system's text editor.
TEST(ProgramE2ETest, HowToUseOpensTheGuideInTheTextEditor) {
    NoTxtAssociation noAssociation;
    ASSERT_FALSE(NoTxtAssociation::TxtOpens()) << "the prefix still opens .txt files";
    const std::wstring guide = L"HOW TO USE THIS UTILITY";
    ASSERT_EQ(nullptr, FindEditorShowing(guide)) << "an editor with the guide is open already";
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);
    PostClick(main, 1228);
    HWND editor = nullptr;
    for (int i = 0; i < 400 && !editor; ++i, Sleep(50)) editor = FindEditorShowing(guide);
    ASSERT_NE(nullptr, editor) << "no editor shows the guide";
    EXPECT_EQ(nullptr, program.Find(L"Cardglyd configuration utility", main)) << "nothing to tell the user";
    PostMessageW(editor, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && IsWindow(editor); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(editor));

    PostClick(main, 1233);  // EXIT
    DWORD code = 1;
    ASSERT_TRUE(program.WaitExit(&code));
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
}
