/*
 * Checks the status pane in two ways: with status words handed straight to its raw callback, and
 * over the communication library with a port scripted in an ini file. Reports may come from
 * another thread and take effect while the window's thread pumps messages, so tests pump before
 * they look. The `reads` counter, fed by the hook given to the pane, shows when the device is read
 * again, and OfflinePending shows that such a read is still owed. VirtualClock lets the waits
 * between port tries pass at once and notes whether the window's thread was the one waiting.
 */
#include "panes/UtilStatusView.h"

#include "CVQCEx.h"
#include "PaneTestFrame.h"
#include "pageframework/PageClock.h"
#include "panes/PaneMessages.h"
#include "panes/resource.h"
#include "services/ICommandLineInfo.h"
#include "services/IRequestApp.h"
#include "testkit/CommSandbox.h"
#include "testkit/Gui.h"

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <cstring>
#include <cwchar>
#include <thread>

namespace {

using panetest::PaneFixture;

// The printer-setting controller as the pane sees it: records what it is asked.
class FakePrinterSettingCtrl : public CFormViewCtrl {
public:
    // Keeps the ids in call order, so a test can tell which blocks were given defaults and which
    // were left alone.
    int SetDefaultPluginData(uint32_t id) override
    {
        defaults.push_back(id);
        return 0;
    }
    // Works for a caller that asks for the count first: a null list or a zero capacity yields only
    // *count = 1. The one dependent block, 0x10005, is what the pane registers after its own
    // 0x10001.
    int GetDependPluginData(PluginDataInfo* list, int* count) override
    {
        if (list && *count >= 1)
            list[0] = PluginDataInfo{0x10005, 0x10000, 304};
        *count = 1;
        return 1;
    }
    std::vector<uint32_t> defaults;
};

class FakeCommandLine : public ICommandLineInfo {
public:
    // Reports the needed length, terminator included, even when the buffer is too small. "Given
    // Name" has 10 characters: a length of 10 fails and becomes 11, and a second call with 11
    // succeeds.
    bool GetParam(int id, wchar_t* buffer, unsigned long* length) override
    {
        if (buffer)
            buffer[0] = 0;
        if (id != PARAM_DEVICE_NAME || name.empty())
            return false;
        // Strictly less, to leave room for the terminating zero.
        bool fits = buffer && name.size() < *length;
        if (fits)
            std::wcscpy(buffer, name.c_str());
        *length = static_cast<unsigned long>(name.size() + 1);
        return fits;
    }
    int GetMode() override { return 0; }
    std::wstring name;
};

// Counts visible top-level windows titled with STR_3 of the test texts, which is the remedy
// dialog's title.
BOOL CALLBACK CountRemedy(HWND window, LPARAM counter)
{
    wchar_t title[64] = L"";
    ::GetWindowTextW(window, title, 64);
    if (std::wstring(title) == L"Unrecoverable error" && ::IsWindowVisible(window))
        ++*reinterpret_cast<int*>(counter);
    // TRUE keeps the enumeration going; FALSE would stop it at the first match and hide a second
    // dialog.
    return TRUE;
}

// The remedy dialogs on the screen.
int RemedyWindows()
{
    int count = 0;
    ::EnumWindows(&CountRemedy, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Waits pass at once; it notes the threads that waited.
class VirtualClock : public IPageClock {
public:
    // Becomes the page clock for as long as it lives. It must be created on the window's thread,
    // because that is the thread whose sleeps are counted.
    VirtualClock() { SetPageClock(this); }
    ~VirtualClock() override { SetPageClock(nullptr); }
    uint64_t NowMs() override { return now; }
    // Only moves the time on and returns, so minutes of retries take no real time.
    void SleepMs(uint32_t ms) override
    {
        now += ms;
        if (::GetCurrentThreadId() == windowThread)
            ++sleepsOnWindowThread;
    }
    // Starts at 1000, which is why the expected times in the tests begin with that number. Atomic
    // because the sleeping is done on another thread while the test reads it.
    std::atomic<uint64_t> now{1000};
    const DWORD windowThread = ::GetCurrentThreadId();
    std::atomic<int> sleepsOnWindowThread{0};
};

class StatusViewTest : public ::testing::Test, public PaneFixture {
protected:
    StatusViewTest()
    {
        // The cast to the interface comes before the pointer turns into void*: the receiver reads
        // it back as that interface, and a void* carries no type to adjust it by.
        frame.services[REQ_COMMAND_LINE] = static_cast<ICommandLineInfo*>(&commandLine);
        frame.services[REQ_MESSAGE_BOX] = static_cast<IMessageBox*>(&messageBox);
        auto* ctrl = new FakePrinterSettingCtrl();
        // The pane owns the controller; this plain pointer only looks into it and is good only
        // while the pane keeps it.
        fakeCtrl = ctrl;
        // Stands for reading the printer's settings: it counts the call and returns the scripted
        // answer.
        pane.SetPrinterSettingController(std::unique_ptr<CFormViewCtrl>(ctrl), [this](const IMenuItemReaders*) {
            ++reads;
            return readAnswer;
        });
        pane.SetJobRunningQuery([this] { return jobRunning; });
    }
    ~StatusViewTest() override
    {
        // Destroys the window while the members that the pane's hooks refer to, and the parent
        // frame, still exist.
        if (pane.IsWindow())
            pane.Destroy();
    }

    // Kept out of the constructor so that a test can first change the host block, the store or the
    // language file. It sets no menu items; a test that expects reads adds them itself.
    void Open()
    {
        RECT rect = {0, 0, 600, 60};
        ASSERT_TRUE(pane.Create(frame.Handle(), rect, 1));
        pane.OnInitialUpdate(frame.Handle(), host.get());
    }
    // A status word from the library's thread, as the callback brings it.
    void Status(uint32_t word)
    {
        int32_t data = static_cast<int32_t>(word);
        // The join comes first because the callback gets the address of a local; the pump then
        // lets the window's thread act on the report.
        std::thread([&] { CUtilStatusView::RawStatusCallback(1, &data, &pane); }).join();
        testkit::Pump();
    }
    std::wstring StateText() { return testkit::ItemText(pane.Handle(), IDC_STATUS_STATE); }
    uint8_t Ready()
    {
        // Neither 0 nor 1, so a question left unanswered fails the comparison.
        uint8_t ready = 0xEE;
        pane.Send(WM_UTIL_IS_READY, 0, reinterpret_cast<LPARAM>(&ready));
        return ready;
    }
    int32_t State()
    {
        int32_t state = 77;
        // This query takes its out pointer in wParam, while the readiness question above takes it
        // in lParam.
        pane.Send(WM_UTIL_GET_COMM_STATE, reinterpret_cast<WPARAM>(&state));
        return state;
    }

    FakeCommandLine commandLine;
    FakePrinterSettingCtrl* fakeCtrl = nullptr;
    int reads = 0;
    int readAnswer = 1;
    bool jobRunning = false;
    CUtilStatusView pane;
    // A menu without pages. It is enough for the pane to make its read, which it does not do while
    // it has no menu at all.
    struct NoItems : IMenuItemReaders {
        int ItemCount() const override { return 0; }
        PFN_FORMVIEWDLL_ReadPrinterSettings ItemReadPrinterSettings(int) const override { return nullptr; }
        PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int) const override { return nullptr; }
    } items;
};

TEST_F(StatusViewTest, StartsOfflineAndRegistersTheBlocks)
{
    // The state is COMM_STATE_NONE until the window is set up, and offline (16) from then on.
    EXPECT_EQ(COMM_STATE_NONE, pane.CommState());
    Open();
    EXPECT_EQ(16, State());
    EXPECT_EQ(0, Ready());
    EXPECT_EQ(L"Offline", StateText());
    EXPECT_EQ(L"State:", testkit::ItemText(pane.Handle(), IDC_STATUS_LABEL));
    EXPECT_EQ((std::vector<uint32_t>{0x10001, 0x10005}), store.added);
    EXPECT_EQ((std::vector<uint32_t>{0x10001, 0x10005}), fakeCtrl->defaults);
    EXPECT_TRUE(fakeCtrl->IsInitialized());
    // The newly added block is all zeros, so it holds no printer name. "Unknown" is not among the
    // texts of the language file.
    EXPECT_EQ(L"Printer: Unknown", testkit::ItemText(pane.Handle(), IDC_STATUS_PRINTER));
    EXPECT_EQ(0, frame.closeRequests);
}

TEST_F(StatusViewTest, ABlockTheStoreHoldsGetsNoDefaults)
{
    // Placed before Open, so the pane finds the block and neither adds it nor resets it; only the
    // dependent block is still new.
    store.blocks[0x10001].assign(1172, 0);
    Open();
    EXPECT_EQ((std::vector<uint32_t>{0x10005}), store.added);
    EXPECT_EQ((std::vector<uint32_t>{0x10005}), fakeCtrl->defaults);
}

TEST_F(StatusViewTest, NoLanguageFileClosesTheProgram)
{
    ::DeleteFileW(lang.File(L"0409.DAT").c_str());
    Open();
    // The close request is looked for only after the queue has been drained.
    testkit::Pump();
    EXPECT_EQ(1, frame.closeRequests);
}

TEST_F(StatusViewTest, StatusWordsGiveTheFirstStateOfTheTable)
{
    struct Case {
        // In 0x00020001 byte 0 is 0x01 and byte 2 is 0x02: near end. In 0x00080461 four conditions
        // are set at once, and the earliest in the pane's table wins.
        uint32_t word;  // byte 0 lowest
        int32_t state;
        const wchar_t* text;
        // Follows the status bits and not the shown state: cover open alone (0x21) still admits
        // jobs, while the same state with bit 0x08 added (0x29) does not.
        uint8_t ready;
    } cases[] = {
        {0x00000001, 0, L"Online", 1},
        {0x00020001, 18, L"Near end", 1},
        {0x00000009, 16, L"Offline", 0},
        {0x00000041, 14, L"Feeding", 1},
        {0x00004001, 5, L"Recoverable", 1},
        {0x00080001, 7, L"Paper end", 1},
        {0x00000021, 6, L"Cover open", 1},
        {0x00000401, 4, L"Mechanical", 1},
        {0x00080461, 4, L"Mechanical", 1},  // mechanical before cover open, paper end and feeding
        {0x00000029, 6, L"Cover open", 0},   // cover open before offline; bit 0x08 still refuses jobs
        {0x00000001, 0, L"Online", 1},
        {0x00000800, 16, L"Offline", 0},     // no status byte 0: no status, as the library says
        {0x00000001, 0, L"Online", 1},
        {0x00000000, 16, L"Offline", 0},
    };
    // No menu items are set, so the repeated changes between offline and online cause no read
    // here.
    Open();
    for (const Case& c : cases) {
        Status(c.word);
        EXPECT_EQ(c.state, State()) << std::hex << c.word;
        EXPECT_EQ(c.text, StateText()) << std::hex << c.word;
        EXPECT_EQ(c.ready, Ready()) << std::hex << c.word;
    }
    // The device still reports: its return is no reason to read it again.
    EXPECT_FALSE(pane.OfflinePending());
}

TEST_F(StatusViewTest, WithMonitoringOffStatusesAreOnlyStored)
{
    Open();
    Status(0x00000001);
    ASSERT_EQ(0, State());
    pane.Send(WM_UTIL_STATUS_MONITOR_OFF);
    Status(0x00000021);
    // The shown state stays as it was when monitoring stopped, although the stored word has
    // already moved on to 0x21.
    EXPECT_EQ(0, State());
    EXPECT_EQ(L"Online", StateText());
    EXPECT_EQ(0x21u, pane.StatusWord());
    Status(0x00000009);
    EXPECT_EQ(0, Ready());  // answered from the stored word
    pane.Send(WM_UTIL_STATUS_MONITOR_ON);
    // A new report is sent after monitoring is back on, and this one reaches the shown state.
    Status(0x00000021);
    EXPECT_EQ(6, State());
}

TEST_F(StatusViewTest, DetailWordsAndTheLostConnection)
{
    Open();
    struct Case {
        uint32_t word;
        const wchar_t* text;
    } cases[] = {
        {0x0701, L"Detail A"}, {0x2301, L"Detail C"}, {0x2101, L"Detail B"},
        {0x0101, L"Detail D"}, {0x4001, L""},         {0x0400, L""},
    };
    for (const Case& c : cases) {
        int32_t data = static_cast<int32_t>(c.word);
        // Reports of kind 2 carry the detail word. The last two words in the table have no text,
        // and the line must then be emptied, not left with the previous detail.
        CUtilStatusView::RawStatusCallback(2, &data, &pane);
        testkit::Pump();
        EXPECT_EQ(c.text, testkit::ItemText(pane.Handle(), IDC_STATUS_DETAIL)) << std::hex << c.word;
        uint32_t word = 0;
        pane.Send(WM_UTIL_GET_STATUS_WORD, 0, reinterpret_cast<LPARAM>(&word));
        // After a kind 2 report this query gives back that detail word.
        EXPECT_EQ(c.word, word);
    }
    Status(0x00000001);
    ASSERT_EQ(0, State());
    // Kind 999 means the connection is lost and comes without data. It sets the pane offline,
    // clears both stored words and leaves a read owed for the device's return.
    CUtilStatusView::RawStatusCallback(999, nullptr, &pane);
    testkit::Pump();
    EXPECT_EQ(16, State());
    EXPECT_EQ(0u, pane.StatusWord());
    EXPECT_EQ(0u, pane.DetailWord());
    EXPECT_TRUE(pane.OfflinePending());
}

TEST_F(StatusViewTest, TheDevicesReturnRereadsUnlessAJobRuns)
{
    Open();
    pane.SetMenuItems(&items);
    // A device that returns during a job is taken as back without a read, and the read is not made
    // up later: OfflinePending is already false.
    jobRunning = true;
    Status(0x00000001);
    EXPECT_EQ(0, reads);
    EXPECT_FALSE(pane.OfflinePending());

    CUtilStatusView::RawStatusCallback(999, nullptr, &pane);
    testkit::Pump();
    jobRunning = false;
    Status(0x00000001);
    // This time the connection was lost and no job runs at the return, so exactly one read is
    // made. Near end below is still online and adds none.
    EXPECT_EQ(1, reads);
    // Already back: nothing more.
    Status(0x00020001);
    EXPECT_EQ(1, reads);
}

TEST_F(StatusViewTest, StartupResultZeroMakesTheDeviceOnlineAndReadsIt)
{
    Open();
    // A result other than 0 leaves the pane offline and reads nothing.
    pane.SetStartupResult(0x80000003u);
    EXPECT_EQ(16, State());
    EXPECT_EQ(0, reads);
    pane.SetStartupResult(0);  // no items yet: nothing to read
    EXPECT_EQ(0, State());
    EXPECT_EQ(0, reads);
    pane.SetMenuItems(&items);
    // Offline, a read is not admitted: the device stays pending, to be read when it is back.
    CUtilStatusView::RawStatusCallback(999, nullptr, &pane);
    testkit::Pump();
    // The hook is still called and counts 1, but its -64 while offline keeps the device pending.
    readAnswer = -64;
    pane.Send(WM_UTIL_STATUS_REREAD);
    EXPECT_TRUE(pane.OfflinePending());
    // Online, the read is made: failed or not, the device is no longer pending.
    pane.SetStartupResult(0);
    // Still answering -64, but now online: the second read clears the pending mark even though it
    // failed.
    EXPECT_EQ(2, reads);
    EXPECT_FALSE(pane.OfflinePending());
    readAnswer = 1;
    // The message returns the answer of the read itself.
    EXPECT_EQ(1, pane.Send(WM_UTIL_STATUS_REREAD));
    EXPECT_FALSE(pane.OfflinePending());
}

TEST_F(StatusViewTest, AFailedReadIsNotRepeatedByTheNextStatusReport)
{
    // The device answers, but its settings cannot be read: the read says so once.
    Open();
    pane.SetMenuItems(&items);
    // The read fails although the device is online. Repeating it with each status report would
    // repeat the failure for the user.
    readAnswer = -60;
    pane.SetStartupResult(0);
    EXPECT_EQ(1, reads);
    // Already online since the startup result, so neither this word nor the next counts as a
    // return.
    Status(0x00000001);  // the first report after the callback's registration
    Status(0x00020001);
    EXPECT_EQ(1, reads);
    // A real change: the device goes away and comes back.
    CUtilStatusView::RawStatusCallback(999, nullptr, &pane);
    testkit::Pump();
    Status(0x00000001);
    EXPECT_EQ(2, reads);
    Status(0x00000001);
    EXPECT_EQ(2, reads);
}

TEST_F(StatusViewTest, AnErrorOpensOneRemedyWhichClosesWhenTheDeviceIsBack)
{
    Open();
    pane.SetMenuItems(&items);
    CUtilStatusView::RawStatusCallback(999, nullptr, &pane);
    testkit::Pump();
    // 1 once the dialog was found, 2 if it was still the only one after a second error, 0
    // otherwise. Written by the device thread and read by the pump condition, hence atomic.
    std::atomic<int> seen{0};
    // Ends the search loop if no dialog turns up; without it the join below could wait without
    // end.
    std::atomic<bool> stop{false};
    // While the remedy runs, a second error and then the device's return arrive.
    std::thread device([&] {
        // #32770 is the window class of Windows dialogs. The reports must wait for it, or they
        // would arrive before the remedy is open.
        while (!stop && !::FindWindowW(L"#32770", L"Unrecoverable error"))
            ::Sleep(20);
        seen = 1;
        int32_t error = 0x00002001;
        CUtilStatusView::RawStatusCallback(1, &error, &pane);
        ::Sleep(200);
        seen = RemedyWindows() == 1 ? 2 : 0;  // still one, not two
        int32_t online = 0x00000001;
        CUtilStatusView::RawStatusCallback(1, &online, &pane);
    });
    int32_t error = 0x00002001;
    CUtilStatusView::RawStatusCallback(1, &error, &pane);
    // The remedy runs modally inside the handling of this status.
    testkit::PumpUntil([&] { return pane.ErrorDialog() == nullptr && seen == 2 && reads == 1; }, 10000);
    // Set before the join, so that the thread can leave its loop.
    stop = true;
    device.join();
    EXPECT_EQ(2, seen.load());
    EXPECT_EQ(nullptr, pane.ErrorDialog());
    EXPECT_EQ(1, reads);
    EXPECT_EQ(0, State());
}

TEST_F(StatusViewTest, TheRemedyClosesWhenTheDeviceRecoversWithoutGoingAway)
{
    Open();
    pane.SetMenuItems(&items);
    Status(0x00000001);
    ASSERT_FALSE(pane.OfflinePending());
    // Going online has its own read, so the later check compares with this count and not with a
    // fixed number.
    const int readsOnline = reads;
    std::atomic<bool> closedByPane{false};
    std::thread device([&] {
        HWND remedy = nullptr;
        // Gives up after ten seconds. The unsigned difference of tick counts stays right even when
        // the counter wraps.
        for (DWORD t0 = ::GetTickCount(); !remedy && ::GetTickCount() - t0 < 10000; ::Sleep(20))
            remedy = ::FindWindowW(L"#32770", L"Unrecoverable error");
        int32_t online = 0x00000001;
        CUtilStatusView::RawStatusCallback(1, &online, &pane);
        // Leaves the pane three seconds to close the dialog by itself after the device's return.
        for (DWORD t0 = ::GetTickCount(); remedy && ::IsWindow(remedy) && ::GetTickCount() - t0 < 3000;)
            ::Sleep(20);
        // Noted before the fallback below presses OK, so a dialog closed by that press does not
        // count as closed by the pane.
        closedByPane = remedy && !::IsWindow(remedy);
        if (remedy && ::IsWindow(remedy))
            ::PostMessageW(remedy, WM_COMMAND, IDOK, 0);  // the user's OK, so the test ends
    });
    int32_t error = 0x00002001;
    CUtilStatusView::RawStatusCallback(1, &error, &pane);
    testkit::PumpUntil([&] { return pane.ErrorDialog() == nullptr && State() == COMM_STATE_ONLINE; }, 10000);
    device.join();
    EXPECT_TRUE(closedByPane.load());
    EXPECT_EQ(nullptr, pane.ErrorDialog());
    EXPECT_EQ(L"Online", StateText());
    EXPECT_EQ(readsOnline, reads);  // it never went away: nothing to read again
}

TEST_F(StatusViewTest, PrinterAndPortLines)
{
    struct Case {
        int32_t type;
        // Decides which source is used. In mode 4 the printer is named by the command line and the
        // port name is not shown; type 6 takes its port from the path in mode 3 and shows the
        // STR_28 text "?" in mode 1.
        int32_t mode;
        const wchar_t* name;
        const wchar_t* path;
        const wchar_t* printer;  // block text at 212
        const wchar_t* printerLine;
        const wchar_t* portLine;
    } cases[] = {
        {1, 0, L"COM3", L"COM3", L"VQ-K710-HX", L"Printer: VQ-K710-HX", L"Port: COM3"},
        {3, 0, L"USB001", L"USB001", L"", L"Printer: Unknown", L"Port: USB-USB001"},
        {3, 0, L"USB001", L"pipe://vq/KSDPRT1", L"", L"Printer: Unknown", L"Port: USB-USB001 (KSDPRT1)"},
        {4, 0, L"192.168.0.5", L"192.168.0.5", L"", L"Printer: Unknown", L"Port: 192.168.0.5"},
        {6, 3, L"", L"pipe://server/KSDPRT4", L"", L"Printer: Unknown", L"Port: KSDPRT4@server (KSDPRT4)"},
        {6, 3, L"", L"XYZ", L"", L"Printer: Unknown", L"Port: XYZ"},
        {6, 3, L"", L"pipe:///KSDPRT4", L"", L"Printer: Unknown", L"Port: KSDPRT4 (KSDPRT4)"},
        {6, 1, L"", L"XYZ", L"", L"Printer: Unknown", L"Port: ?"},
        {0, 4, L"ignored", L"", L"", L"Printer: Given Name", L"Port: "},
        {0, 0, L"LPT1", L"", L"", L"Printer: Unknown", L"Port: LPT1"},
    };
    // Set for all the rows, yet only the mode 4 row shows it; the others take the name from the
    // block or say "Unknown".
    commandLine.name = L"Given Name";
    Open();
    for (const Case& c : cases) {
        // Changed after Open on purpose: the refresh message must read the host block and the
        // store anew.
        host->interfaceType = c.type;
        host->startMode = c.mode;
        std::wcscpy(host->port.portName, c.name);
        std::wcscpy(host->port.portPath, c.path);
        std::vector<uint8_t>& block = store.blocks[0x10001];
        // Zeroed for each row, so the name of the previous row is gone and the new one is
        // terminated.
        block.assign(1172, 0);
        std::wcscpy(reinterpret_cast<wchar_t*>(block.data() + 212), c.printer);
        EXPECT_EQ(0, pane.Send(WM_UTIL_STATUS_REFRESH));
        EXPECT_EQ(c.printerLine, testkit::ItemText(pane.Handle(), IDC_STATUS_PRINTER));
        EXPECT_EQ(c.portLine, testkit::ItemText(pane.Handle(), IDC_STATUS_PORT)) << c.path;
    }
    store.blocks.erase(0x10001);
    // With the block missing from the store there is nothing to show, and the refresh answers -1.
    EXPECT_EQ(-1, pane.Send(WM_UTIL_STATUS_REFRESH));
}

TEST_F(StatusViewTest, SaveFileModeHidesTheStatusAndKeepsNoState)
{
    // Must be set before Open, since the pane takes its mode from the host block there.
    host->startMode = 4;
    Open();
    EXPECT_EQ(COMM_STATE_NONE, State());
    // The style bit is tested because it belongs to the control alone, whatever the visibility of
    // its parents. The printer line is not among the hidden controls.
    for (int id : {IDC_STATUS_PORT, IDC_STATUS_LABEL, IDC_STATUS_STATE, IDC_STATUS_DETAIL})
        EXPECT_FALSE(::GetWindowLongW(pane.Item(id), GWL_STYLE) & WS_VISIBLE) << id;
}

TEST_F(StatusViewTest, ARemotePortIsReopenedAroundTheRead)
{
    vqtest::CommSandbox sandbox;
    // The first 15 opens fail, so the sixteenth is the one that succeeds: ten quick tries and six
    // slow ones.
    sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nOpenFailures=15\r\n");
    CVQCEx comm;
    ASSERT_NE(nullptr, comm.Module());
    PortRecord port = {};
    std::wcscpy(port.portKind, L"USB");
    std::wcscpy(port.portName, L"USB001");
    ASSERT_EQ(0u, comm.Functions().VQC_SetPort(&port));
    host->comm = &comm;
    host->port = port;
    host->port.cmdLineC = 1;
    VirtualClock clock;
    Open();
    pane.SetMenuItems(&items);
    // Returns before the port is open; the read follows once a try succeeds, so the test pumps
    // until the reopening ends.
    EXPECT_EQ(CUtilStatusView::kRereadStarted, pane.RereadPrinterInformation());
    ASSERT_TRUE(testkit::PumpUntil([&] { return !pane.Reopening(); }, 10000));
    // Ten tries a second apart, the user told, then one every five seconds: the sixth opens.
    EXPECT_EQ(1000u + 9 * 1000 + 6 * 5000, clock.now.load());
    EXPECT_EQ(0, clock.sleepsOnWindowThread.load());
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Communication error.", messageBox.calls[0].text);
    EXPECT_EQ(1, reads);
    uint32_t status = 0;
    EXPECT_EQ(0u, comm.Functions().VQC_GetStatus(&status));  // opened again after the read
    comm.Close();
}

TEST_F(StatusViewTest, AfterTheReadTheStatusIsRequested)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\n");
    CVQCEx comm;
    ASSERT_NE(nullptr, comm.Module());
    PortRecord port = {};
    std::wcscpy(port.portKind, L"USB");
    std::wcscpy(port.portName, L"USB001");
    ASSERT_EQ(0u, comm.Functions().VQC_SetPort(&port));
    ASSERT_EQ(0u, comm.Open(0));
    host->comm = &comm;
    Open();
    pane.SetMenuItems(&items);
    // Drops what opening the port wrote, leaving only the traffic of the read.
    sandbox.ClearWireLog();
    // The port is open, so nothing has to be reopened: the read is made within the call, which
    // returns its answer, 1.
    EXPECT_EQ(1, pane.RereadPrinterInformation());
    std::vector<std::vector<uint8_t>> writes;
    for (const vqtest::WireEntry& entry : sandbox.ReadWireLog())
        if (entry.name == "VQC_Write")
            writes.push_back(entry.written);
    // Exactly two requests in this order, differing only in the last byte.
    EXPECT_EQ((std::vector<std::vector<uint8_t>>{{0x10, 0x14, 0x07, 0x01}, {0x10, 0x14, 0x07, 0x03}}), writes);
    comm.Close();
}

TEST(StatusViewWithItsPage, RegistersThePrinterSettingBlockWithItsDefaults)
{
    // Used as a plain object and without the fake controller, so the pane builds its own and the
    // real defaults are tested. Declared before the pane, it is also destroyed after it.
    PaneFixture fixture;
    CUtilStatusView pane;
    RECT rect = {0, 0, 600, 60};
    ASSERT_TRUE(pane.Create(fixture.frame.Handle(), rect, 1));
    pane.OnInitialUpdate(fixture.frame.Handle(), fixture.host.get());
    ASSERT_NE(nullptr, pane.PrinterSettingController());
    EXPECT_TRUE(pane.PrinterSettingController()->IsInitialized());
    const std::vector<uint8_t>& block = fixture.store.blocks[0x10001];
    // The same size that the other tests give this block.
    ASSERT_EQ(1172u, block.size());
    // Four bytes are compared, so the zero after the three letters counts as well.
    EXPECT_EQ(0, std::memcmp(block.data(), "PND", 4));
    int32_t kept984 = 0, kept988 = 0;
    // Copied out because a byte vector gives no typed object at these offsets to read directly.
    std::memcpy(&kept984, block.data() + 984, 4);
    std::memcpy(&kept988, block.data() + 988, 4);
    EXPECT_EQ(80, kept984);
    EXPECT_EQ(180, kept988);
    pane.Destroy();
}

} // namespace

