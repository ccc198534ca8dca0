// The main frame in this test program: its panes, its message table and its closing, over a
// menu of test plug-ins.
#include "CAppInfo.h"
#include "CExtCommandLineInfo.h"
#include "CPluginDataMgr.h"
#include "localize/CLocalizeManager.h"
#include "shellframe/CMainFrame.h"
#include "pageframework/FrameMessages.h"
#include "testkit/Gui.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

namespace {

// Each char is widened by itself, with no code page conversion, so the text has to be plain ASCII.
std::wstring Wide(const char* text)
{
    std::string s(text);
    return std::wstring(s.begin(), s.end());
}

// The services of an application, for the frame alone.
class TestApp : public IRequestApp {
public:
    // Mode 4 is also given on the command line, as "/mF", so that the parsed line agrees with the
    // start mode that Start puts in the host block.
    TestApp(const std::wstring& programFile, int mode) : appInfo(programFile)
    {
        std::wstring line = L"Devicedesk.exe";
        if (mode == 4)
            line += L" /mF";
        commandLine.ParseCommandLine(line.c_str());
        localize.SetLanguageFolder(Wide(VQ_BIN_DIR) + L"\\LANG");
    }
    // The return value is 0 for known and unknown ids alike; an unknown id leaves *out as it was,
    // so callers start from a null pointer. Each address is cast to its interface before it
    // becomes a void*, because the interface part of an object need not lie at the object's own
    // address.
    int RequestInterface(int id, void** out) override
    {
        if (!out)
            return 0;
        switch (id) {
        case REQ_COMMAND_LINE: *out = static_cast<ICommandLineInfo*>(&commandLine); break;
        case REQ_MESSAGE_BOX: *out = static_cast<IMessageBox*>(&messageBox); break;
        case REQ_APP_INFO: *out = static_cast<IAppInfo*>(&appInfo); break;
        case REQ_PLUGIN_DATA_MGR: *out = static_cast<IPluginDataMgr*>(&store); break;
        case REQ_UNSAVED_EDITS: *out = static_cast<IUnsavedEdits*>(&store); break;
        case REQ_LOCALIZE_MANAGER: *out = static_cast<ILocalizeManager*>(&localize); break;
        case REQ_REQUEST_APP: *out = static_cast<IRequestApp*>(this); break;
        default: break;
        }
        return 0;
    }
    int ReservedRequest(uint32_t, uint32_t) override { return 0; }

