// Devicedesk.exe started against the simulated device and driven from outside: the
// device-settings page when the program's read never reached it, after its read failed, when
// the device is read (again) while the page is open, and a save whose write the port cuts short.
// The wire log and the device's state file show what reaches the device; the page shows what
// it holds.
#include "pageframework/FrameMessages.h"
#include "testkit/CommSandbox.h"
#include "testkit/OtherWindows.h"
#include "testkit/Screenshot.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <commctrl.h>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

namespace {

const wchar_t kFrameClass[] = L"VQUtilMainFrame";
const wchar_t kTitle[] = L"VQ-K710 Utility Ver.1.00";
const int kSaveButton = 1026;
const int kCleaningTime = 5002;
const int kPowerSaving = 8040;
const int kValidationTop = 5014;
const int kPowerSavingSpin = 8041;
const DWORD kStartMs = 30000;
// The save closes the port and waits 20 s before it looks for the device again.
const DWORD kSaveMs = 120000;

std::wstring BinFile(const std::wstring& name)
{
    std::string bin = VQ_BIN_DIR;
    return std::wstring(bin.begin(), bin.end()) + L"\\" + name;
}

struct ControlSearch {
    int id;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (::GetDlgCtrlID(hwnd) != search->id || (search->visibleOnly && !::IsWindowVisible(hwnd)))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// A control of the main window at any depth, by id.
HWND FindControl(HWND frame, int id, bool visibleOnly = false)
{
    ControlSearch search{id, visibleOnly, nullptr};
    ::EnumChildWindows(frame, &MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ClassSearch {
    const wchar_t* name;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<ClassSearch*>(param);
    wchar_t name[64] = L"";
    ::GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) != search->name)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND FindDescendantOfClass(HWND parent, const wchar_t* className)
{
    ClassSearch search{className, nullptr};
    ::EnumChildWindows(parent, &MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct DialogSearch {
    DWORD pid;
    bool messageBoxOnly;
    HWND found;
};

// The longest text of a message box.
std::wstring MessageText(HWND box)
{
    std::wstring text;
    for (const std::wstring& t : testkit::ChildTexts(box))
        if (t.size() > text.size())
            text = t;
    return text;
}

BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<DialogSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[16] = L"";
    ::GetClassNameW(hwnd, name, 16);
    if (pid != search->pid || !::IsWindowVisible(hwnd) || std::wstring(name) != L"#32770")
        return TRUE;
    // The communication-state dialog is the one with a progress bar.
    if (search->messageBoxOnly && ::FindWindowExW(hwnd, nullptr, PROGRESS_CLASSW, nullptr))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// A visible dialog (or only a message box) of the program, or null.
HWND ProgramDialog(DWORD pid, bool messageBoxOnly)
{
    DialogSearch search{pid, messageBoxOnly, nullptr};
    ::EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (HWND box = ProgramDialog(pid, true))
            return box;
        if (::GetTickCount() - start >= timeoutMs)
            return nullptr;
        ::Sleep(50);
    }
}

// Waits until the program has no dialog open any more; the text of a message box that stays
// (an error), or empty.
std::wstring WaitForNoDialog(DWORD pid, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    int quiet = 0;
    while (::GetTickCount() - start < timeoutMs) {
        if (HWND box = ProgramDialog(pid, true))
            return MessageText(box);
        HWND dialog = ProgramDialog(pid, false);
        quiet = dialog ? 0 : quiet + 1;
        if (quiet >= 10)
            return std::wstring();
        ::Sleep(100);
    }
    return L"(still busy)";
}

// Answers every message box of the program with OK until it has had no dialog for a second;
// their texts.
std::vector<std::wstring> AnswerMessageBoxes(DWORD pid, DWORD timeoutMs)
{
    std::vector<std::wstring> texts;
    const DWORD start = ::GetTickCount();
    int quiet = 0;
    while (quiet < 10 && ::GetTickCount() - start < timeoutMs) {
        if (HWND box = ProgramDialog(pid, true)) {
            testkit::WaitUntilAnswering(box);
            texts.push_back(MessageText(box));
            testkit::ClickChildButton(box, IDOK);
            testkit::WaitUntilGone(box);
            quiet = 0;
        } else {
            quiet = ProgramDialog(pid, false) ? 0 : quiet + 1;
        }
        ::Sleep(100);
    }
    return texts;
}

// Waits until the status pane has seen the device, so that a save may start.
bool WaitOnline(HWND frame)
{
    HWND online = nullptr;
    for (DWORD waited = 0; !online && waited < kStartMs; waited += 50, ::Sleep(50))
        online = testkit::FindChildWithText(frame, L"Online");
    return online != nullptr;
}

// Starts the program on the simulated device's port; its main window once the status pane
// has seen the device, or null.
HWND StartOnline(testkit::Program& program)
{
    if (!program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"))
        return nullptr;
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    return frame && WaitOnline(frame) ? frame : nullptr;
}

// Shows the device-settings page (the first under the second heading of the tree menu); its
// cleaning-time edit once it shows, or null.
HWND ShowDevicePage(HWND frame)
{
    HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
    auto item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, item));
    item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, item));
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, item);
    HWND time = nullptr;
    for (int i = 0; i < 100 && !time; ++i, ::Sleep(50))
        time = FindControl(frame, kCleaningTime, true);
    return time;
}