TEST_F(StatusViewTest, AClosedPortWhoseDeviceIsGoneIsNotShownOnline)
{
    vqtest::CommSandbox sandbox;
    const std::string port = "[Port1]\r\nKind=USB\r\nName=USB001\r\n";
    sandbox.WriteIni(port);
    CVQCEx comm;
    ASSERT_NE(nullptr, comm.Module());
    std::wcscpy(host->port.portKind, L"USB");
    std::wcscpy(host->port.portName, L"USB001");
    ASSERT_EQ(0u, comm.Functions().VQC_SetPort(&host->port));
    ASSERT_EQ(0u, comm.Open(0));
    host->comm = &comm;
    VirtualClock clock;
    Open();
    pane.SetMenuItems(&items);
    // From here the library reports by itself, so the test waits for states and no longer sends
    // words.
    ASSERT_EQ(0u, comm.RegistRawStatusCallBack(&CUtilStatusView::RawStatusCallback, &pane));
    ASSERT_TRUE(testkit::PumpUntil([&] { return State() == COMM_STATE_ONLINE; }, 5000));
    EXPECT_EQ(L"Online", StateText());
    const int readsOnline = reads;
    uint32_t status = 0;

    // The program closes the port (a save, the scanner test): the device is still there.
    comm.Close();
    // The condition stays false: this only pumps for 300 ms, giving a wrong offline report time to
    // arrive.
    testkit::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(COMM_STATE_ONLINE, State());
    // Then it goes away, in each way that fails its communication test.
    int back = 0;
    for (const char* fault : {"TestFails=1\r\n", "Silent=1\r\n", "ReplyDelayMs=1000\r\n", "ReplyDelayMs=3000\r\n"}) {
        SCOPED_TRACE(fault);
        sandbox.WriteIni(port + fault);
        // A copy goes to the communication test, whose parameter is not const, so the host's own
        // record stays out of it.
        PortRecord record = host->port;
        EXPECT_NE(0u, comm.Functions().VQC_CommunicationTest(&record));
        EXPECT_TRUE(testkit::PumpUntil([&] { return State() == COMM_STATE_OFFLINE; }, 5000));
        EXPECT_EQ(L"Offline", StateText());
        EXPECT_EQ(0, Ready());

        // It comes back: the port is opened again for the read of the returned device.
        sandbox.WriteIni(port);
        EXPECT_TRUE(testkit::PumpUntil([&] { return State() == COMM_STATE_ONLINE; }, 5000));
        // `back` counts the returns so far; each one must add exactly one read.
        EXPECT_EQ(readsOnline + ++back, reads);
        EXPECT_EQ(0u, comm.Functions().VQC_GetStatus(&status));
        // Closes the port that the read opened again, so the next fault also meets a closed port.
        comm.Close();
    }

    // A job pauses the reports, closes the port and the device does not come back.
    comm.UnregistRawStatusCallback();
    comm.Close();
    sandbox.WriteIni(port + "TestFails=1\r\n");
    // The pane still shows online from the last return, so the new registration must bring an
    // offline report.
    ASSERT_EQ(0u, comm.RegistRawStatusCallBack(&CUtilStatusView::RawStatusCallback, &pane));
    EXPECT_TRUE(testkit::PumpUntil([&] { return State() == COMM_STATE_OFFLINE; }, 5000));
    comm.UnregistRawStatusCallback();
    // The device did not come back this time, so no read was added.
    EXPECT_EQ(readsOnline + back, reads);
}

