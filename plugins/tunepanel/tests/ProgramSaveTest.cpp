// Devicedesk.exe started against the simulated device and driven from outside: a batch save
// that reaches the device-settings page before it was ever shown. The wire log shows what
// reaches the device; the page, shown afterwards, shows what the save left in the store.
#include "ExpectedCommands.h"
#include "testkit/CommSandbox.h"
#include "testkit/OtherWindows.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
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

bool StartsWith(const Bytes& bytes, const Bytes& prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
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

    // The status pane has seen the device: a save may start.
    HWND online = nullptr;
    for (DWORD waited = 0; !online && waited < kStartMs; waited += 50, ::Sleep(50))
        online = testkit::FindChildWithText(frame, L"Online");
    ASSERT_NE(nullptr, online);

    // The Save button's command, as a click sends it.
    sandbox.ClearWireLog();
    ::PostMessageW(::GetParent(save), WM_COMMAND, MAKEWPARAM(kSaveButton, BN_CLICKED), reinterpret_cast<LPARAM>(save));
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
    HWND tree = FindDescendantOfClass(frame, WC_TREEVIEWW);
    ASSERT_NE(nullptr, tree);
    auto root = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    auto settingsHeading = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, root));
    auto devicePage = reinterpret_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, settingsHeading));
    ASSERT_NE(0, devicePage);
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, devicePage);
    HWND time = nullptr;
    for (int i = 0; i < 100 && !time; ++i, ::Sleep(50))
        time = FindControl(frame, kCleaningTime, true);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(L"20:00", winkit::Window::TextOf(time));
    EXPECT_EQ(L"5", winkit::Window::TextOf(FindControl(frame, kPowerSaving, true)));
    EXPECT_EQ(L"0.00 mm", winkit::Window::TextOf(FindControl(frame, kValidationTop, true)));
    EXPECT_TRUE(::IsWindowEnabled(save));

    ::PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(kStartMs));
}