// The Save button's command, as a click sends it.
void ClickSave(HWND save)
{
    ::PostMessageW(::GetParent(save), WM_COMMAND, MAKEWPARAM(kSaveButton, BN_CLICKED), reinterpret_cast<LPARAM>(save));
}

// The Save button's command sent (also to a disabled button): true when the pane was done
// with it within a few seconds, as when it starts no save (a save shows its dialog and waits
// 20 s for the device).
bool SaveEndsAtOnce(HWND save)
{
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(::GetParent(save), WM_COMMAND, MAKEWPARAM(kSaveButton, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(save), SMTO_NORMAL, 5000, &answer) != 0;
}

// Waits until a control of the main window shows `text`.
bool WaitForText(HWND frame, int id, const std::wstring& text, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 100, ::Sleep(100))
        if (winkit::Window::TextOf(FindControl(frame, id, true)) == text)
            return true;
    return false;
}

// Waits until the status pane shows `state` ("Online", "Offline").
bool WaitForState(HWND frame, const wchar_t* state, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 100, ::Sleep(100))
        if (testkit::FindChildWithText(frame, state))
            return true;
    return false;
}

void TakeScreenshotIfAsked(const char* name)
{
    if (const char* folder = std::getenv("TUNEPANEL_SCREENSHOT")) {
        std::string path = std::string(folder) + "\\" + name + ".png";
        testkit::TakeScreenshot(std::wstring(path.begin(), path.end()));
    }
}

// The device as a technician finds it: values that are not the page's defaults.
const char kDeviceValues[] = "cv.118=1581\ncv.120=90\ncv.121=400\ncv.122=180\ncv.124=36\ncv.126=18\ncv.128=36000\n"
                             "sp.1=1\nsp.2=25\nmsw.1=00010001\nmsw.8=00000001\npsp=3\n";

// The device's values of the page, as its state file holds them.
std::vector<std::string> DeviceValues(const vqtest::CommSandbox& sandbox)
{
    std::vector<std::string> values;
    for (const char* key : {"cv.118", "cv.120", "cv.121", "cv.122", "cv.124", "cv.126", "cv.128", "sp.1", "sp.2",
                            "msw.1", "msw.8", "psp"})
        values.push_back(std::string(key) + "=" + sandbox.StateValue(key));
    return values;
}

// Starts the program on the device as a technician finds it and shows the device-settings page
// once the read at start is over; the main window, or null.
HWND StartOnTheDevicePage(vqtest::CommSandbox& sandbox, testkit::Program& program)
{
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(kDeviceValues);
    if (!program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"))
        return nullptr;
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    if (!frame || !WaitOnline(frame) || WaitForNoDialog(program.ProcessId(), kStartMs) != L"")
        return nullptr;
    return ShowDevicePage(frame) ? frame : nullptr;
}

} // namespace

namespace {

struct StopBeforeThePages {
    const char* name;
    const char* state;     // what makes the read at start stop before the pages
    const wchar_t* notice;  // what the read says
};

void PrintTo(const StopBeforeThePages& stop, std::ostream* out)
{
    *out << stop.name;
}

class TunepanelProgramUnread : public ::testing::TestWithParam<StopBeforeThePages> {};

} // namespace