    CAppInfo appInfo;
    CExtCommandLineInfo commandLine;
    testkit::RecordingMessageBox messageBox;
    CLocalizeManager localize;
    CPluginDataMgr store;
};

// Item 1 has no DLL and is the heading of the other two. Item 2 (FakePageA) has SELECTING=1 and is
// therefore the page shown at the start; item 9 (FakePageB) has 2 and waits to be selected. The
// tests count on these ids.
const char kMenu[] =
    "[SETTINGS]\r\nMENU_ITEM_WIDTH=150\r\nDEFALT_FONT_SIZE=5\r\n"
    "[MENUITEM_1]\r\nITEMID=1\r\nSELECTING=0\r\nSTRING=MENU_ITEM_STR_1\r\n"
    "[MENUITEM_2]\r\nITEMID=2\r\nSELECTING=1\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=FakePageA.dll\r\nSTRING=MENU_ITEM_STR_2\r\n"
    "[MENUITEM_9]\r\nITEMID=9\r\nSELECTING=2\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=FakePageB.dll\r\nSTRING=MENU_ITEM_STR_9\r\n";

class MainFrameTest : public ::testing::Test {
protected:
    // The temporary folder plays the program's folder, so the menu file and AppInfo.ini are put
    // there before the application and the frame are made. A null menu writes no menu file at all,
    // which is the "Missing" case.
    void Start(int mode, const char* menu = kMenu)
    {
        if (menu)
            folder_.WriteFile(mode == 4 ? L"MENUITEM_SAVEFILE.DAT" : L"MENUITEM.DAT", menu);
        ::CopyFileW((Wide(VQ_BIN_DIR) + L"\\AppInfo.ini").c_str(), folder_.File(L"AppInfo.ini").c_str(), FALSE);
        // The test plug-ins write their calls to this log, which Calls reads back. The variable
        // has to be set before the frame loads them.
        log_ = folder_.File(L"calls.log");
        ::SetEnvironmentVariableW(L"FAKE_PLUGIN_LOG", log_.c_str());
        app_ = std::make_unique<TestApp>(folder_.File(L"Devicedesk.exe"), mode);
        host_ = std::make_unique<HostDataBlock>();
        // The block is cleared as raw bytes, so every field not set below is zero. The language
        // folder also relies on this: wstring::copy writes no terminator.
        std::memset(host_.get(), 0, sizeof(HostDataBlock));
        host_->langId = 0x409;
        std::wstring lang = Wide(VQ_BIN_DIR) + L"\\LANG";
        lang.copy(host_->languageFolder, 259);
        host_->startMode = mode;
        // The same store answers REQ_PLUGIN_DATA_MGR and REQ_UNSAVED_EDITS, so what is reached
        // through the host block and through the application is one set of data.
        host_->pluginDataMgr = &app_->store;
        ShellContext context;
        context.app = app_.get();
        context.host = host_.get();
        context.startupPortResult = 0x80000000u;
        frame_ = std::make_unique<CMainFrame>(context);
        ASSERT_TRUE(frame_->CreateFrame());
        frame_->Show(SW_SHOW);
        // Messages left over from creating and showing the window are handled here, so a test
        // begins with a settled frame.
        testkit::Pump();
    }
    // The window goes before its CMainFrame object, and the object before the application and host
    // block it was given. A test that has closed the frame itself skips the first step.
    void TearDown() override
    {
        if (frame_ && frame_->IsWindow())
            frame_->Destroy();
        frame_.reset();
        MSG msg;
        // A WM_QUIT left in the thread's queue would end the message loop of the next test.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }  // the frame's WM_QUIT
        ::SetEnvironmentVariableW(L"FAKE_PLUGIN_REFUSE_LEAVE", nullptr);
        ::SetEnvironmentVariableW(L"FAKE_PLUGIN_LOG", nullptr);
    }
    // The log is read anew at each call, so the result is a snapshot; with no log file yet it is
    // empty.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_.c_str());
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    // The start is held to the length of the log, so a number past its end gives an empty list
    // instead of an iterator out of range.
    std::vector<std::string> CallsSince(size_t first) const
    {
        std::vector<std::string> all = Calls();
        return std::vector<std::string>(all.begin() + std::min(first, all.size()), all.end());
    }
    bool Called(const std::string& line) const
    {
        for (const std::string& l : Calls())
            if (l == line)
                return true;
        return false;
    }
    HWND Frame() const { return frame_->Handle(); }