namespace {

// The pane over the real communication library with the host's port selected but not open.
class StatusViewReopenTest : public StatusViewTest {
protected:
    // The port list: USB001 with a fault script, and USB002.
    void Ports(const std::string& lines)
    {
        // The extra lines fall into Port1's section because they stand before [Port2]; each needs
        // its own line end. USB002 stays free of faults.
        sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\n" + lines + "[Port2]\r\nKind=USB\r\nName=USB002\r\n");
    }
    void UsePort(const std::string& lines)
    {
        // The port list must be written before the port is selected. The port is selected here but
        // not opened; a test that wants it open calls comm.Open itself.
        Ports(lines);
        ASSERT_NE(nullptr, comm.Module());
        std::wcscpy(host->port.portKind, L"USB");
        std::wcscpy(host->port.portName, L"USB001");
        ASSERT_EQ(0u, comm.Functions().VQC_SetPort(&host->port));
        host->comm = &comm;
    }
    int Opens()
    {
        // Counts open calls in the wire log, failed ones included, since the log was last cleared.
        int n = 0;
        for (const vqtest::WireEntry& entry : sandbox.ReadWireLog())
            n += entry.name == "VQC_Open";
        return n;
    }
    // Closes the port before the base class destroys the pane. The sandbox is declared before comm
    // and so outlives it.
    ~StatusViewReopenTest() override { comm.Close(); }

