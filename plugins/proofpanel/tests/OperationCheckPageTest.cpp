// The operation-check page in this program, over the simulated device: which tests it offers,
// the prints and device tests its buttons run, what reaches the device, and what the user is
// told. Waits run on a virtual clock; the browser is replaced.
#include "CVQCEx.h"
#include "OperationCheckView.h"
#include "OperationCheckViewCtrl.h"
#include "ProofpanelResource.h"
#include "ScanDeviceTester.h"
#include "TesterFakes.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/PageModule.h"
#include "plugintest/PluginHost.h"
#include "testkit/Gui.h"
#include "testkit/OtherWindows.h"
#include "webclient/ShellOpen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace prooftest;
using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;

namespace {

// Addresses the page asked to open. The hook is a plain function pointer, so the record is global,
// and the fixture's constructor empties it for each test.
std::vector<std::wstring> g_opened;

// Shown on the page (the page itself may be hidden).
bool Shown(HWND control)
{
    // IsWindowVisible would also require visible parents. The control's own style bit gives the
    // page's choice even while the page is hidden.
    return (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

HINSTANCE RecordOpen(const wchar_t* url)
{
    g_opened.push_back(url);
    // Shell open calls report success with a value above 32, so 42 makes the page believe that the
    // browser started.
    return reinterpret_cast<HINSTANCE>(42);
}

// Reads the expected message from the shipped English file, so the tests follow its wording. A
// missing key gives an empty string.
std::wstring Shipped(const wchar_t* section, int number)
{
    std::wstring file = plugintest::PluginHost::ShippedLanguageFolder() + L"\\0409.DAT";
    wchar_t text[1024] = {};
    ::GetPrivateProfileStringW(section, (L"MSG_" + std::to_wstring(number)).c_str(), L"", text, 1024, file.c_str());
    std::wstring out(text);
    // The file writes a line break as a backslash and an n. The replacement holds no backslash, so
    // searching again from the start comes to an end.
    for (size_t at; (at = out.find(L"\\n")) != std::wstring::npos;)
        out.replace(at, 2, L"\r\n");
    return out;
}

// Builds the real page inside a test host, with the simulated device behind it. Make must run
// before a test uses the page or the rig, since both are null until then; the prints and device
// tests then run on the test's own thread.
class PageTest : public ::testing::Test {
protected:
    PageTest()
    {
        g_opened.clear();
        SetShellOpen(&RecordOpen);
    }
    ~PageTest() override
    {
        // The views go first, while the rig and the host that they were given still exist. The
        // browser hook is reset after no view can use it.
        ctrl.DestroyViews();
        SetShellOpen(nullptr);
    }
    void Make(const std::string& state = std::string(), const char* model = nullptr, const std::string& json = "")
    {
        rig.reset(new DeviceRig("VQ-K710", state));
        // The model file must be in use before the views are made, because the buttons offered
        // depend on its contents.
        if (model) {
            ASSERT_TRUE(rig->UseModelFile(model, json));
        }
        HostDataBlock* block = host.Block();
        block->comm = &rig->connection.CommObject();
        block->engineManager = &rig->app->engines;
        block->port = rig->Port();
        block->interfaceType = 3;
        // The services are handed over as interface pointers. Such a pointer can differ in address
        // from one to the whole object, so the casts must stay.
        host.frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&rig->app->engines);
        host.frame.services[REQ_APP_INFO] = static_cast<IAppInfo*>(&rig->app->appInfo);
        host.frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&rig->app->model_);
        host.frame.services[REQ_CONNECTION_MANAGER] = static_cast<IConnectionManager*>(&rig->connection);
        SetPageLanguageSection(L"PROOFPANEL_DLL");
        SetPagesSwitchResources(true);
        ASSERT_EQ(0, ctrl.InitializeViews(host.frame.Handle(), host.frame.PageArea(), block));
        page = static_cast<COperationCheckView*>(ctrl.CurrentView());
        ASSERT_NE(nullptr, page);
        page->NotifyPageShown();
        // Drops the traffic of the set-up, so that what a test finds on the wire comes from its
        // own action.
        rig->sandbox.ClearWireLog();
    }
    HWND Item(int id) const { return ::GetDlgItem(page->Handle(), id); }
    // Picks by the number stored with the entry and not by its position: the slip has 3 but is
    // second in the list. A number that is not listed leaves the selection as it was.
    void SelectDestination(int32_t data)
    {
        HWND combo = Item(IDC_DESTINATION);
        int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (::SendMessageW(combo, CB_GETITEMDATA, i, 0) == data)
                testkit::SelectCombo(combo, i);
    }
    // Goes through the buttons in the order of their ids, so the result also shows the order on
    // the page. Hidden buttons are left out.
    std::vector<std::wstring> ShownDeviceButtons() const
    {
        std::vector<std::wstring> out;
        for (int id = 6201; id <= 6205; ++id)
            if (Shown(Item(id)))
                out.push_back(testkit::Text(Item(id)));
        return out;
    }
    std::vector<testkit::RecordingMessageBox::Call>& Messages() { return host.messageBox.calls; }
    // After a restart the device stays away until `tries` tries of the restart wait have found
    // it away (never with -1); the first wait is 30 sleeps, each try ends in one more.
    void StaysAwayAfterRestart(VirtualClock& clock, int tries)
    {
        // Ten minutes offline is far longer than a test lasts in real time, so the device returns
        // only when the callback says so. With 2 tries it comes back on sleep 32: 30 sleeps of the
        // first wait and one after each of two failed tries. The third try then succeeds.
        rig->sandbox.WriteIni("[Device]\r\nOfflineMs=600000\r\n");
        clock.onSleep = [this, tries](uint64_t, int sleeps) {
            if (tries >= 0 && sleeps == 30 + tries)
                rig->sandbox.SetState("sim.offlineUntil=0\n");
        };
    }
    // The device's test print of its test page on a paper.
    static Bytes TestPage(uint8_t paper) { return {0x1D, 0x28, 0x41, 0x02, 0x00, paper, 0x02}; }
    std::vector<vqtest::WireEntry> Restarts() const
    {
        // The simulated device logs its restart as an event and not as a call, so both the flag
        // and the name are checked.
        std::vector<vqtest::WireEntry> out;
        for (const vqtest::WireEntry& e : rig->Log())
            if (e.isEvent && e.name == "Restart")
                out.push_back(e);
        return out;
    }

    std::unique_ptr<DeviceRig> rig;
    plugintest::PluginHost host;
    COperationCheckViewCtrl ctrl;
    COperationCheckView* page = nullptr;
};

} // namespace

