// The device testers against the simulated device: the communication test's answers, the
// sheet-insertion wait in virtual time, the barcode-reader dialog, and when the scan test is
// offered.
#include "BarcodeScannerTestDlg.h"
#include "BarcodeScannerTester.h"
#include "CommunicationDeviceTester.h"
#include "ScanDeviceTester.h"
#include "TesterFakes.h"
#include "WaiteInsertionDialog.h"
#include "services/HostDataBlock.h"
#include "services/ISettingManagers.h"
#include "testkit/Gui.h"
#include "testkit/OtherWindows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using namespace prooftest;
using Bytes = std::vector<uint8_t>;

namespace {

std::wstring LanguageFolder()
{
    return BinFolder() + L"\\LANG";
}

// The status bytes the device answered to DLE EOT n, in order.
std::vector<int> StatusReads(const std::vector<vqtest::WireEntry>& log, uint8_t function)
{
    // A write opens a question only if it is exactly the three bytes for this function, and any
    // other write closes it. Empty reads leave it open, and the first byte of the next non-empty
    // read is taken as the answer.
    std::vector<int> out;
    bool asked = false;
    for (const auto& e : log) {
        if (e.name == "VQC_Write")
            asked = e.written == Bytes{0x10, 0x04, function};
        else if (e.name == "VQC_Read" && asked && !e.read.empty()) {
            out.push_back(e.read[0]);
            asked = false;
        }
    }
    return out;
}

// Runs the communication tester against a simulated device. A test calls Rig first, adjusts the
// model file or port settings, and then calls Run, which relies on that rig.
class CommunicationTest : public ::testing::Test {
protected:
    DeviceRig& Rig(const std::string& state)
    {
        rigHolder.reset(new DeviceRig("VQ-K710", state));
        return *rigHolder;
    }
    // Plays the part of the page: Prepare, then the job function directly on the test's thread,
    // then Finish with the job's return value. What Finish answers is the result the tests
    // compare.
    int Run()
    {
        DeviceRig& rig = *rigHolder;
        CCommunicationDeviceTester tester(&rig.connection, &rig.Port());
        tester.SetEngineManager(&rig.app->engines);
        tester.SetModelInfo(&rig.app->model_);
        tester.SetProgressCallback(&Progress, nullptr);
        progress.clear();
        EXPECT_EQ(1, tester.Prepare(0));
        EXPECT_NE(nullptr, tester.GetJobFunction());
        return tester.Finish(static_cast<int>(tester.GetJobFunction()(&tester)));
    }
    // The callback is a plain function pointer without an object, which is why the recorded
    // percentages are static. Run clears them so that one test does not see another's steps.
    static void WINAPI Progress(uint32_t percent, CEngineCommCtrl*) { progress.push_back(percent); }

    std::unique_ptr<DeviceRig> rigHolder;
    static std::vector<uint32_t> progress;
};
std::vector<uint32_t> CommunicationTest::progress;

} // namespace

TEST_F(CommunicationTest, TheModelTheProgramIsMadeForAnswers)
{
    DeviceRig& rig = Rig("ident.model=T-RT\n");
    // The model file and the simulated device both name T-RT, so the comparison of names succeeds.
    ASSERT_TRUE(rig.UseModelFile("T-RT", R"({"ModelName":{"val":"T-RT"}})"));
    EXPECT_EQ(1, Run());
    // There is no 90 in this list. That step shows up in the run where the device answers with a
    // different model.
    EXPECT_THAT(progress, ::testing::ElementsAre(0, 20, 30, 60, 70, 80, 100));
    EXPECT_TRUE(rig.connection.IsConnected());
}