// The read at start stops before the pages read the device: the device-settings page holds no
// value of this device, so it shows none (the stored ones, here the defaults of a first run,
// are not the device's), Save stays off, and even a click that reaches it writes nothing.
TEST_P(TunepanelProgramUnread, APageThatReadNothingWritesNothing)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(std::string(kDeviceValues) + GetParam().state);
    const std::vector<std::string> device = DeviceValues(sandbox);

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    ASSERT_NE(nullptr, WaitForMessageBox(program.ProcessId(), kStartMs));
    const std::vector<std::wstring> notices = AnswerMessageBoxes(program.ProcessId(), kStartMs);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(GetParam().notice, notices[0]);
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    HWND save = FindControl(frame, kSaveButton);
    ASSERT_NE(nullptr, save);
    ASSERT_TRUE(WaitOnline(frame));

    HWND time = ShowDevicePage(frame);
    ASSERT_NE(nullptr, time);
    TakeScreenshotIfAsked(GetParam().name);
    EXPECT_FALSE(::IsWindowEnabled(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kValidationTop, true)));
    EXPECT_FALSE(::IsWindowEnabled(save));

    sandbox.ClearWireLog();
    EXPECT_TRUE(SaveEndsAtOnce(save));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    EXPECT_TRUE(vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").empty());
    EXPECT_EQ(device, DeviceValues(sandbox));
    EXPECT_EQ(0, ::SendMessageW(frame, WM_UTIL_IS_MODIFIED, 0, 0));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, TunepanelProgramUnread,
    ::testing::Values(StopBeforeThePages{"AnEmptyModelName", "ident.model=\n",
                                         L"The connected printer is not supported by this utility."},
                      StopBeforeThePages{"AnotherModel", "ident.model=VQ-Z100\n",
                                         L"The connected printer is not supported by this utility."}),
    [](const ::testing::TestParamInfo<StopBeforeThePages>& info) { return std::string(info.param.name); });

// The start-up read fails on a value the device does not have: the page shows nothing and
// takes no edits, Save is off, and a click that reaches it anyway starts nothing: no setting
// mode, no restart, no message that something was saved.
TEST(TunepanelProgram, AfterAFailedReadSaveIsOffAndTheDeviceIsNotTouched)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(std::string(kDeviceValues) + "cv.118=\n");
    const std::vector<std::string> device = DeviceValues(sandbox);

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    ASSERT_NE(nullptr, WaitForMessageBox(program.ProcessId(), kStartMs));
    const std::vector<std::wstring> notices = AnswerMessageBoxes(program.ProcessId(), kStartMs);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(L"Failed to read the printer settings.", notices[0]);
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitOnline(frame));

    HWND time = ShowDevicePage(frame);
    TakeScreenshotIfAsked("AfterAFailedRead");
    ASSERT_NE(nullptr, time);
    EXPECT_FALSE(::IsWindowEnabled(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kValidationTop, true)));

    HWND save = FindControl(frame, kSaveButton);
    EXPECT_FALSE(::IsWindowEnabled(save));
    sandbox.ClearWireLog();
    EXPECT_TRUE(SaveEndsAtOnce(save));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    EXPECT_TRUE(vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").empty());
    EXPECT_EQ(device, DeviceValues(sandbox));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// The device stops answering while the page is open and comes back with other values (set at
// its panel meanwhile): the program reads it again, the page shows what was read, and Save
// with no edit leaves the device's values as they are.
TEST(TunepanelProgram, AReadWhileThePageIsOpenShowsTheDevicesValues)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(kDeviceValues);  // 06:45, 60 minutes

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitOnline(frame));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));  // the read at start
    HWND time = ShowDevicePage(frame);
    ASSERT_NE(nullptr, time);
    ASSERT_EQ(L"06:45", winkit::Window::TextOf(time));
    ASSERT_EQ(L"60", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));

    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nSilent=1\r\n");
    ASSERT_TRUE(WaitForState(frame, L"Offline", kStartMs));
    sandbox.SetState("cv.118=2590\ncv.128=12000\n");  // 10:30, 20 minutes
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    ASSERT_TRUE(WaitForState(frame, L"Online", kStartMs));
    EXPECT_TRUE(WaitForText(frame, kCleaningTime, L"10:30", kStartMs));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    TakeScreenshotIfAsked("AfterARereadWhileOpen");
    EXPECT_EQ(L"20", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_TRUE(::IsWindowEnabled(time));

    ClickSave(FindControl(frame, kSaveButton));
    ASSERT_NE(nullptr, testkit::WaitForWindow(L"#32770", nullptr, program.ProcessId(), kStartMs));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kSaveMs));
    EXPECT_EQ("2590", sandbox.StateValue("cv.118"));
    EXPECT_EQ("12000", sandbox.StateValue("cv.128"));
    EXPECT_EQ(0, ::SendMessageW(frame, WM_UTIL_IS_MODIFIED, 0, 0));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// The port does not open at start: the program starts with the device offline and says so,