    vqtest::CommSandbox sandbox;
    CVQCEx comm;
};

} // namespace

TEST_F(StatusViewReopenTest, APortThatCannotBeOpenedAtStartIsShownOfflineAndTheUserIsTold)
{
    // More failures than the test will use up, so the port stays shut until Ports("") lifts them.
    UsePort("OpenFailures=100\r\n");
    VirtualClock clock;
    Open();
    pane.SetMenuItems(&items);
    // A good startup result alone does not make the pane online here: the port is closed, so it
    // starts the tries instead of a read.
    pane.SetStartupResult(0);
    // The window's thread is free while the port is tried; no job starts meanwhile, whichever
    // question a page asks.
    EXPECT_TRUE(pane.Reopening());
    EXPECT_EQ(COMM_STATE_OFFLINE, State());
    EXPECT_EQ(0, Ready());
    // The message comes after the tenth failed try.
    ASSERT_TRUE(testkit::PumpUntil([&] { return !messageBox.calls.empty(); }, 10000));
    EXPECT_EQ(0, clock.sleepsOnWindowThread.load());
    EXPECT_EQ(0, reads);
    EXPECT_EQ(COMM_STATE_OFFLINE, State());
    EXPECT_EQ(L"Offline", StateText());
    EXPECT_EQ(0, Ready());
    // The read is still owed and is made once the port opens.
    EXPECT_TRUE(pane.OfflinePending());
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Communication error.", messageBox.calls[0].text);
    EXPECT_EQ(MSGBOX_WARNING, messageBox.calls[0].type);
    EXPECT_EQ(frame.Handle(), messageBox.calls[0].owner);

    // The pane goes on trying, a few seconds apart, off the window's thread, and says nothing
    // more.
    ASSERT_TRUE(testkit::PumpUntil([&] { return Opens() >= 14; }, 10000));
    EXPECT_TRUE(pane.Reopening());
    EXPECT_EQ(0, Ready());
    EXPECT_EQ(0, reads);
    EXPECT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(0, clock.sleepsOnWindowThread.load());
    // Ten tries a second apart, then one every five seconds at most.
    EXPECT_GE(clock.now.load(), 1000u + 9 * 1000 + 4 * 5000);

    // The port opens at last: the device is read, and shown as it is.
    Ports("");
    ASSERT_TRUE(testkit::PumpUntil([&] { return !pane.Reopening(); }, 10000));
    EXPECT_EQ(1, reads);
    EXPECT_EQ(COMM_STATE_ONLINE, State());
    EXPECT_EQ(L"Online", StateText());
    EXPECT_EQ(1, Ready());
    EXPECT_FALSE(pane.OfflinePending());
    EXPECT_EQ(1u, messageBox.calls.size());
}