TEST_F(CommunicationTest, AnotherModelOnThePortGivesMinus67)
{
    DeviceRig& rig = Rig("ident.model=VQ-K300\n");
    ASSERT_TRUE(rig.UseModelFile("T-RT", R"({"ModelName":{"val":"T-RT"}})"));
    EXPECT_EQ(-67, Run());
    EXPECT_THAT(progress, ::testing::ElementsAre(0, 20, 30, 60, 70, 80, 90, 100));
    // The printer's name was asked with GS I C.
    EXPECT_THAT(vqtest::Named(rig.Log(), "VQC_Write"),
                ::testing::Contains(::testing::Field(&vqtest::WireEntry::written, Bytes{0x1D, 0x49, 0x43})));
}

TEST_F(CommunicationTest, APortWithoutADeviceGivesMinus6001)
{
    DeviceRig& rig = Rig("");
    // The port entry exists but has no device on it. The run then goes from 60 straight to 100,
    // without the steps 70 and 80 that the other runs show.
    rig.sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nDevice=0\n");
    EXPECT_EQ(-6001, Run());
    EXPECT_THAT(progress, ::testing::ElementsAre(0, 20, 30, 60, 100));
}

namespace {

// Runs the insertion dialog for real, with its worker thread, while the virtual clock replaces its
// sleeps. The two managers are passed to RunWait as arguments so that a test can leave one out.
class InsertionWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cutPaper = rig.Manager<ICutPaperCtrlManager>(ENGINE_CUT_PAPER_CTRL);
        realTime = rig.Manager<IRealTimeCmdManager>(ENGINE_REAL_TIME_CMD);
        ASSERT_NE(nullptr, cutPaper);
        ASSERT_NE(nullptr, realTime);
    }
    // The dialog's own result is read after the modal run has ended, when the thread has been
    // joined. The modal return value is kept beside it, because it does not distinguish a cancel
    // from a failure.
    int RunWait(int kind, ICutPaperCtrlManager* cut, IRealTimeCmdManager* rt)
    {
        CWaiteInsertionDialog dialog(cut, rt, kind, LanguageFolder().c_str(), 0x409);
        dialogResult = dialog.DoModal(nullptr);
        return dialog.Result();
    }

    DeviceRig rig;
    VirtualClock clock;
    ICutPaperCtrlManager* cutPaper = nullptr;
    IRealTimeCmdManager* realTime = nullptr;
    INT_PTR dialogResult = 0;
};

} // namespace

TEST_F(InsertionWaitTest, TheSheetIsAwaitedThenTakenInBeforeThePrintGoesOn)
{
    // Not waiting yet; after 300 ms waiting with the sheet being taken in; 2 s later ready.
    rig.sandbox.SetState("rtstatus.6=0x00\n");
    // The callback gets the virtual time after the sleep. Reads at 0, 100 and 200 ms give 0x00;
    // the one at 300 gives 0x48 and ends the first loop. The second loop reads again at once, then
    // at 1300 and at 2300, where 0x08 ends the wait. That makes seven reads and five sleeps.
    clock.onSleep = [&](uint64_t now, int) {
        if (now == 300)
            rig.sandbox.SetState("rtstatus.6=0x48\n");
        if (now == 2300)
            rig.sandbox.SetState("rtstatus.6=0x08\n");
    };
    EXPECT_EQ(1, RunWait(0, cutPaper, realTime));
    EXPECT_EQ(IDOK, dialogResult);
    EXPECT_THAT(StatusReads(rig.Log(), 6), ::testing::ElementsAre(0x00, 0x00, 0x00, 0x48, 0x48, 0x48, 0x08));
    EXPECT_THAT(clock.sleeps(), ::testing::ElementsAre(100, 100, 100, 1000, 1000));
}

TEST_F(InsertionWaitTest, AValidationSheetIsSelectedAndWatchedWithFunction12)
{
    // No status is set here, so the device's default answer must let the wait finish. The two log
    // checks show that function 12 was asked and function 6 was not.
    EXPECT_EQ(1, RunWait(1, cutPaper, realTime));
    EXPECT_FALSE(StatusReads(rig.Log(), 12).empty());
    EXPECT_TRUE(StatusReads(rig.Log(), 6).empty());
}