// and the page, opened meanwhile, shows nothing (it has read nothing of this device). Once the
// port opens, the status pane's reopen reads the device, the page shows what was read, and
// Save with no edit leaves the device's values as they are.
TEST(TunepanelProgram, APortThatOpensLateFillsThePageWhenItIsRead)
{
    vqtest::CommSandbox sandbox;
    const std::string port = "[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\n";
    sandbox.WriteIni(port + "OpenFailures=100000\r\n");
    sandbox.SetState(std::string(kDeviceValues) + "cv.118=2590\ncv.128=12000\n");  // 10:30, 20 minutes

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    // The messages of a port that does not open, up to the status pane's.
    std::vector<std::wstring> notices;
    while (notices.empty() || notices.back() != L"Communication error.") {
        HWND box = WaitForMessageBox(program.ProcessId(), kSaveMs);
        ASSERT_NE(nullptr, box);
        notices.push_back(MessageText(box));
        ASSERT_TRUE(testkit::WaitUntilAnswering(box));
        testkit::ClickChildButton(box, IDOK);
        ASSERT_TRUE(testkit::WaitUntilGone(box));
    }
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitForState(frame, L"Offline", kStartMs));
    HWND time = ShowDevicePage(frame);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(L"", winkit::Window::TextOf(time));
    EXPECT_FALSE(::IsWindowEnabled(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_FALSE(::IsWindowEnabled(FindControl(frame, kSaveButton)));

    sandbox.WriteIni(port);  // the port opens now
    ASSERT_TRUE(WaitOnline(frame));
    EXPECT_TRUE(WaitForText(frame, kCleaningTime, L"10:30", kStartMs));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    EXPECT_EQ(L"20", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_TRUE(::IsWindowEnabled(time));

    ClickSave(FindControl(frame, kSaveButton));
    ASSERT_NE(nullptr, testkit::WaitForWindow(L"#32770", nullptr, program.ProcessId(), kStartMs));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kSaveMs));
    EXPECT_EQ("2590", sandbox.StateValue("cv.118"));
    EXPECT_EQ("12000", sandbox.StateValue("cv.128"));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// The device comes back from a silence with a value missing: the reread fails, and the page,
// open all along, shows nothing and takes nothing instead of its old values, and Save is off.
TEST(TunepanelProgram, AFailedReadWhileThePageIsOpenBlanksIt)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(kDeviceValues);

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitOnline(frame));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    HWND time = ShowDevicePage(frame);
    ASSERT_NE(nullptr, time);
    ASSERT_EQ(L"06:45", winkit::Window::TextOf(time));
    HWND save = FindControl(frame, kSaveButton);
    ASSERT_TRUE(::IsWindowEnabled(save));

    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nSilent=1\r\n");
    ASSERT_TRUE(WaitForState(frame, L"Offline", kStartMs));
    sandbox.SetState("cv.118=\n");
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    HWND notice = WaitForMessageBox(program.ProcessId(), kSaveMs);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(L"Failed to read the printer settings.", MessageText(notice));
    testkit::ClickChildButton(notice, IDOK);
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    TakeScreenshotIfAsked("AfterAFailedRereadWhileOpen");

    EXPECT_FALSE(::IsWindowEnabled(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_FALSE(::IsWindowEnabled(save));
    sandbox.ClearWireLog();
    EXPECT_TRUE(SaveEndsAtOnce(save));
    EXPECT_TRUE(vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").empty());
    EXPECT_EQ("90", sandbox.StateValue("cv.120"));
    EXPECT_EQ("36000", sandbox.StateValue("cv.128"));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// Without a device (the save-file mode) the setting file is the source: the page shows its
// values (here the defaults of a new printer) and takes edits.
TEST(TunepanelProgram, InTheSaveFileModeThePageWorksOnTheStoredValues)
{
    vqtest::CommSandbox sandbox;
    wchar_t name[64];
    std::swprintf(name, 64, L"TunepanelFile%lu", ::GetTickCount());
    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), std::wstring(L"/mF /bM /nM") + name));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    // The tree holds Settings > Printer Settings only.
    HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
    auto item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    item = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, item));
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, item);
    HWND time = nullptr;
    for (int i = 0; i < 100 && !time; ++i, ::Sleep(50))
        time = FindControl(frame, kCleaningTime, true);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(L"20:00", winkit::Window::TextOf(time));
    EXPECT_TRUE(::IsWindowEnabled(time));
    EXPECT_EQ(L"5", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_TRUE(::IsWindowEnabled(FindControl(frame, kPowerSavingSpin, true)));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// The port takes only so many bytes per write and says that all went well: the program writes
// the rest of every write, so each save gets the user's edit to the device, changes no other
// value and leaves the device outside its setting mode.
TEST(TunepanelProgram, WritesThePortCutsShortAreCompleted)
{
    vqtest::CommSandbox sandbox;
    testkit::Program program;
    HWND frame = StartOnTheDevicePage(sandbox, program);
    ASSERT_NE(nullptr, frame);
    HWND power = FindControl(frame, kPowerSaving, true);
    ASSERT_EQ(L"60", winkit::Window::TextOf(power));

    std::vector<std::string> expected = DeviceValues(sandbox);
    for (int limit : {7, 88}) {
        SCOPED_TRACE("WriteLimit=" + std::to_string(limit));
        const int minutes = limit == 7 ? 10 : 45;
        ::SendMessageW(FindControl(frame, kPowerSavingSpin, true), UDM_SETPOS32, 0, minutes);
        ASSERT_EQ(std::to_wstring(minutes), winkit::Window::TextOf(power));
        sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nWriteLimit=" +
                         std::to_string(limit) + "\r\nPartialWriteOk=1\r\n");
        ClickSave(FindControl(frame, kSaveButton));
        ASSERT_NE(nullptr, testkit::WaitForWindow(L"#32770", nullptr, program.ProcessId(), kStartMs));
        EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kSaveMs));
        expected[6] = "cv.128=" + std::to_string(minutes * 600);
        EXPECT_EQ(expected, DeviceValues(sandbox));
        EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));
        EXPECT_EQ(0, ::SendMessageW(frame, WM_UTIL_IS_MODIFIED, 0, 0));
    }

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// Another program takes the port while the program runs (the status pane, which saw the
// device, still says Online). Save then tries the port behind its dialog, so the window
// answers meanwhile; when the port does not open nothing reaches the device, one message
// says that the settings could not be saved, and the pane shows the device unreached. Once
// the port is free again the pane opens it and reads the device.
TEST(TunepanelProgram, APortTakenByAnotherProgramEndsTheSaveWithOneMessage)
{
    vqtest::CommSandbox sandbox;
    const std::string device = "[Device]\r\nOfflineMs=300\r\n";
    sandbox.WriteIni(device);
    sandbox.SetState(kDeviceValues);
    const std::vector<std::string> values = DeviceValues(sandbox);

    testkit::Program program;
    HWND frame = StartOnline(program);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));  // the read at start
    ASSERT_NE(nullptr, ShowDevicePage(frame));

    sandbox.WriteIni(device + "[Port1]\r\nKind=USB\r\nName=USB001\r\nHeld=1\r\n");
    sandbox.ClearWireLog();
    auto opens = [&sandbox] { return vqtest::Named(sandbox.ReadWireLog(), "VQC_Open").size(); };
    ClickSave(FindControl(frame, kSaveButton));
    // The window answers while the port is tried: before the last of its ten opens.
    for (DWORD waited = 0; opens() < 2 && waited < kStartMs; waited += 50)
        ::Sleep(50);
    DWORD_PTR answer = 0;
    ASSERT_NE(0, ::SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, kSaveMs, &answer));
    const size_t opensAtAnswer = opens();
    TakeScreenshotIfAsked("WhileATakenPortIsTried");
    EXPECT_LT(opensAtAnswer, 10u);

    HWND box = WaitForMessageBox(program.ProcessId(), kSaveMs);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(nullptr, testkit::FindChildWithText(frame, L"Offline"));  // when the message shows
    TakeScreenshotIfAsked("AfterATakenPortWasTried");
    EXPECT_EQ(std::vector<std::wstring>{L"The settings could not be saved."},
              AnswerMessageBoxes(program.ProcessId(), kStartMs));
    EXPECT_TRUE(vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").empty());
    EXPECT_EQ(values, DeviceValues(sandbox));
    EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));
    EXPECT_NE(nullptr, testkit::FindChildWithText(frame, L"Offline"));
    EXPECT_EQ(nullptr, testkit::FindChildWithText(frame, L"Online"));

    sandbox.WriteIni(device);  // the other program lets the port go
    EXPECT_TRUE(WaitOnline(frame));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    EXPECT_FALSE(vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").empty());  // the device was read

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// An earlier run was killed right after Save: the device is still in its setting mode, where
// it answers nothing but its setting commands. The next start notices, takes it out of the
// mode and reads it as usual.
TEST(TunepanelProgram, ADeviceLeftInItsSettingModeIsTakenOutAtStart)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(std::string(kDeviceValues) + "ust.mode=1\n");
    const std::vector<std::string> device = DeviceValues(sandbox);

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitOnline(frame));
    const std::vector<std::wstring> notices = AnswerMessageBoxes(program.ProcessId(), kStartMs);
    EXPECT_TRUE(notices.empty()) << (notices.empty() ? std::string() : std::string(notices[0].begin(), notices[0].end()));
    EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));
    EXPECT_EQ(device, DeviceValues(sandbox));

    HWND time = ShowDevicePage(frame);
    ASSERT_NE(nullptr, time);
    EXPECT_TRUE(::IsWindowEnabled(time));
    EXPECT_EQ(L"06:45", winkit::Window::TextOf(time));
    EXPECT_EQ(L"60", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

namespace {

const int kPrinterLine = 1021;  // the status pane's printer name

// Starts the program on the device of the test's sandbox and, once the read at start is over
// without a word, opens the device-settings page: false when it did not get so far.
bool StartWithThePageOpen(testkit::Program& program, HWND* frame, HWND* time)
{
    if (!program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"))
        return false;
    *frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    if (!*frame || !WaitOnline(*frame) || !WaitForNoDialog(program.ProcessId(), kStartMs).empty())
        return false;
    *time = ShowDevicePage(*frame);
    return *time != nullptr;
}

// The device stops answering until the status pane says so, takes `state` meanwhile (changed
// at its panel, or another device in its place) and answers again.
bool AwayAndBack(vqtest::CommSandbox& sandbox, HWND frame, const std::string& state)
{
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nSilent=1\r\n");
    if (!WaitForState(frame, L"Offline", kStartMs))
        return false;
    sandbox.SetState(state);
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    return true;
}

} // namespace

// While the device is away it is swapped for another model (the model name and a value set
// meanwhile): when it answers again it is named and checked as at start, and not being this
// program's model it is said so; the status pane keeps no name of the earlier device, the
// page, open all along, shows none of its values and Save stays off, so that nothing is
// written to it. Once the earlier model is back, it is read and shown again.
TEST(TunepanelProgram, ADeviceSwappedForAnotherModelIsNotTaken)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(kDeviceValues);  // 06:45
    testkit::Program program;
    HWND frame = nullptr, time = nullptr;
    ASSERT_TRUE(StartWithThePageOpen(program, &frame, &time));
    ASSERT_EQ(L"06:45", winkit::Window::TextOf(time));
    HWND save = FindControl(frame, kSaveButton);
    ASSERT_TRUE(::IsWindowEnabled(save));
    ASSERT_EQ(L"Printer: VQ-K710-HX", winkit::Window::TextOf(FindControl(frame, kPrinterLine)));

    ASSERT_TRUE(AwayAndBack(sandbox, frame, "ident.model=VQ-Z100\ncv.118=2590\n"));  // 10:30
    HWND notice = WaitForMessageBox(program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(L"The connected printer is not supported by this utility.", MessageText(notice));
    testkit::ClickChildButton(notice, IDOK);
    // The page learns of the read once it has ended.
    EXPECT_TRUE(WaitForText(frame, kCleaningTime, L"", kStartMs));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    TakeScreenshotIfAsked("AfterASwapForAnotherModel");

    EXPECT_EQ(L"Printer: Unknown", winkit::Window::TextOf(FindControl(frame, kPrinterLine)));
    EXPECT_FALSE(::IsWindowEnabled(time));
    EXPECT_FALSE(::IsWindowEnabled(save));
    sandbox.ClearWireLog();
    EXPECT_TRUE(SaveEndsAtOnce(save));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    EXPECT_TRUE(vqtest::Named(sandbox.ReadWireLog(), "VQC_Write").empty());
    EXPECT_EQ("2590", sandbox.StateValue("cv.118"));
    EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));

    ASSERT_TRUE(AwayAndBack(sandbox, frame, "ident.model=VQ-K710-HX\n"));
    EXPECT_TRUE(WaitForText(frame, kCleaningTime, L"10:30", kStartMs));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));
    EXPECT_EQ(L"Printer: VQ-K710-HX", winkit::Window::TextOf(FindControl(frame, kPrinterLine)));
    EXPECT_TRUE(::IsWindowEnabled(time));
    EXPECT_TRUE(::IsWindowEnabled(save));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// The port takes two bytes of each write and says that all went well: the reads of the device's