namespace {

// A message box that stays open, its thread taking messages, until `closeWhen` says so.
class OpenMessageBox : public IMessageBox {
public:
    // Behaves like a modal box: it blocks its caller but keeps the thread's messages moving.
    // `closed` stays false if the condition is not met within 20 seconds.
    int Show(HWND, int, const wchar_t* text, const wchar_t*) override
    {
        texts.push_back(text ? text : L"");
        closed = testkit::PumpUntil(closeWhen, 20000);
        return IDOK;
    }
    // Must be set before the box is shown, since calling an empty std::function throws.
    std::function<bool()> closeWhen;
    std::vector<std::wstring> texts;
    bool closed = false;
};

} // namespace

TEST_F(StatusViewReopenTest, TheTriesGoOnWhileTheUserReadsThatThePortCouldNotBeOpened)
{
    UsePort("OpenFailures=100\r\n");
    OpenMessageBox box;
    // Replaces the fixture's box before Open, so the pane gets this one whenever it asks.
    frame.services[REQ_MESSAGE_BOX] = static_cast<IMessageBox*>(&box);
    VirtualClock clock;
    // -1 tells "the box did not see the pane online" apart from "online with no reads yet".
    int readsWhileOpen = -1;
    bool freed = false;
    box.closeWhen = [&] {
        // Two slow tries behind the message, then the port is free.
        if (!freed && Opens() >= 12) {
            Ports("");
            freed = true;
        }
        if (StateText() != L"Online")
            return false;
        readsWhileOpen = reads;
        return true;
    };
    Open();
    pane.SetMenuItems(&items);
    pane.SetStartupResult(0);
    // Show runs inside this pump, so by the time it returns the box has closed as well.
    ASSERT_TRUE(testkit::PumpUntil([&] { return !box.texts.empty(); }, 10000));
    // The port opened behind the message: online, and the read waited for its close.
    EXPECT_TRUE(box.closed);
    EXPECT_TRUE(freed);
    // The read waits for the box to close; it is found made, once, on the next line.
    EXPECT_EQ(0, readsWhileOpen);
    EXPECT_EQ(1, reads);
    EXPECT_FALSE(pane.Reopening());
    EXPECT_EQ(COMM_STATE_ONLINE, State());
    EXPECT_EQ(L"Online", StateText());
    EXPECT_EQ(std::vector<std::wstring>{L"Communication error."}, box.texts);
    EXPECT_EQ(0, clock.sleepsOnWindowThread.load());
}

