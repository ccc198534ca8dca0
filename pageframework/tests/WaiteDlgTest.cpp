/*
 * Runs the wait dialog against a real child program and against paths that cannot be started.
 * DoModal blocks the test thread, so a second thread finds the box, reads its texts, sends it the
 * messages a user could close it with, and then sets a named event that lets the child end. The
 * child learns the event's name from an environment variable it inherits. Without a running
 * program, DoModal has to return without outside help.
 */
#include "pageframework/WaiteDlg.h"
#include "pageframework/resource.h"
#include "testkit/Gui.h"
#include "testkit/OtherWindows.h"
#include "testkit/Screenshot.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <thread>

namespace {

std::wstring TestProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1) + name;
}

TEST(WaiteDlgTest, StaysUpWhileTheProgramRunsAndTheUserCannotEndIt)
{
    wchar_t eventName[64];
    std::swprintf(eventName, 64, L"VqWaiteeRelease_%lu", ::GetCurrentProcessId());
    // Made before DoModal because the child opens the event by name and gives up if it does not
    // exist. It is manual-reset, so it stays set even if the child waits late.
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, eventName);
    ::SetEnvironmentVariableW(L"VQ_WAITEE_EVENT", eventName);

    CWaiteDlg dlg;
    dlg.SetProgramPath(TestProgram(L"waitee.exe"));
    dlg.SetTitle(L"Port tool");
    // The longest message the program shows in it: the shipped text with the longest tool name.
    dlg.SetMessage(L"Waiting for Varo Davozazevo Diva to end...");

    bool found = false, survived = false;
    std::wstring message;
    std::vector<std::wstring> clipped;
    bool ignoredOtherNotice = false;
    std::thread user([&] {
        // If no box appears within 20 seconds, the thread still sets the event below, so the child
        // is not left waiting.
        HWND box = testkit::WaitForWindow(nullptr, L"Port tool", ::GetCurrentProcessId(), 20000);
        found = box != nullptr;
        if (box) {
            message = testkit::ItemText(box, IDC_WAIT_MESSAGE);
            clipped = testkit::ClippedTexts(box);
            ::Sleep(300);  // lets it paint
            ::CreateDirectoryW(L"screens", nullptr);
            testkit::TakeScreenshot(L"screens\\wait_dialog.png");  // for a person to look at
            ::PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
            ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
            ::SendMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            ::SendMessageW(box, WM_CLOSE, 0, 0);
            ::SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
            ::SendMessageW(box, CWaiteDlg::kProgramEnded, 0, 0);
            ::SendMessageW(box, WM_NULL, 0, 0);  // handled after the posted keys
            survived = ::IsWindow(box) && ::IsWindowVisible(box);
            ignoredOtherNotice = survived;
        }
        ::SetEvent(release);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal(nullptr));
    // The thread writes the locals above by reference, so they may be read only after this join.
    user.join();
    ::CloseHandle(release);
    EXPECT_TRUE(found);
    EXPECT_TRUE(survived);
    EXPECT_TRUE(ignoredOtherNotice);
    EXPECT_EQ(L"Waiting for Varo Davozazevo Diva to end...", message);
    EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
    // The window handle must be cleared once the modal loop is over.
    EXPECT_EQ(nullptr, dlg.Handle());
}

TEST(WaiteDlgTest, AProgramThatCannotStartClosesTheDialogAtOnce)
{
    CWaiteDlg dlg;
    dlg.SetProgramPath(L"C:\\no\\such\\program.exe");
    dlg.SetTitle(L"Missing tool");
    EXPECT_EQ(IDCANCEL, dlg.DoModal(nullptr));
    EXPECT_EQ(L"C:\\no\\such\\program.exe", dlg.GetProgramPath());

    CWaiteDlg noPath;
    noPath.SetTitle(L"No tool");
    EXPECT_EQ(IDCANCEL, noPath.DoModal(nullptr));
}

} // namespace