TEST_F(InsertionWaitTest, ADeviceThatNeverWaitsForTheSheetFailsAfterFiveSeconds)
{
    rig.sandbox.SetState("rtstatus.6=0x00\n");
    // Endorsement (kind 5) is watched with function 6 like the slip, which is why that status is
    // the one held at 0x00.
    EXPECT_EQ(-6001, RunWait(5, cutPaper, realTime));
    EXPECT_EQ(IDCANCEL, dialogResult);
    // The limit is compared after a read and before a sleep: 50 sleeps of 100 ms reach 5000, and
    // the next check gives up without sleeping again.
    EXPECT_EQ(50u, clock.sleeps().size());
    EXPECT_EQ(5000u, clock.NowMs());
}

TEST_F(InsertionWaitTest, CancellingWhileTheDeviceWaitsAnswersThreeAndCancelsTheWait)
{
    rig.sandbox.SetState("rtstatus.6=0x48\n");
    // With 0x48 from the start the first loop passes without sleeping, so these counts belong to
    // the one-second sleeps of the second loop. Holding the wait inside its second sleep until the
    // button is off makes sure that the next check finds the cancel.
    clock.onSleep = [&](uint64_t, int sleeps) {
        if (sleeps == 2) {
            HWND dialog = testkit::WaitForWindow(L"#32770", nullptr, GetCurrentProcessId(), 5000);
            PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
            // The dialog takes the cancel before the wait goes on (its button is then off).
            for (int i = 0; i < 400 && IsWindowEnabled(GetDlgItem(dialog, 1002)); ++i)
                Sleep(10);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1002)));
        }
        // These two branches matter only if the cancel is missed: the sixth sleep records the
        // failure, and later ones report the sheet ready so that the test ends instead of hanging.
        if (sleeps == 6)
            ADD_FAILURE() << "the wait went on after the cancel";
        if (sleeps > 6)
            rig.sandbox.SetState("rtstatus.6=0x08\n");
    };
    EXPECT_EQ(3, RunWait(0, cutPaper, realTime));
    // The device's wait is cancelled with DLE DC4 8.
    auto written = rig.Written();
    Bytes cancel{0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08};
    // The searched range is exactly as long as the command, so it matches only if the cancel is
    // the last thing written.
    EXPECT_NE(written.end(), std::search(written.end() - cancel.size(), written.end(), cancel.begin(), cancel.end()));
}

TEST_F(InsertionWaitTest, WithoutTheEnginesTheDialogClosesWithoutAWait)
{
    // Either manager missing is enough to skip the wait. The check comes before the first device
    // call, so nothing is written even when the other manager is there.
    EXPECT_EQ(-9999, RunWait(0, nullptr, realTime));
    EXPECT_EQ(-9999, RunWait(0, cutPaper, nullptr));
    EXPECT_TRUE(rig.Written().empty());
}

TEST_F(InsertionWaitTest, ShowsItsTitleAndLinesFromTheLanguageFile)
{
    std::wstring title, text;
    // The modal run blocks this thread, so the watcher must be started first. The strings it fills
    // are compared only after the join.
    std::thread watcher([&] {
        HWND dialog = testkit::WaitForWindow(L"#32770", nullptr, GetCurrentProcessId(), 10000);
        title = testkit::Text(dialog);
        text = testkit::ItemText(dialog, 1000);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0);
    });
    // The sheet stays busy until the watcher has read the texts and cancelled.
    rig.sandbox.SetState("rtstatus.6=0x48\n");
    // Virtual sleeps do not take their real time, so many rounds can pass before the watcher has
    // read the window. The high count is a stop for the case that its cancel does not arrive.
    clock.onSleep = [&](uint64_t, int sleeps) {
        if (sleeps == 20000)
            rig.sandbox.SetState("rtstatus.6=0x08\n");
    };
    int r = RunWait(0, cutPaper, realTime);
    watcher.join();
    EXPECT_EQ(3, r);
    EXPECT_EQ(L"Insert the paper", title);
    // The dialog adds a line feed after every message, so the last line ends with one too.
    EXPECT_EQ(L"Insert the paper into the slot.\nThe print starts when the paper is in place.\n", text);
}