// A page closed the port and could not open it again (another program took it), and said
// so: the pane no longer shows the device online, admits no job, and tries the port on,
// slowly and without a word, until it opens; the device is read then.
TEST_F(StatusViewReopenTest, APortAPageCouldNotOpenAgainIsTriedOnWithoutAWord)
{
    UsePort("");
    // Opened first, so the startup result leads straight to a read with no tries before it.
    ASSERT_EQ(0u, comm.Open(0));
    VirtualClock clock;
    Open();
    pane.SetMenuItems(&items);
    pane.SetStartupResult(0);
    ASSERT_EQ(1, reads);
    ASSERT_EQ(COMM_STATE_ONLINE, State());

    comm.Close();
    Ports("Held=1\r\n");
    // Makes Opens() count only the tries that follow the page's message.
    sandbox.ClearWireLog();
    pane.Send(WM_UTIL_PORT_NOT_OPENED);
    // Checked without pumping: the message itself sets the pane offline before Send returns.
    EXPECT_EQ(L"Offline", StateText());
    EXPECT_EQ(COMM_STATE_OFFLINE, State());
    EXPECT_EQ(0, Ready());
    EXPECT_TRUE(pane.Reopening());
    ASSERT_TRUE(testkit::PumpUntil([&] { return Opens() >= 3; }, 10000));
    // A slow wait comes before each try, the first included: three tries give 1000 + 15000. The
    // ten quick tries are left out, as the user already knows.
    EXPECT_GE(clock.now.load(), 1000u + 3 * 5000);
    EXPECT_EQ(0, clock.sleepsOnWindowThread.load());
    EXPECT_TRUE(messageBox.calls.empty());
    EXPECT_EQ(1, reads);

    Ports("");
    ASSERT_TRUE(testkit::PumpUntil([&] { return !pane.Reopening(); }, 10000));
    EXPECT_EQ(2, reads);
    EXPECT_EQ(L"Online", StateText());
    EXPECT_EQ(1, Ready());
    EXPECT_TRUE(messageBox.calls.empty());
}