TEST_F(PageTest, OffersThePrintTestsAndTheModelsDeviceTests)
{
    Make();
    EXPECT_EQ(L"Printer test print", testkit::Text(Item(6101)));
    EXPECT_EQ(L"Font print", testkit::Text(Item(6102)));
    EXPECT_EQ(L"Logo print", testkit::Text(Item(6103)));
    for (int id : {6101, 6102, 6103})
        EXPECT_TRUE(Shown(Item(id))) << id;
    EXPECT_THAT(testkit::ComboItems(Item(IDC_DESTINATION)), ElementsAre(L"Receipt", L"Slip", L"Validation", L"Endorsement"));
    EXPECT_THAT(testkit::ComboItemData(Item(IDC_DESTINATION)), ElementsAre(1, 3, 4, 5));
    EXPECT_EQ(0, testkit::ComboSelection(Item(IDC_DESTINATION)));
    // The model lists 1,7,8.
    EXPECT_THAT(ShownDeviceButtons(), ElementsAre(L"Communication test", L"Scanner test", L"Barcode reader test"));
    for (int id : {IDC_DRIVER_GROUP, IDC_DRIVER_LABEL, IDC_DRIVER_COMBO, IDC_DRIVER_BUTTON})
        EXPECT_FALSE(Shown(Item(id))) << id;
    // The page told the host once about saving, and the value was 0: it has nothing to save.
    EXPECT_THAT(host.frame.enableSave, ElementsAre(0));
    EXPECT_THAT(testkit::ClippedTexts(page->Handle()), ::testing::IsEmpty());
}