namespace {

// Gives the barcode dialog its texts and managers, and drives it from a second thread while the
// modal loop holds the test's own.
class BarcodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts.OpenLanguageFile(LanguageFolder().c_str(), 0x409, 0x409);
        texts.LoadLanguageSections(L"BC_TEST_DLG");
        realTime = rig.Manager<IRealTimeCmdManager>(ENGINE_REAL_TIME_CMD);
        peripheral = rig.Manager<IPeripheralEquipmentManager>(ENGINE_PERIPHERAL_EQUIPMENT);
        ASSERT_NE(nullptr, realTime);
        ASSERT_NE(nullptr, peripheral);
    }
    // Runs the dialog; `look` runs on a watcher thread with the dialog's window and ends it.
    INT_PTR RunDialog(const std::function<void(HWND)>& look)
    {
        // The watcher must exist before DoModal blocks this thread. It posts OK after `look`
        // returns, so `look` can read the controls while the dialog is still open.
        std::thread watcher([&] {
            HWND dialog = testkit::WaitForWindow(L"#32770", nullptr, GetCurrentProcessId(), 20000);
            if (dialog) {
                look(dialog);
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
        });
        CBarcodeScannerTestDlg dialog(realTime, peripheral, L"", &texts);
        INT_PTR r = dialog.DoModal(nullptr);
        watcher.join();
        return r;
    }
    // Polls in real time, up to 400 times 50 ms, or 20 seconds. The condition is evaluated once
    // more for the return value, so a change during the last sleep still counts.
    static bool WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i)
            Sleep(50);
        return done();
    }

    DeviceRig rig;
    CLangResMgr texts;
    IRealTimeCmdManager* realTime = nullptr;
    IPeripheralEquipmentManager* peripheral = nullptr;
};

} // namespace

TEST(BarcodeConversion, EachCarriageReturnGetsALineFeedAndANulEndsTheText)
{
    EXPECT_EQ(L"123\r\n", CBarcodeScannerTestDlg::ConvertReceived({0x31, 0x32, 0x33, 0x0D}));
    EXPECT_EQ(L"A\r\nB\r\n", CBarcodeScannerTestDlg::ConvertReceived({'A', '\r', 'B', '\r'}));
    // The zero byte ends the text, so the C behind it is dropped.
    EXPECT_EQ(L"AB", CBarcodeScannerTestDlg::ConvertReceived({'A', 'B', 0, 'C'}));
    EXPECT_EQ(L"", CBarcodeScannerTestDlg::ConvertReceived({}));
}

TEST_F(BarcodeTest, AScannedCodeShowsInTheEditWithALineEnd)
{
    // The queue is written as hex: 31 32 33 0D is "123" and a carriage return, which the edit
    // shows as "123" with a full line end.
    rig.sandbox.SetState("barcode.connected=1\nbarcode.queue=3132330D\n");
    std::wstring status, data;
    INT_PTR r = RunDialog([&](HWND dialog) {
        WaitFor([&] { return testkit::ItemText(dialog, 10104) == L"123\r\n"; });
        data = testkit::ItemText(dialog, 10104);
        status = testkit::ItemText(dialog, 10101);
    });
    EXPECT_EQ(IDOK, r);
    EXPECT_EQ(L"123\r\n", data);
    EXPECT_EQ(L"The barcode reader is connected.", status);
    // Every access of the reader is bracketed, and the reader is given back at the end.
    EXPECT_EQ("", rig.sandbox.StateValue("barcode.queue"));
}