TEST_F(StatusViewReopenTest, TheReopenWaitsForARunningJobThenTheReadFollows)
{
    // Three failures, so the fourth open succeeds, well before the tenth try that would bring a
    // message.
    UsePort("OpenFailures=3\r\n");
    CRITICAL_SECTION jobLock;
    ::InitializeCriticalSection(&jobLock);
    // Set before Open. The pane's background tries take this lock, so a job that holds it keeps
    // them off the port.
    host->jobLock = &jobLock;
    VirtualClock clock;
    Open();
    pane.SetMenuItems(&items);
    sandbox.ClearWireLog();
    ::EnterCriticalSection(&jobLock);  // a job runs on the window's thread
    // The first try is made here on the window's thread. It gets through because a critical
    // section lets the thread that owns it enter again.
    EXPECT_EQ(CUtilStatusView::kRereadStarted, pane.RereadPrinterInformation());
    EXPECT_EQ(CUtilStatusView::kRereadStarted, pane.RereadPrinterInformation());  // one reopen at a time
    testkit::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(1, Opens());  // only the first try, on the window's thread
    ::LeaveCriticalSection(&jobLock);
    ASSERT_TRUE(testkit::PumpUntil([&] { return !pane.Reopening(); }, 10000));
    // One try before the lock was released and three after it.
    EXPECT_EQ(4, Opens());
    EXPECT_EQ(1, reads);
    EXPECT_FALSE(pane.OfflinePending());
    EXPECT_TRUE(messageBox.calls.empty());
    uint32_t status = 0;
    EXPECT_EQ(0u, comm.Functions().VQC_GetStatus(&status));
    ::DeleteCriticalSection(&jobLock);
}

