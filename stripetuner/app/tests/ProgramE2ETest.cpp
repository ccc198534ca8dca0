// Starts Stripetuner.exe and drives it from outside, as a user would, through window messages.
#include "StripetunerDriver.h"

#include <gtest/gtest.h>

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

// HOW TO USE THIS UTILITY with the program's real shell call. This prefix associates no program
// with .txt files, so the shell's Open fails and the guide opens in the system's text editor.
TEST(ProgramE2ETest, HowToUseOpensTheGuideInTheTextEditor) {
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