TEST_F(PageTest, DeviceTestsComeFromTheModelListWithCaptionsByPosition)
{
    // Captions go by the place in the list and not by the test's number. In "1,8" test 8 is second
    // and gets the second caption, "Scanner test". In "1,5,8" test 5 gets no button but keeps its
    // place, so 8 is third and gets "Barcode reader test".
    struct Case {
        const char* json;
        std::vector<std::wstring> buttons;
    } cases[] = {
        {R"({"ModelName":{"val":"T-A"},"OperationTest":{"DeviceTest":{"val":"1,8"}}})",
         {L"Communication test", L"Scanner test"}},
        {R"({"ModelName":{"val":"T-A"},"OperationTest":{"DeviceTest":{"val":"1,5,8"}}})",
         {L"Communication test", L"Barcode reader test"}},
        // Without the key the language table gives tests and captions.
        {R"({"ModelName":{"val":"T-A"}})", {L"Communication test", L"Scanner test", L"Barcode reader test"}},
    };
    for (const Case& c : cases) {
        // The old controller is destroyed in place before Make replaces the rig, since its views
        // still refer to the old one. The new object takes the same storage, so the fixture can
        // destroy it as usual.
        ctrl.~COperationCheckViewCtrl();
        new (&ctrl) COperationCheckViewCtrl();
        Make("", "T-A", c.json);
        EXPECT_EQ(c.buttons, ShownDeviceButtons()) << c.json;
        // Testers and buttons must agree in number, because an entry without a button must not
        // leave a tester behind.
        ASSERT_EQ(c.buttons.size(), page->DeviceTesters().size());
    }
}

TEST_F(PageTest, FontPrintOnTheReceiptReachesTheDeviceAndIsReported)
{
    Make();
    EXPECT_EQ(1, page->OnPrintTestButton(IDC_PRINT_TEST_2));
    // The receipt was selected, then the engine's print went whole: initialise, the model's
    // printable area of 80 mm paper, a sample of each font in its columns, a cut.
    Bytes written = rig->Written();
    std::string text(written.begin(), written.end());
    // These byte strings hold zeros, so their lengths are given; without them the text would end
    // at the first zero.
    size_t receipt = text.find(std::string("\x1D(G\x02\x00\x50\x02", 7));
    // The width comes low byte first: 0x00 and 0x02 make 512 dots.
    size_t print = text.find(std::string("\x1B@\x1DW\x00\x02\n\n", 8));
    ASSERT_NE(std::string::npos, receipt) << ::testing::PrintToString(written);
    ASSERT_NE(std::string::npos, print) << ::testing::PrintToString(written);
    EXPECT_LT(receipt, print);
    // The literal is split because F is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_NE(std::string::npos, text.find(std::string("\x1BM\x00" "Font A, 42 columns\n", 22), print));
    // The sample fills the 42 columns of font A exactly: 42 characters from ! (0x21) to J (0x4A).
    EXPECT_NE(std::string::npos, text.find("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJ\n", print));
    EXPECT_NE(std::string::npos, text.find(std::string("\x1BM\x01" "Font B, 56 columns\n", 22), print));
    EXPECT_EQ(std::string("\n\x1DVB\x00", 5), text.substr(text.size() - 5));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(MSGBOX_INFORMATION, Messages()[0].type);
    EXPECT_EQ(Shipped(L"PROOFPANEL_DLL_MSG", 4), Messages()[0].text);
    // The button must be usable again once the print has been reported.
    EXPECT_TRUE(testkit::IsEnabled(Item(6102)));
}