TEST_F(StatusViewReopenTest, APortChosenDuringTheReopenIsTheOneOpened)
{
    UsePort("OpenFailures=100\r\n");
    VirtualClock clock;
    Open();
    pane.SetMenuItems(&items);
    // The tries start with USB001, which would go on failing for the whole test.
    EXPECT_EQ(CUtilStatusView::kRereadStarted, pane.RereadPrinterInformation());
    std::wcscpy(host->port.portName, L"USB002");  // the user's choice, before the outcome is seen
    // The condition holds only once a port has opened and the device was read. USB002 has no
    // faults, so this comes before any message.
    ASSERT_TRUE(testkit::PumpUntil([&] { return !pane.Reopening() && reads == 1; }, 10000));
    EXPECT_TRUE(messageBox.calls.empty());
    PortRecord current = {};
    // Asks the library itself which port is selected, not the host block that the test has just
    // changed.
    ASSERT_EQ(0u, comm.Functions().VQC_GetPort(&current));
    EXPECT_STREQ(L"USB002", current.portName);
    uint32_t status = 0;
    EXPECT_EQ(0u, comm.Functions().VQC_GetStatus(&status));
}

TEST_F(StatusViewReopenTest, AnOpenPortWhoseDeviceStopsAnsweringIsNotShownOnline)
{
    UsePort("");
    // The port stays open throughout, so the states below come from missing or wrong replies and
    // not from a reopening.
    ASSERT_EQ(0u, comm.Open(0));
    Open();
    pane.SetMenuItems(&items);
    ASSERT_EQ(0u, comm.RegistRawStatusCallBack(&CUtilStatusView::RawStatusCallback, &pane));
    ASSERT_TRUE(testkit::PumpUntil([&] { return State() == COMM_STATE_ONLINE; }, 5000));
    const int readsOnline = reads;
    for (const char* fault : {"Silent=1\r\n", "WrongReply=1\r\n", "ReplyDelayMs=1000\r\n"}) {
        Ports(fault);
        // Each fault must turn the pane offline within five seconds, and the next fault is set
        // only after it is back online.
        EXPECT_TRUE(testkit::PumpUntil([&] { return State() == COMM_STATE_OFFLINE; }, 5000)) << fault;
        EXPECT_EQ(L"Offline", StateText());
        EXPECT_EQ(0, Ready());
        // It answers again on the port still open: online, and read again.
        Ports("");
        EXPECT_TRUE(testkit::PumpUntil([&] { return State() == COMM_STATE_ONLINE; }, 5000)) << fault;
    }
    // Stops the reports before the count is compared, so that no late one can change it.
    comm.UnregistRawStatusCallback();
    // Three faults and three returns, with one read for each return.
    EXPECT_EQ(readsOnline + 3, reads);
    EXPECT_TRUE(messageBox.calls.empty());
}