// name and identity at start write the rest of each command, as the engines do, and get their
// answers. The program starts without a word, and the device, not in its setting mode, is not
// sent out of it (which would restart it and hold the start up for 20 seconds).
TEST(TunepanelProgram, AtStartTheNameReadsWriteWhatThePortCutsShort)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nWriteLimit=2\r\n"
                     "PartialWriteOk=1\r\n");
    sandbox.SetState(kDeviceValues);
    const std::vector<std::string> device = DeviceValues(sandbox);

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    // What the start says, if anything, before the main window shows.
    std::vector<std::wstring> notices;
    HWND frame = nullptr;
    for (DWORD start = ::GetTickCount(); !frame && ::GetTickCount() - start < kSaveMs; ::Sleep(100)) {
        if (HWND box = ProgramDialog(program.ProcessId(), true)) {
            notices.push_back(MessageText(box));
            testkit::ClickChildButton(box, IDOK);
        }
        frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), 0);
    }
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitOnline(frame));
    for (const std::wstring& notice : AnswerMessageBoxes(program.ProcessId(), kStartMs))
        notices.push_back(notice);
    EXPECT_TRUE(notices.empty()) << (notices.empty() ? std::string() : std::string(notices[0].begin(), notices[0].end()));
    EXPECT_EQ(L"Printer: VQ-K710-HX", winkit::Window::TextOf(FindControl(frame, kPrinterLine)));
    HWND time = ShowDevicePage(frame);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(L"06:45", winkit::Window::TextOf(time));

    const std::vector<vqtest::WireEntry> log = sandbox.ReadWireLog();
    EXPECT_TRUE(vqtest::Named(log, "Restart").empty());
    const std::vector<uint8_t> written = vqtest::AllWritten(log);
    const std::vector<uint8_t> modeExit{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};
    EXPECT_EQ(written.end(), std::search(written.begin(), written.end(), modeExit.begin(), modeExit.end()));
    EXPECT_EQ(device, DeviceValues(sandbox));
    EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// Save pressed a second time while the save runs (at once, as its dialog shows, and while the