TEST_F(PageTest, LogoPrintSendsEachLogoAndCutsOnce)
{
    Make();
    // The logo table as the page expects it: the number of logos at offset 44, then entries 16
    // bytes apart from offset 48, each starting with the two characters of the logo's key.
    std::vector<uint8_t> table(144448, 0);
    int32_t count = 2;
    std::memcpy(table.data() + 44, &count, 4);
    const uint8_t logos[] = {'L', '1', 'L', '2'};
    table[48] = logos[0];
    table[49] = logos[1];
    table[64] = logos[2];
    table[65] = logos[3];
    host.pluginData.blocks[0x10002] = table;
    EXPECT_EQ(1, page->OnPrintTestButton(IDC_PRINT_TEST_3));
    // One print command for each logo and then the cut, searched for as one unbroken run. A cut
    // between the two logos would break the match.
    Bytes expected{0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 'L', '1', 1, 1, 0x1D, 0x28, 0x4C, 0x06,
                   0x00, 0x30, 0x45, 'L', '2', 1, 1, 0x1D, 0x56, 0x42, 0x00};
    Bytes written = rig->Written();
    EXPECT_NE(written.end(), std::search(written.begin(), written.end(), expected.begin(), expected.end()))
        << ::testing::PrintToString(written);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(MSGBOX_INFORMATION, Messages()[0].type);
}

TEST_F(PageTest, AnEmptyLogoTableIsReportedByTheTesterOnly)
{
    Make();
    // No table was stored for this run. Result 3 means that the tester has already told the user,
    // so the page must not add a message of its own.
    EXPECT_EQ(3, page->OnPrintTestButton(IDC_PRINT_TEST_3));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(Shipped(L"PRN_TEST_LOGO_MSG", 7), Messages()[0].text);
    EXPECT_EQ(MSGBOX_INFORMATION, Messages()[0].type);
}

TEST_F(PageTest, ADeviceThatIsNotReadyGetsNothingAndWarningTwo)
{
    Make();
    host.frame.ready = false;
    // A print test and a device test are both refused before a byte is written, and each refusal
    // brings its own warning.
    EXPECT_NE(1, page->OnPrintTestButton(IDC_PRINT_TEST_2));
    EXPECT_NE(1, page->OnDeviceTestButton(6203));
    EXPECT_TRUE(rig->Written().empty());
    ASSERT_EQ(2u, Messages().size());
    EXPECT_EQ(MSGBOX_WARNING, Messages()[0].type);
    EXPECT_EQ(Shipped(L"PROOFPANEL_DLL_MSG", 2), Messages()[0].text);
}

TEST_F(PageTest, TheDeviceTestPrintOnASlipAsksFirstAndCancelShowsNothing)
{
    Make();
    SelectDestination(3);
    // Cancel, Escape and the close box answer IDCANCEL; a box that could not be shown, 0.
    for (int answer : {IDCANCEL, 0}) {
        SCOPED_TRACE(answer);
        host.messageBox.calls.clear();
        // The answer is queued before the button is pressed, because the question is asked while
        // the call is running.
        host.messageBox.answers.push_back(answer);
        EXPECT_EQ(3, page->OnPrintTestButton(IDC_PRINT_TEST_1));
        ASSERT_EQ(1u, Messages().size());
        EXPECT_EQ(MB_OKCANCEL | MB_ICONINFORMATION, Messages()[0].type);
        // The question is made of two messages from the file, joined without anything between
        // them.
        EXPECT_EQ(Shipped(L"PROOFPANEL_DLL_MSG", 100) + Shipped(L"PROOFPANEL_DLL_MSG", 101), Messages()[0].text);
        // The question comes before the sheet is selected, so declining it leaves the device
        // untouched.
        EXPECT_TRUE(rig->Written().empty());
    }
}

