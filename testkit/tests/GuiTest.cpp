/*
 * Exercises the testkit helpers against real windows: controls in this process, a screenshot of
 * the display, a dialog in a second program, and the recording message box. The window tests build
 * or start their target first, act on it through testkit, then compare what can be read back.
 * ASSERT guards the steps that later lines depend on, while EXPECT lets a test go on and report
 * further differences. The second program's texts, control ids and exit code must agree with what
 * HarnessTarget.cpp sets up.
 */
#include "testkit/Gui.h"
#include "testkit/OtherWindows.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/Screenshot.h"
#include "testkit/TempFolder.h"
#include "winkit/ListView.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// For a child window the menu parameter carries the control id, which is how ItemText finds the
// edit by number later. All children share one position and size, as the tests don't depend on
// layout.
HWND MakeChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id)
{
    return ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 120, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

TEST(GuiTest, ReadsAndDrivesControls)
{
    // The system's STATIC class serves as the parent, so no window class has to be registered.
    HWND top = ::CreateWindowExW(0, L"STATIC", L"harness top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND edit = MakeChild(top, L"EDIT", L"", 0, 1);
    HWND combo = MakeChild(top, L"COMBOBOX", L"", CBS_DROPDOWNLIST, 2);
    HWND list = MakeChild(top, WC_LISTVIEWW, L"", LVS_REPORT, 3);

    testkit::SetText(edit, L"typed");
    EXPECT_EQ(L"typed", testkit::ItemText(top, 1));
    EXPECT_TRUE(testkit::IsVisible(edit));
    ::EnableWindow(edit, FALSE);
    EXPECT_FALSE(testkit::IsEnabled(edit));

    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a"));
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b"));
    // Indices count from zero, so this picks "b".
    testkit::SelectCombo(combo, 1);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), testkit::ComboItems(combo));
    EXPECT_EQ(1, testkit::ComboSelection(combo));

    winkit::ListView view(list);
    view.InsertColumn(0, L"Name", 80);
    view.InsertColumn(1, L"Value", 60, LVCFMT_RIGHT);
    // The row must exist before its second column can be filled.
    view.InsertItem(0, L"x");
    view.SetItemText(0, 1, L"1");
    EXPECT_EQ((std::vector<std::wstring>{L"Name", L"Value"}), testkit::ListViewColumns(list));
    EXPECT_EQ((std::vector<int>{80, 60}), testkit::ListViewColumnWidths(list));
    EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"x", L"1"}}), testkit::ListViewRows(list));
    // The same read through another process's memory works on our own list as well.
    EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"x", L"1"}}), testkit::RemoteListViewRows(list));

    // The process id keeps a window of the same title in another process from matching.
    EXPECT_EQ(top, testkit::WaitForWindow(L"Static", L"harness top", ::GetCurrentProcessId(), 5000));
    EXPECT_EQ(edit, testkit::FindChildWithText(top, L"typed"));
    ::DestroyWindow(top);
}

TEST(GuiTest, TakesAScreenshotOfTheDisplay)
{
    HWND top = ::CreateWindowExW(0, L"STATIC", L"screenshot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    // Lets the new window handle its pending messages, painting among them, before the picture is
    // taken.
    testkit::Pump();
    testkit::TempFolder folder;
    std::wstring path = folder.File(L"shot.png");
    // Success means that the file appeared in time; the bytes below show that it really is a PNG.
    ASSERT_TRUE(testkit::TakeScreenshot(path));
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    unsigned char magic[8] = {};
    DWORD got = 0;
    ::ReadFile(file, magic, 8, &got, nullptr);
    ::CloseHandle(file);
    // A PNG signature is eight bytes long; the first four are 89 and the letters PNG.
    EXPECT_EQ(8u, got);
    EXPECT_EQ(0x89, magic[0]);
    EXPECT_EQ('P', magic[1]);
    EXPECT_EQ('N', magic[2]);
    EXPECT_EQ('G', magic[3]);
    ::DestroyWindow(top);
}

} // namespace

namespace {

std::wstring BesideThisProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // The +1 keeps the backslash: in "C:\t\a.exe" the last one is at index 4, so five characters,
    // "C:\t\", stay in front of the name. Without a backslash, npos + 1 wraps to 0 and the bare
    // name is left.
    return folder.substr(0, folder.rfind(L'\\') + 1) + name;
}

TEST(GuiTest, DrivesAnotherProgramsWindow)
{
    testkit::Program program;
    ASSERT_TRUE(program.Start(BesideThisProgram(L"harness_target.exe")));
    // "#32770" is the system's window class for dialogs. The generous wait covers the start of the
    // other process.
    HWND target = testkit::WaitForWindow(L"#32770", L"Harness target", program.ProcessId(), 20000);
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(L"ready", testkit::ItemText(target, 4001));
    HWND list = ::GetDlgItem(target, 4002);
    // The list belongs to another process, so pointers into this one's memory would mean nothing
    // to it; the remote variant is needed here.
    EXPECT_EQ((std::vector<std::vector<std::wstring>>{{L"speed", L"9600"}, {L"parity", L"none"}}),
              testkit::RemoteListViewRows(list));
    // The Finish button ends the dialog with 7, which wWinMain returns as the exit code checked
    // below.
    ASSERT_TRUE(testkit::ClickChildButton(target, 4003));
    DWORD code = 0;
    ASSERT_TRUE(program.Wait(20000, &code));
    EXPECT_EQ(7u, code);
}

} // namespace

namespace {

TEST(GuiTest, RecordingMessageBoxAnswersInTurn)
{
    testkit::RecordingMessageBox box;
    // Two answers for three calls: the third shows that IDOK is given once the list is used up.
    box.answers = {IDYES, IDNO};
    IMessageBox& shown = box;
    // An arbitrary value, only compared with the recorded owner and never used as a window.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(IDYES, shown.Show(owner, 0x40000, L"First?", nullptr));
    EXPECT_EQ(IDNO, shown.Show(nullptr, 0x40000, L"Second?", L"Title"));
    EXPECT_EQ(IDOK, shown.Show(nullptr, 0x10000, L"Done.", nullptr));
    ASSERT_EQ(3u, box.calls.size());
    EXPECT_EQ(owner, box.calls[0].owner);
    EXPECT_EQ(0x40000, box.calls[0].type);
    EXPECT_EQ(L"First?", box.calls[0].text);
    // A null caption must stay distinguishable from a given one.
    EXPECT_FALSE(box.calls[0].hasCaption);
    EXPECT_TRUE(box.calls[1].hasCaption);
    EXPECT_EQ(L"Title", box.calls[1].caption);
}

} // namespace