// device restarts) does nothing: one save reaches the device, no message says that the settings
// could not be saved, and nothing is left unsaved.
TEST(TunepanelProgram, SavePressedAgainWhileASaveRunsDoesNothing)
{
    vqtest::CommSandbox sandbox;
    testkit::Program program;
    HWND frame = StartOnTheDevicePage(sandbox, program);
    ASSERT_NE(nullptr, frame);
    HWND save = FindControl(frame, kSaveButton);
    ASSERT_NE(nullptr, save);

    for (DWORD againMs : {100, 600, 3000}) {
        SCOPED_TRACE("pressed again after " + std::to_string(againMs) + " ms");
        const int minutes = 10 + static_cast<int>(againMs % 7);
        ::SendMessageW(FindControl(frame, kPowerSavingSpin, true), UDM_SETPOS32, 0, minutes);
        sandbox.ClearWireLog();
        ::SetForegroundWindow(frame);
        testkit::ClickAsTheUser(save);
        ::Sleep(againMs);
        testkit::ClickAsTheUser(save);
        if (againMs == 3000)
            TakeScreenshotIfAsked("SavePressedAgain");
        EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kSaveMs));
        int modeEntries = 0;
        for (const vqtest::WireEntry& write : vqtest::Named(sandbox.ReadWireLog(), "VQC_Write"))
            if (write.written == std::vector<uint8_t>{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 'I', 'N'})
                ++modeEntries;
        EXPECT_EQ(1, modeEntries);
        EXPECT_EQ(std::to_string(minutes * 600), sandbox.StateValue("cv.128"));
        EXPECT_EQ(0, ::SendMessageW(frame, WM_UTIL_IS_MODIFIED, 0, 0));
    }

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}