TEST_F(PageTest, AFontPrintOnASlipWaitsForTheSheetInVirtualTime)
{
    VirtualClock clock;
    Make("rtstatus.6=0x00\n");
    // Reads at 0 and 100 ms find the device not waiting. At 200 it waits with the sheet being
    // taken in, and the next sleep of one second leads to 1200, where the sheet is ready. Hence
    // two short sleeps and a long one.
    clock.onSleep = [&](uint64_t now, int) {
        if (now == 200)
            rig->sandbox.SetState("rtstatus.6=0x48\n");
        if (now == 1200)
            rig->sandbox.SetState("rtstatus.6=0x08\n");
    };
    SelectDestination(3);
    EXPECT_EQ(1, page->OnPrintTestButton(IDC_PRINT_TEST_2));
    EXPECT_THAT(clock.sleeps(), ElementsAre(100, 100, 1000));
    // The slip was selected (sheet 4) before the wait.
    Bytes written = rig->Written();
    std::string text(written.begin(), written.end());
    const std::string rt("\x10\x04\x06", 3);
    ASSERT_NE(std::string::npos, text.find(rt)) << ::testing::PrintToString(written);
    // Once the sheet was in, the font print went to the device whole, in the slip's columns,
    // and ejected the sheet instead of cutting.
    const size_t print = text.find(std::string("\x1B@\n\x1BM\x00" "Font A, 36 columns\n", 25));
    ASSERT_NE(std::string::npos, print) << ::testing::PrintToString(written);
    // Compares with the last status request on the wire, so the print must start after the whole
    // wait and not just after its first poll.
    EXPECT_GT(print, text.rfind(rt));
    EXPECT_NE(std::string::npos, text.find(std::string("\x1BM\x01" "Font B, 48 columns\n", 22), print));
    // The form feed has to be the last byte; the print on the receipt ends with a cut command in
    // this place.
    EXPECT_EQ('\x0C', text.back());
    // One message in all: the font print on a slip reports its result but, unlike the device's own
    // test print, asks nothing first.
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(MSGBOX_INFORMATION, Messages()[0].type);
}

TEST_F(PageTest, TheCommunicationTestReportsAnotherModel)
{
    Make("ident.model=VQ-K300\n", "T-RT", R"({"ModelName":{"val":"T-RT"}})");
    host.frame.commState = 16;  // offline: the communication test runs all the same
    // The configured model is T-RT but the device calls itself VQ-K300. The page turns the
    // resulting -67 into warning 6.
    EXPECT_EQ(-67, page->OnCommunicationTestButton());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(MSGBOX_WARNING, Messages()[0].type);
    EXPECT_EQ(Shipped(L"PROOFPANEL_DLL_MSG", 6), Messages()[0].text);
}

TEST_F(PageTest, TheCommunicationTestOfTheRightModelIsReportedAsGood)
{
    Make("ident.model=T-RT\n", "T-RT", R"({"ModelName":{"val":"T-RT"}})");
    ::SendMessageW(page->Handle(), WM_COMMAND, MAKEWPARAM(6201, BN_CLICKED), reinterpret_cast<LPARAM>(Item(6201)));
    // The click went through the window's command handling, which gives no result back, so the
    // message is what shows the outcome.
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(MSGBOX_INFORMATION, Messages()[0].type);
    EXPECT_EQ(Shipped(L"PROOFPANEL_DLL_MSG", 0), Messages()[0].text);
}

