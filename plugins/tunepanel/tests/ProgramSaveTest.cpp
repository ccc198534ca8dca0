// Devicedesk.exe started against the simulated device and driven from outside: batch saves
// that reach the device-settings page before it was ever shown, after its read failed, and
// whose write the port cuts short. The wire log and the device's state file show what reaches
// the device; the page shows what the save left in the store.
#include "ExpectedCommands.h"
#include "pageframework/FrameMessages.h"
#include "testkit/CommSandbox.h"
#include "testkit/OtherWindows.h"
#include "testkit/Screenshot.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using tunepaneltest::Bytes;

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
            ::Sleep(300);
            texts.push_back(MessageText(box));
            testkit::ClickChildButton(box, IDOK);
            quiet = 0;
        } else {
            quiet = ProgramDialog(pid, false) ? 0 : quiet + 1;
        }
        ::Sleep(100);
    }
    return texts;
}

bool StartsWith(const Bytes& bytes, const Bytes& prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Waits until the status pane has seen the device, so that a save may start.
bool WaitOnline(HWND frame)
{
    HWND online = nullptr;
    for (DWORD waited = 0; !online && waited < kStartMs; waited += 50, ::Sleep(50))
        online = testkit::FindChildWithText(frame, L"Online");
    return online != nullptr;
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

} // namespace

// The read at start stops before the pages read the device (the printer is one the utility
// does not support), so the device-settings page has never loaded its blocks when the user
// saves: the save sends the stored values, and the page later shows them.
TEST(TunepanelProgram, ABatchSaveBeforeThePageWasShownSendsTheStoredValues)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState("ident.model=VQ-Z100\ncv.118=1234\ncv.121=777\ncv.128=1200\npsp=4\n");

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND notice = WaitForMessageBox(program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(L"The connected printer is not supported by this utility.", MessageText(notice));
    testkit::ClickChildButton(notice, IDOK);
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);

    // Printer Information is current; loading the other pages left the Save button off.
    HWND save = FindControl(frame, kSaveButton);
    ASSERT_NE(nullptr, save);
    EXPECT_FALSE(::IsWindowEnabled(save));
    EXPECT_EQ(nullptr, FindControl(frame, kCleaningTime, true));

    ASSERT_TRUE(WaitOnline(frame));

    sandbox.ClearWireLog();
    ClickSave(save);
    ASSERT_NE(nullptr, testkit::WaitForWindow(L"#32770", nullptr, program.ProcessId(), kStartMs));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kSaveMs));

    // The stored values are the defaults: 20:00, the printable areas 0/360/0/1523, five
    // minutes of power saving, start position 0, every switch off.
    std::vector<vqtest::WireEntry> writes = vqtest::Named(sandbox.ReadWireLog(), "VQC_Write");
    const Bytes settings = tunepaneltest::SettingCommands(20, 0, 3000, {'2', '2', '2', '0', '2', '2', '2', '0'},
                                                          {'2', '2', '2', '2', '2', '2', '2', '0'});
    std::vector<Bytes> pageWrites;
    for (const vqtest::WireEntry& write : writes)
        if (StartsWith(write.written, {0x1D, 0x28, 0x7A}) || StartsWith(write.written, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05}))
            pageWrites.push_back(write.written);
    ASSERT_EQ(2u, pageWrites.size());
    EXPECT_EQ(tunepaneltest::StartPositionCommand(0), pageWrites[0]);
    EXPECT_EQ(settings, pageWrites[1]);
    EXPECT_EQ("5120", sandbox.StateValue("cv.118"));
    EXPECT_EQ("360", sandbox.StateValue("cv.121"));
    EXPECT_EQ("3000", sandbox.StateValue("cv.128"));
    EXPECT_EQ("0", sandbox.StateValue("psp"));

    // The page, shown now, finds whole blocks with those values in the store.
    HWND time = ShowDevicePage(frame);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(L"20:00", winkit::Window::TextOf(time));
    EXPECT_EQ(L"5", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_EQ(L"0.00 mm", winkit::Window::TextOf(FindControl(frame, kValidationTop, true)));
    EXPECT_TRUE(::IsWindowEnabled(save));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// The start-up read fails on a value the device does not have: the page shows nothing and
// takes no edits, and Save leaves every value of the page on the device as it was. The user
// is told that what could not be read was not saved.
TEST(TunepanelProgram, AfterAFailedReadSaveLeavesTheDevicesValuesAndSaysSo)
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
    if (const char* shot = std::getenv("TUNEPANEL_SCREENSHOT"))
        testkit::TakeScreenshot(std::wstring(shot, shot + std::strlen(shot)));
    ASSERT_NE(nullptr, time);
    EXPECT_FALSE(::IsWindowEnabled(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(time));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_EQ(L"", winkit::Window::TextOf(FindControl(frame, kValidationTop, true)));

    HWND save = FindControl(frame, kSaveButton);
    ASSERT_TRUE(::IsWindowEnabled(save));
    sandbox.ClearWireLog();
    ClickSave(save);
    HWND result = WaitForMessageBox(program.ProcessId(), kSaveMs);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(L"The settings that could not be read from the printer were not saved.\r\nThe other settings were saved.",
              MessageText(result));
    testkit::ClickChildButton(result, IDOK);
    EXPECT_EQ(device, DeviceValues(sandbox));
    for (const vqtest::WireEntry& write : vqtest::Named(sandbox.ReadWireLog(), "VQC_Write"))
        EXPECT_FALSE(StartsWith(write.written, {0x1D, 0x28, 0x7A}) ||
                     StartsWith(write.written, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05}));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}