TEST_F(BarcodeTest, ClearEmptiesTheEdit)
{
    rig.sandbox.SetState("barcode.connected=1\nbarcode.queue=41420D\n");
    std::wstring before, after;
    RunDialog([&](HWND dialog) {
        WaitFor([&] { return testkit::ItemText(dialog, 10104) == L"AB\r\n"; });
        before = testkit::ItemText(dialog, 10104);
        // Sent rather than posted, so the dialog has handled the click before the edit is read
        // again.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(10105, BN_CLICKED), 0);
        after = testkit::ItemText(dialog, 10104);
    });
    EXPECT_EQ(L"AB\r\n", before);
    EXPECT_EQ(L"", after);
}

TEST_F(BarcodeTest, AReaderThatIsNotConnectedIsShownSo)
{
    rig.sandbox.SetState("barcode.connected=0\nbarcode.queue=\n");
    std::wstring status;
    RunDialog([&](HWND dialog) {
        // The status text starts out empty, so the first non-empty text is the dialog's verdict on
        // the reader.
        WaitFor([&] { return !testkit::ItemText(dialog, 10101).empty(); });
        status = testkit::ItemText(dialog, 10101);
    });
    EXPECT_EQ(L"The barcode reader is not connected.", status);
}

TEST_F(BarcodeTest, WithoutTheEnginesTheDialogEndsWithMinus41)
{
    CBarcodeScannerTestDlg dialog(nullptr, nullptr, L"", &texts);
    EXPECT_EQ(-41, dialog.DoModal(nullptr));
}

TEST_F(BarcodeTest, TheTesterRunsTheDialogAndAnswersThree)
{
    std::unique_ptr<HostDataBlock> host(new HostDataBlock());
    host->langId = 0x409;
    wcscpy(host->languageFolder, LanguageFolder().c_str());
    CBarcodeScannerTester tester(nullptr, host.get());
    tester.SetEngineManager(&rig.app->engines);
    // SetUp has already asked for the same two managers, so the tester's own hold makes it two for
    // each.
    EXPECT_EQ(2, rig.app->engines.HolderCount(ENGINE_REAL_TIME_CMD));
    EXPECT_EQ(2, rig.app->engines.HolderCount(ENGINE_PERIPHERAL_EQUIPMENT));
    // Prepare itself runs the dialog and blocks, so the thread that closes it must be started
    // before. Its answer 3 goes with a null job function: there is nothing left to run afterwards.
    std::thread watcher([&] {
        HWND dialog = testkit::WaitForWindow(L"#32770", nullptr, GetCurrentProcessId(), 20000);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(3, tester.Prepare(0));
    watcher.join();
    EXPECT_EQ(IDOK, tester.LastDialogResult());
    EXPECT_EQ(nullptr, tester.GetJobFunction());
}

TEST(ScanDeviceTester, IsOfferedOnTheNetworkOrWithTheScannerLibrary)
{
    // Interface type 4 is offered even with a library that does not exist, while type 3 needs one
    // that loads. The last row shows that the switch passed to IsAvailable overrides both.
    struct Case {
        int32_t interfaceType;
        const wchar_t* library;
        bool on;
        bool offered;
    } cases[] = {
        {4, L"NoSuchScanner.dll", true, true},
        {3, L"KorStmApiWrapper.dll", true, true},
        {3, L"NoSuchScanner.dll", true, false},
        {4, L"KorStmApiWrapper.dll", false, false},
    };
    for (const Case& c : cases) {
        CScanDeviceTester tester(c.interfaceType, nullptr);
        tester.SetScannerLibrary(c.library);
        EXPECT_EQ(c.offered, tester.IsAvailable(c.on)) << c.interfaceType << " " << c.on;
        // Looking for the library must not leave it loaded in the process, whichever way the
        // answer went.
        EXPECT_EQ(nullptr, GetModuleHandleW(L"KorStmApiWrapper.dll"));
    }
}