TEST_F(PageTest, TheScanTestRunsTheProgramBehindTheWaitDialogAndReconnects)
{
    Make();
    auto* scan = static_cast<CScanDeviceTester*>(page->DeviceTesters()[1]);
    // The cast above is unchecked, so the id confirms that the second tester is the scanner test
    // before the object is used as one.
    ASSERT_EQ(7, scan->GetTesterId());
    scan->SetProgramName(L"..\\tests\\waitee.exe");
    // The event holds the started program until the watcher has read the dialog. Its name is
    // passed in the environment, so the event and the variable must both be there before the
    // button is pressed.
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, L"ProofpanelScanWaitee");
    ::SetEnvironmentVariableW(L"VQ_WAITEE_EVENT", L"ProofpanelScanWaitee");
    std::wstring title, message;
    std::vector<std::wstring> clipped;
    std::thread watcher([&] {
        HWND dialog = testkit::WaitForWindow(L"#32770", L"Scanner test", GetCurrentProcessId(), 20000);
        title = testkit::Text(dialog);
        message = testkit::ItemText(dialog, IDC_WAIT_SCANNER_MESSAGE);
        clipped = testkit::ClippedTexts(dialog);
        ::SetEvent(release);
    });
    // Blocks until the started program has ended, which needs the watcher to set the event. Answer
    // 3 again means that the page shows no message.
    EXPECT_EQ(3, page->OnDeviceTestButton(6202));
    watcher.join();
    ::CloseHandle(release);
    ::SetEnvironmentVariableW(L"VQ_WAITEE_EVENT", nullptr);
    EXPECT_EQ(L"Scanner test", title);
    EXPECT_EQ(L"The scanner test program is running.", message);
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(g_opened.empty());
    // The port was closed for the program and opened again afterwards.
    auto log = rig->Log();
    auto close = std::find_if(log.begin(), log.end(), [](const vqtest::WireEntry& e) { return e.name == "VQC_Close"; });
    ASSERT_NE(log.end(), close);
    // The search starts at the close, so an open from before the program ran does not count as the
    // reconnect.
    EXPECT_NE(log.end(), std::find_if(close, log.end(), [](const vqtest::WireEntry& e) { return e.name == "VQC_Open"; }));
}