    // Members are destroyed from the last to the first, so the frame goes before the host block,
    // application and folder it uses. Keep this order.
    testkit::TempFolder folder_;
    std::wstring log_;
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<HostDataBlock> host_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace

TEST_F(MainFrameTest, WindowSizeTitleAndPanes)
{
    Start(0);
    RECT r = frame_->WindowRect();
    // The scaled size is cut to whole pixels, not rounded: at a scale of 1.25, 850 gives 1062.5
    // and so 1062.
    EXPECT_EQ(static_cast<int>(850 * frame_->ScaleX()), r.right - r.left);
    EXPECT_EQ(static_cast<int>(640 * frame_->ScaleY()), r.bottom - r.top);
    EXPECT_EQ(L"VQ-K710 Utility Ver.1.00", frame_->GetText());
    EXPECT_NE(nullptr, ::GetPropW(Frame(), L"VQ_UTILITY_VQ-K710"));
    // Status and batch-save rows are 65 logical pixels; the menu pane has its configured width.
    EXPECT_EQ(static_cast<int>(65 * frame_->ScaleY()), frame_->OuterSplitter().RowHeight(0));
    EXPECT_EQ(static_cast<int>(65 * frame_->ScaleY()), frame_->OuterSplitter().RowHeight(2));
    // MENU_ITEM_WIDTH=150 is taken as it stands, without the screen's scale, unlike the rows
    // above.
    EXPECT_EQ(150, frame_->InnerSplitter().ColumnWidth(0));
    RECT menu = frame_->Menu()->WindowRect();
    EXPECT_EQ(150, menu.right - menu.left);
    // The heading counts as an item too: one heading and two pages.
    EXPECT_EQ(3, frame_->Menu()->Shown().ItemCount());
    EXPECT_TRUE(Called("FakePageA ChangeMenuState 2"));  // the first page item with SELECTING 1
    EXPECT_FALSE(Called("FakePageB ChangeMenuState 2"));
}

// A menu file that gives no items (emptied, damaged or missing) still leaves the program
// usable: the status and batch-save panes have their rows beside the empty tree.
class MainFrameEmptyMenuTest : public MainFrameTest, public ::testing::WithParamInterface<const char*> {};

// Runs once each with an emptied, a damaged and a missing menu file; the outcome has to be the
// same for all three.
TEST_P(MainFrameEmptyMenuTest, StatusAndSavePanesAreLaidOut)
{
    Start(0, GetParam());
    EXPECT_EQ(0, frame_->Menu()->Shown().ItemCount());
    const int row = static_cast<int>(65 * frame_->ScaleY());
    EXPECT_EQ(row, frame_->OuterSplitter().RowHeight(0));
    EXPECT_EQ(row, frame_->OuterSplitter().RowHeight(2));
    for (HWND pane : {frame_->StatusPane()->Window(), frame_->BatchSavePane()->Window()}) {
        RECT r = {};
        ::GetWindowRect(pane, &r);
        EXPECT_TRUE(::IsWindowVisible(pane));
        EXPECT_EQ(row, r.bottom - r.top);
        // More than 800 pixels shows that the pane was stretched across the frame.
        EXPECT_LT(800, r.right - r.left);
    }
    RECT menu = frame_->Menu()->WindowRect();
    EXPECT_LT(1, menu.right - menu.left);
    // The user is told once the window shows, over it.
    EXPECT_TRUE(frame_->Menu()->MenuFileUnreadable());
    ASSERT_EQ(1u, app_->messageBox.calls.size());
    EXPECT_EQ(Frame(), app_->messageBox.calls[0].owner);
    EXPECT_EQ(MSGBOX_WARNING, app_->messageBox.calls[0].type);
    EXPECT_EQ(L"The menu file MENUITEM.DAT could not be read, so no page can be shown.\r\nPlease reinstall the program.",
              app_->messageBox.calls[0].text);
    // Showing the frame a second time must not repeat the warning, so the count stays at 1.
    frame_->Show(SW_HIDE);
    frame_->Show(SW_SHOW);
    testkit::Pump();
    EXPECT_EQ(1u, app_->messageBox.calls.size());
}

const char kGarbageMenu[] = "\x7f\x45LF\x01\x01\x01\xff\xfe]]]==\r\n[\r\n=\x02";
INSTANTIATE_TEST_SUITE_P(Menus, MainFrameEmptyMenuTest, ::testing::Values("", kGarbageMenu, nullptr),
                         [](const ::testing::TestParamInfo<const char*>& info) -> std::string {
                             // The null test has to come first, since param[0] reads through the
                             // pointer. An empty string then gives "Emptied", and a text with a
                             // first character "Damaged".
                             return !info.param ? "Missing" : info.param[0] ? "Damaged" : "Emptied";
                         });

TEST_F(MainFrameTest, MenuItemFunctionsAndBatchSaveQuestions)
{
    Start(0);
    EXPECT_FALSE(frame_->Menu()->MenuFileUnreadable());
    EXPECT_TRUE(app_->messageBox.calls.empty());
    wchar_t name[256];
    // WPARAM carries the item id in its high byte and the function in its low byte: 0x0901 is
    // function 1 of item 9. 0x2A01 below asks for item 42, which the menu does not have.
    EXPECT_EQ(1, ::SendMessageW(Frame(), 0x5F4, 0x0901, reinterpret_cast<LPARAM>(name)));
    EXPECT_STREQ(L"Printer Settings", name);
    // Function 1 needs the buffer for its text, so a null one gives an error of its own, different
    // from that of an unknown item or function.
    EXPECT_EQ(-5000, ::SendMessageW(Frame(), 0x5F4, 0x0901, 0));
    EXPECT_EQ(-9995, ::SendMessageW(Frame(), 0x5F4, 0x2A01, reinterpret_cast<LPARAM>(name)));
    EXPECT_EQ(-9995, ::SendMessageW(Frame(), 0x5F4, 0x0907, 0));  // the plug-in does not know 7
    EXPECT_EQ(1, ::SendMessageW(Frame(), 0x7EA, 0, 0));            // the current page applies its edits
    EXPECT_TRUE(Called("FakePageA CallFunction 50"));
    // This message reaches the current page as function 49, where 0x7EA above arrives as function
    // 50.
    EXPECT_EQ(0, ::SendMessageW(Frame(), 0x7E9, 0, 0));
    EXPECT_TRUE(Called("FakePageA CallFunction 49"));
    void* items = nullptr;
    ::SendMessageW(Frame(), 0x7EB, 0, reinterpret_cast<LPARAM>(&items));
    // The addresses are compared: the caller gets the menu's own list, not a copy.
    EXPECT_EQ(static_cast<void*>(&frame_->Menu()->Shown()), items);
    void* requested = nullptr;
    EXPECT_EQ(0, ::SendMessageW(Frame(), WM_UTIL_REQUEST_INTERFACE, REQ_APP_INFO, reinterpret_cast<LPARAM>(&requested)));
    // The expected side passes through IAppInfo first, as in RequestInterface; a void* made
    // straight from the CAppInfo could differ.
    EXPECT_EQ(static_cast<void*>(static_cast<IAppInfo*>(&app_->appInfo)), requested);
}

TEST_F(MainFrameTest, NoCurrentItemAndNoDialog)
{
    // The only page has SELECTING=2, so nothing is opened at the start and there is no current
    // item.
    Start(0, "[MENUITEM_1]\r\nITEMID=1\r\nSELECTING=2\r\nUSE_DLL_NAME=FakePageA.dll\r\n");
    EXPECT_EQ(nullptr, frame_->Menu()->CurrentItem());
    // With no page to apply its edits, the answer is still 1, the same as from a page that applied
    // them.
    EXPECT_EQ(1, ::SendMessageW(Frame(), 0x7EA, 0, 0));
    EXPECT_EQ(-1, ::SendMessageW(Frame(), 0x465, 0, 0));  // no dialog was created
    // 0x464 creates the job dialog and returns its window; 0x465 runs it, which is why it gave -1
    // just before.
    HWND dialog = reinterpret_cast<HWND>(::SendMessageW(Frame(), 0x464, 0, 0));
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"Communicating with the printer", winkit::Window::TextOf(dialog));
    EXPECT_EQ(0, ::SendMessageW(Frame(), 0x464, 0, 0));  // only one at a time
}

TEST_F(MainFrameTest, ClosingAsksThePageToLeave)
{
    Start(0);
    std::wstring refuse = folder_.WriteFile(L"refuse", "1");
    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_REFUSE_LEAVE", refuse.c_str());
    ::SendMessageW(Frame(), WM_CLOSE, 0, 0);
    // The page refused to leave, so the close stops there, before any question is put to the user.
    EXPECT_TRUE(frame_->IsWindow());

    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_REFUSE_LEAVE", nullptr);
    ::SendMessageW(Frame(), WM_UTIL_SET_MODIFIED, 0, 1);
    EXPECT_EQ(1, ::SendMessageW(Frame(), WM_UTIL_IS_MODIFIED, 0, 0));
    // Every answer but Yes keeps the program open with its edits: No, and Escape or the close
    // box (IDCANCEL under Wine), or a box that could not be shown.
    for (int answer : {IDNO, IDCANCEL, 0}) {
        SCOPED_TRACE(answer);
        // Taken anew in each round, so that CallsSince shows only the calls of this one close.
        const size_t before = Calls().size();
        app_->messageBox.answers.push_back(answer);
        ::SendMessageW(Frame(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(frame_->IsWindow());
        EXPECT_EQ(1, ::SendMessageW(Frame(), WM_UTIL_IS_MODIFIED, 0, 0));
        // The page left for the question shows again.
        EXPECT_EQ((std::vector<std::string>{"FakePageA ChangeMenuState 1", "FakePageA ChangeMenuState 2"}),
                  CallsSince(before));
    }
    // One box for each of the three answers; the refused close at the start added none.
    ASSERT_EQ(3u, app_->messageBox.calls.size());
    EXPECT_EQ(0x40000, app_->messageBox.calls[0].type);
    EXPECT_NE(std::wstring::npos, app_->messageBox.calls[0].text.find(L"VQ-K710 Utility"));

    app_->messageBox.answers.push_back(IDYES);
    ::SendMessageW(Frame(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(frame_->IsWindow());
    // Both pages are finalized, also FakePageB, which was never shown in this test.
    EXPECT_TRUE(Called("FakePageA Finalize 0"));
    EXPECT_TRUE(Called("FakePageB Finalize 0"));
}

// In mode 4 the modified flag brings up no question: the close calls function 25 of item 9's page,
// FakePageB, and the frame goes.
TEST_F(MainFrameTest, SaveFileModeClosesWithFunction25OfItem9)
{
    Start(4);
    ::SendMessageW(Frame(), WM_UTIL_SET_MODIFIED, 0, 1);
    ::SendMessageW(Frame(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(frame_->IsWindow());
    EXPECT_TRUE(app_->messageBox.calls.empty());
    EXPECT_TRUE(Called("FakePageB CallFunction 25"));
    EXPECT_TRUE(Called("FakePageA CallFunction 49"));  // every page refreshed once the menu was built
}

namespace {

// 200 ms keeps the dialog up long enough for the watcher thread to catch the menu busy.
DWORD WINAPI ShortJob(LPVOID)
{
    ::Sleep(200);
    return 1;
}

// Shared with the answering thread, so it has to outlive it; the test reads it only after waiting
// for that thread.
struct CloseAbout {
    HWND found = nullptr;
};

// Looks for the box for up to 200 times 50 ms, about 10 seconds. That is less than the 15 seconds
// the test waits, so the thread is done before its CloseAbout goes out of scope.
DWORD WINAPI AnswerAbout(LPVOID param)
{
    auto* close = static_cast<CloseAbout*>(param);
    for (int i = 0; i < 200 && !close->found; ++i) {
        // #32770 is the window class Windows gives to dialogs; the title tells this one from the
        // others.
        close->found = ::FindWindowW(L"#32770", L"Version Information");
        if (!close->found)
            ::Sleep(50);
    }
    if (close->found)
        ::PostMessageW(close->found, WM_COMMAND, IDOK, 0);
    return 0;
}

}  // namespace

TEST_F(MainFrameTest, JobDialogRunsWithTheMenuBusy)
{
    Start(0);
    HWND dialog = reinterpret_cast<HWND>(::SendMessageW(Frame(), 0x464, 0, 0));
    ASSERT_NE(nullptr, dialog);
    HANDLE thread = ::CreateThread(nullptr, 0, ShortJob, nullptr, 0, nullptr);
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CommJobWaitInfo info = {&thread, &event, 2, 1};
    bool busyDuring = false;
    // With no callback, the timer only puts a WM_TIMER in this thread's queue every 50 ms, so the
    // dialog's loop keeps getting messages.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, nullptr);
    // Look at the menu while the dialog's loop runs.
    std::thread watcher([&]() {
        // Looks for up to 20 times 25 ms, half a second, and stops at the first busy answer. The
        // result is read only after the join.
        for (int i = 0; i < 20 && !busyDuring; ++i) {
            busyDuring = frame_->Menu()->IsBusy();
            ::Sleep(25);
        }
    });
    // The call returns only when the job has ended, so the menu has to be watched from another
    // thread, and the checks below see the state after the job.
    EXPECT_EQ(0, ::SendMessageW(Frame(), 0x465, reinterpret_cast<WPARAM>(&info), 0));
    watcher.join();
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(busyDuring);
    EXPECT_FALSE(frame_->Menu()->IsBusy());
    EXPECT_FALSE(frame_->HasCommDialog());
    EXPECT_TRUE(frame_->IsEnabled());
    // The dialog is gone with its job; another one needs a new 0x464 first.
    EXPECT_EQ(-1, ::SendMessageW(Frame(), 0x465, reinterpret_cast<WPARAM>(&info), 0));
    ::CloseHandle(thread);
    ::CloseHandle(event);
}

TEST_F(MainFrameTest, SystemCommandOpensTheAboutBox)
{
    Start(0);
    CloseAbout close;
    // The box runs its own loop inside the SendMessage below, which returns only once the box is
    // closed. The thread that closes it therefore has to be started first.
    HANDLE answer = ::CreateThread(nullptr, 0, AnswerAbout, &close, 0, nullptr);
    ::SendMessageW(Frame(), WM_SYSCOMMAND, 0xE140, 0);
    ::WaitForSingleObject(answer, 15000);
    ::CloseHandle(answer);
    ASSERT_NE(nullptr, close.found);
    EXPECT_FALSE(::IsWindow(close.found));
}

namespace {

// The tree's nodes of the test menu: the heading (ITEMID 1) and its two pages (2, 9).
struct MenuNodes {
    HTREEITEM heading;
    HTREEITEM pageA;
    HTREEITEM pageB;
};

// Goes from the root to its first child and on to the next sibling, so it relies on the pages
// standing in the tree in the order of the menu file.
MenuNodes NodesOf(HWND tree)
{
    MenuNodes n;
    n.heading = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    n.pageA = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(n.heading)));
    n.pageB = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(n.pageA)));
    return n;
}

// Selecting by message raises the same notifications as a user's choice; the pump then lets
// messages posted on the way run before the test looks.
void Select(HWND tree, HTREEITEM node)
{
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    testkit::Pump();
}

HTREEITEM Caret(HWND tree)
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

bool IsExpanded(HWND tree, HTREEITEM node)
{
    // Masked once more, so that no other state bit can count as expanded.
    return (::SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// A left click on the middle of a node's row, as the mouse gives it.
void PostClick(HWND tree, HTREEITEM node)
{
    RECT r = {};
    std::memcpy(&r, &node, sizeof node);  // TVM_GETITEMRECT takes the node in the rectangle
    ::SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    // The messages are posted, not sent, so they wait for whichever loop runs next: the job
    // dialog's or the test's pump. A row from (0, 16) to (150, 32) is clicked at (75, 24).
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::PostMessageW(tree, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(tree, WM_LBUTTONUP, 0, at);
}

// -1 stands for no current item; no item of the test menu has that id.
int CurrentItemId(CMainFrame& frame)
{
    CMenuItem* item = frame.Menu()->CurrentItem();
    return item ? item->itemId : -1;
}

}  // namespace

TEST_F(MainFrameTest, TreeMenuSwitchesPagesUnlessAPageRefuses)
{
    Start(0);
    HWND tree = frame_->Menu()->Handle();
    MenuNodes nodes = NodesOf(tree);
    ASSERT_EQ(2, CurrentItemId(*frame_));

    Select(tree, nodes.pageB);
    EXPECT_EQ(9, CurrentItemId(*frame_));
    // The last three calls show the order of a switch: the old page leaves, the new one is
    // checked, and only then is it shown.
    EXPECT_EQ((std::vector<std::string>{"FakePageA ChangeMenuState 1", "FakePageB CheckMenuState 0",
                                        "FakePageB ChangeMenuState 2"}),
              CallsSince(Calls().size() - 3));

    // The shown page refuses to leave: it stays current and selected.
    std::wstring refuse = folder_.WriteFile(L"refuse", "1");
    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_REFUSE_LEAVE", refuse.c_str());
    size_t before = Calls().size();
    Select(tree, nodes.pageA);
    EXPECT_EQ(9, CurrentItemId(*frame_));
    // The tree had already moved its selection, so the menu has to put it back on the page that
    // stays.
    EXPECT_EQ(nodes.pageB, Caret(tree));
    // After the refusal the other page is not even checked.
    EXPECT_EQ((std::vector<std::string>{"FakePageB ChangeMenuState 1"}),
              CallsSince(before));
    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_REFUSE_LEAVE", nullptr);

    // The new page refuses in its check: the old one, which had left, shows again.
    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_REFUSE_CHECK", refuse.c_str());
    before = Calls().size();
    Select(tree, nodes.pageA);
    ::SetEnvironmentVariableW(L"FAKE_PLUGIN_REFUSE_CHECK", nullptr);
    EXPECT_EQ(9, CurrentItemId(*frame_));
    EXPECT_EQ(nodes.pageB, Caret(tree));
    EXPECT_EQ((std::vector<std::string>{"FakePageB ChangeMenuState 1", "FakePageA CheckMenuState 0",
                                        "FakePageB ChangeMenuState 2"}),
              CallsSince(before));
}

TEST_F(MainFrameTest, SelectingTheHeadingOfTheCurrentPageClosesAndOpensIt)
{
    Start(0);
    HWND tree = frame_->Menu()->Handle();
    MenuNodes nodes = NodesOf(tree);
    ASSERT_TRUE(IsExpanded(tree, nodes.heading));  // opened to show the first page
    // The length of the log is noted here so that the last check can show that no page was called
    // at all.
    size_t before = Calls().size();

    // The heading has no page of its own, so selecting it only folds the branch; item 2 stays
    // current though its node is hidden.
    Select(tree, nodes.heading);
    EXPECT_FALSE(IsExpanded(tree, nodes.heading));
    EXPECT_EQ(2, CurrentItemId(*frame_));
    // A click also gives the tree the focus (which it hands on to the page).
    ::SetFocus(tree);
    testkit::Pump();
    EXPECT_FALSE(IsExpanded(tree, nodes.heading));
    EXPECT_EQ(2, CurrentItemId(*frame_));

    Select(tree, nodes.heading);
    EXPECT_TRUE(IsExpanded(tree, nodes.heading));
    // Opening the branch again also moves the selection from the heading back to the current page.
    EXPECT_EQ(nodes.pageA, Caret(tree));
    EXPECT_EQ(2, CurrentItemId(*frame_));
    EXPECT_EQ(before, Calls().size());  // the page was neither left nor shown again
}

namespace {

// The test's side of a job: while the frame's dialog runs, clicks on the tree's second page
// and, once they are handled, notes the current item and lets the worker end.
struct ClickDuringJob {
    CMainFrame* frame;
    HWND tree;
    HTREEITEM target;
    // Set by the timer and waited for by the worker, so the job lasts until the clicks have been
    // looked at.
    HANDLE done;
    int ticks = 0;
    // Stays -1 if the second tick never came, which the test can tell from item 2.
    int currentAfterClick = -1;
};
// A timer callback gets no pointer of the caller's, so the test hands over its data here, and
// clears it once the timer is stopped.
ClickDuringJob* g_click = nullptr;

void CALLBACK ClickTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ClickDuringJob& c = *g_click;
    // The first tick posts the clicks and the second reads the outcome; later ticks do nothing.
    if (++c.ticks == 1) {
        PostClick(c.tree, c.target);
    } else if (c.ticks == 2) {  // a timer comes only once the queue is empty: the clicks are handled
        c.currentAfterClick = CurrentItemId(*c.frame);
        ::SetEvent(c.done);
    }
}

// The 20 second limit lets the job end even if no tick sets the event.
DWORD WINAPI JobUntilSet(LPVOID event)
{
    ::WaitForSingleObject(static_cast<HANDLE>(event), 20000);
    return 1;
}

}  // namespace

TEST_F(MainFrameTest, TreeClicksAreIgnoredWhileAJobRuns)
{
    Start(0);
    HWND tree = frame_->Menu()->Handle();
    MenuNodes nodes = NodesOf(tree);
    // The event is manual-reset: once set it stays set, even if the worker begins to wait only
    // afterwards.
    ClickDuringJob click{frame_.get(), tree, nodes.pageB, ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    g_click = &click;
    HWND dialog = reinterpret_cast<HWND>(::SendMessageW(Frame(), 0x464, 0, 0));
    ASSERT_NE(nullptr, dialog);
    HANDLE thread = ::CreateThread(nullptr, 0, JobUntilSet, click.done, 0, nullptr);
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CommJobWaitInfo info = {&thread, &event, 2, 1};
    UINT_PTR timer = ::SetTimer(nullptr, 0, 100, ClickTimer);
    ::SendMessageW(Frame(), 0x465, reinterpret_cast<WPARAM>(&info), 0);
    ::KillTimer(nullptr, timer);
    g_click = nullptr;
    // Fewer than two ticks would mean the clicks were never looked at; more are possible while the
    // dialog is ending.
    EXPECT_GE(click.ticks, 2);
    EXPECT_EQ(2, click.currentAfterClick);
    EXPECT_EQ(2, CurrentItemId(*frame_));

    // The same click once the job has ended switches the page.
    PostClick(tree, nodes.pageB);
    // The same clicks now run in the pump, with no job in the way. This shows that they do hit the
    // page's node, so the job was what stopped them before.
    testkit::Pump();
    EXPECT_EQ(9, CurrentItemId(*frame_));
    ::CloseHandle(thread);
    ::CloseHandle(event);
    ::CloseHandle(click.done);
}

namespace {

// Looks at the frame once, from the job dialog's loop after the close was handled, then lets
// the worker end.
struct CloseDuringJob {
    CMainFrame* frame;
    HANDLE done;
    bool heldWhileRunning = false;
};
CloseDuringJob* g_close = nullptr;

void CALLBACK CloseTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // A wait of 0 only asks whether the event is set. After the first look, later ticks must not
    // overwrite the finding with the state of a job that is ending.
    if (!g_close || ::WaitForSingleObject(g_close->done, 0) == WAIT_OBJECT_0)
        return;
    // Both have to hold: the window still exists, and the frame remembers that it was asked to
    // close.
    g_close->heldWhileRunning = g_close->frame->IsWindow() && g_close->frame->IsCloseHeld();
    ::SetEvent(g_close->done);
}

}  // namespace

TEST_F(MainFrameTest, CloseDuringAJobIsHeldUntilTheJobEnds)
{
    Start(0);
    HWND dialog = reinterpret_cast<HWND>(::SendMessageW(Frame(), 0x464, 0, 0));
    ASSERT_NE(nullptr, dialog);
    // heldWhileRunning starts false, so the test also fails if the timer never came during the
    // job.
    CloseDuringJob close{frame_.get(), ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    g_close = &close;
    HANDLE thread = ::CreateThread(nullptr, 0, JobUntilSet, close.done, 0, nullptr);
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CommJobWaitInfo info = {&thread, &event, 2, 1};
    ::PostMessageW(Frame(), WM_CLOSE, 0, 0);  // handled in the dialog's loop, before the timer
    UINT_PTR timer = ::SetTimer(nullptr, 0, 100, CloseTimer);
    // As a page runs its job: only the page's window is disabled, the frame's close box works.
    ::SendMessageW(Frame(), 0x465, reinterpret_cast<WPARAM>(&info), reinterpret_cast<LPARAM>(frame_->PageArea()));
    ::KillTimer(nullptr, timer);
    g_close = nullptr;
    EXPECT_TRUE(close.heldWhileRunning);
    // The job is over but no message loop has run since, so the held close has not been carried
    // out yet.
    EXPECT_TRUE(frame_->IsWindow());
    EXPECT_FALSE(Called("FakePageA Finalize 0"));

    // The held close runs from the message loop once the job is over.
    testkit::PumpUntil([&]() { return !frame_->IsWindow(); }, 5000);
    EXPECT_FALSE(frame_->IsWindow());
    // The held close takes the usual way: the page is asked to leave first and finalized
    // afterwards.
    EXPECT_TRUE(Called("FakePageA ChangeMenuState 1"));
    EXPECT_TRUE(Called("FakePageA Finalize 0"));
    ::CloseHandle(thread);
    ::CloseHandle(event);
    ::CloseHandle(close.done);
}