// The port takes only 64 of the settings' bytes: the save fails with its message, the device
// keeps its value, and the user's edit stays on the page and counts as unsaved, also after
// the device's settings are read again.
TEST(TunepanelProgram, AShortWriteFailsTheSaveAndTheEditStays)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState(kDeviceValues);

    testkit::Program program;
    ASSERT_TRUE(program.Start(BinFile(L"Devicedesk.exe"), L"/mR /rUSB001 /bM"));
    HWND frame = testkit::WaitForWindow(kFrameClass, kTitle, program.ProcessId(), kStartMs);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitOnline(frame));
    EXPECT_EQ(L"", WaitForNoDialog(program.ProcessId(), kStartMs));  // the read at start
    ASSERT_NE(nullptr, ShowDevicePage(frame));
    HWND power = FindControl(frame, kPowerSaving, true);
    ASSERT_EQ(L"60", winkit::Window::TextOf(power));
    ::SendMessageW(FindControl(frame, kPowerSavingSpin, true), UDM_SETPOS32, 0, 10);
    ASSERT_EQ(L"10", winkit::Window::TextOf(power));

    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nWriteLimit=64\r\n"
                     "PartialWriteOk=1\r\n");
    ClickSave(FindControl(frame, kSaveButton));
    HWND result = WaitForMessageBox(program.ProcessId(), kSaveMs);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(L"The settings could not be saved.", MessageText(result));
    testkit::ClickChildButton(result, IDOK);
    EXPECT_EQ("36000", sandbox.StateValue("cv.128"));
    EXPECT_EQ(1, ::SendMessageW(frame, WM_UTIL_IS_MODIFIED, 0, 0));

    // The device is read again, as the status pane does when it is back while the message is
    // open; then the page refreshes as after every save. It keeps the edit.
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(frame, WM_UTIL_STATUS_REREAD, 0, 0, SMTO_NORMAL, kStartMs, &answer);
    ::SendMessageW(frame, WM_UTIL_BATCH_SAVE_DONE, static_cast<WPARAM>(-6001), 0);
    EXPECT_EQ(L"10", winkit::Window::TextOf(power));
    EXPECT_EQ(1, ::SendMessageW(frame, WM_UTIL_IS_MODIFIED, 0, 0));
    EXPECT_EQ("36000", sandbox.StateValue("cv.128"));

    // Closing would ask about the unsaved edit.
    ::SendMessageW(frame, WM_UTIL_CLEAR_MODIFIED, 0, 0);
    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}