TEST_F(PageTest, TheScanTestOnANetworkPortOpensTheDemoPageOnly)
{
    Make();
    PortRecord net{};
    std::wcscpy(net.portKind, L"NET");
    std::wcscpy(net.portName, L"127.0.0.9");
    // Changes the port on the live connection after the page was made, so the tester must look at
    // the current port when its button is pressed.
    ASSERT_EQ(0u, rig->connection.CommObject().Functions().VQC_SetPort(&net));
    EXPECT_EQ(3, page->OnDeviceTestButton(6202));
    EXPECT_THAT(g_opened, ElementsAre(L"http://127.0.0.9/demo"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PageTest, TheDeviceTestPrintWaitsForTheRestartedDeviceInVirtualTime)
{
    VirtualClock clock;
    Make();
    StaysAwayAfterRestart(clock, 2);
    EXPECT_EQ(1, page->OnPrintTestButton(IDC_PRINT_TEST_1));
    // The device's own test page on the receipt, and the device restarted after it.
    EXPECT_EQ(TestPage(1), rig->Written());
    EXPECT_EQ("1", rig->sandbox.StateValue("testprint.paper"));
    EXPECT_EQ(1u, Restarts().size());
    // The first wait of 15 s in 500 ms steps, then two tries 2 s apart that found the device
    // away, and the third that found it back.
    std::vector<uint32_t> sleeps = clock.sleeps();
    // Checked before the elements are used, since a shorter list would be read past its end.
    ASSERT_GE(sleeps.size(), 32u);
    EXPECT_EQ(std::vector<uint32_t>(30, 500), std::vector<uint32_t>(sleeps.begin(), sleeps.begin() + 30));
    EXPECT_EQ(2000u, sleeps[30]);
    EXPECT_EQ(2000u, sleeps[31]);
    auto tests = vqtest::Named(rig->Log(), "VQC_CommunicationTest");
    // One communication test for each try: two fail while the device is away, and the third
    // returns 0 and ends the wait.
    ASSERT_EQ(3u, tests.size());
    EXPECT_NE(0u, tests[0].result);
    EXPECT_NE(0u, tests[1].result);
    EXPECT_EQ(0u, tests[2].result);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(MSGBOX_INFORMATION, Messages()[0].type);
    EXPECT_EQ(Shipped(L"PROOFPANEL_DLL_MSG", 4), Messages()[0].text);
}

TEST_F(PageTest, ADeviceThatDoesNotComeBackAfterTheTestPrintIsReported)
{
    VirtualClock clock;
    Make();
    StaysAwayAfterRestart(clock, -1);
    EXPECT_EQ(-66, page->OnPrintTestButton(IDC_PRINT_TEST_1));
    EXPECT_EQ(1u, Restarts().size());
    // The whole wait: 15 s, then 30 tries 2 s apart.
    std::vector<uint32_t> expected(30, 500);
    // A sleep follows the last failed try as well, so there are 30 of them for 30 tries. The page
    // gives up after 15 + 60 = 75 virtual seconds.
    expected.insert(expected.end(), 30, 2000);
    EXPECT_EQ(expected, clock.sleeps());
    EXPECT_EQ(30u, vqtest::Named(rig->Log(), "VQC_CommunicationTest").size());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(MSGBOX_WARNING, Messages()[0].type);
    EXPECT_EQ(Shipped(L"PROOFPANEL_DLL_MSG", 2), Messages()[0].text);
}

TEST_F(PageTest, TheDeviceTestPrintOnAValidationSheetSelectsTheSheetBeforeTheTestPage)
{
    VirtualClock clock;
    Make();
    // With 0 tries the device is back at the end of the first wait, so the first try already finds
    // it.
    StaysAwayAfterRestart(clock, 0);
    SelectDestination(4);
    host.messageBox.answers.push_back(IDOK);
    EXPECT_EQ(1, page->OnPrintTestButton(IDC_PRINT_TEST_1));
    Bytes written = rig->Written();
    // The two commands number the sheets differently: destination 4 is selected as sheet 8, while
    // the test page command takes 4 as it is.
    Bytes sheet{0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x08};
    Bytes print = TestPage(4);
    auto selected = std::search(written.begin(), written.end(), sheet.begin(), sheet.end());
    ASSERT_NE(written.end(), selected) << ::testing::PrintToString(written);
    // Searching from the selection onwards proves the order; a test page printed before it would
    // not be found.
    EXPECT_NE(written.end(), std::search(selected, written.end(), print.begin(), print.end()))
        << ::testing::PrintToString(written);
    EXPECT_EQ("4", rig->sandbox.StateValue("testprint.paper"));
    EXPECT_EQ(1u, Restarts().size());
    // The first message is the question before the print and the second is the report after it.
    ASSERT_EQ(2u, Messages().size());
    EXPECT_EQ(MSGBOX_INFORMATION, Messages()[1].type);
}

TEST_F(PageTest, TheBarcodeReaderTestReportsByItself)
{
    Make("barcode.connected=1\nbarcode.queue=\n");
    std::wstring status;
    std::vector<std::wstring> clipped;
    std::thread watcher([&] {
        HWND dialog = testkit::WaitForWindow(L"#32770", nullptr, GetCurrentProcessId(), 20000);
        // The window can be found before the status text is set, so the watcher waits up to 200
        // times 50 ms, or 10 seconds, for it.
        for (int i = 0; i < 200 && testkit::ItemText(dialog, 10101).empty(); ++i)
            Sleep(50);
        status = testkit::ItemText(dialog, 10101);
        clipped = testkit::ClippedTexts(dialog);
        // Posted after the texts have been read, since OK closes the dialog and takes its controls
        // away.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(3, page->OnDeviceTestButton(6203));
    watcher.join();
    EXPECT_EQ(L"The barcode reader is connected.", status);
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
    EXPECT_TRUE(Messages().empty());
}
