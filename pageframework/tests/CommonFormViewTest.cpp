/*
 * Drives pages through a controller against the fixture's frame, host block, message box, language
 * files and plug-in store, and checks what each of them gets back. In the usual pattern a test
 * prepares the host and the files, lets InitWithPage build the windows and run the page's first
 * update, and then calls the page directly. Connection tests also put a FakeComm into the host and
 * read g_fakeComm for the recorded calls, while a VirtualClock adds up the waiting time. Posted
 * messages reach the frame only after testkit::Pump, so tests of closing look at the frame before
 * or after pumping.
 */
#include "FakeComm.h"
#include "PageFixture.h"
#include "testkit/Gui.h"
#include "winkit/Module.h"

#include <cstring>

namespace pagetest {
namespace {

using CommonFormViewTest = PageFixture;

const wchar_t kClosing[] = L"Could not find the required files.\nClosing application.";
const wchar_t kEnglishOnly[] = L"Could not find the required files.\nDisplaying the screen in English.";

TEST_F(CommonFormViewTest, FirstUpdateTakesTheHostServicesOnce)
{
    FakeComm comm;
    host->comm = &comm;
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);

    // InitWithPage has already run the first update, so the services can be compared at once.
    // Comparing addresses proves that the page hands on the very objects it was given.
    EXPECT_TRUE(page->IsInitialized());
    EXPECT_EQ(static_cast<IMessageBox*>(&messageBox), page->MessageBox());
    EXPECT_EQ(&commandLineToken, static_cast<void*>(page->CommandLine()));
    EXPECT_EQ(&appInfoToken, static_cast<void*>(page->AppInfo()));
    EXPECT_EQ(&modelInfoToken, static_cast<void*>(page->ModelInfo()));
    EXPECT_EQ(&comm, page->Comm());
    EXPECT_EQ(L"Printer setting text", page->PageTexts().GetLangString(LANG_STR, 1));
    EXPECT_EQ(L"The printer does not answer.", page->AppTexts().GetLangString(LANG_MSG, 5));

    // A second update must reuse what the page already holds: the number of requests the frame has
    // seen may not grow.
    size_t asked = frame.requests.size();
    page->OnInitialUpdate();
    EXPECT_EQ(asked, frame.requests.size());
    EXPECT_TRUE(messageBox.calls.empty());
}

TEST_F(CommonFormViewTest, PageSectionIsTheModulesOwn)
{
    // The section has to be chosen before the page loads its texts. The same key, LANG_STR 1, then
    // gives a different text from the one in the first test.
    SetPageLanguageSection(L"TUNEPANEL_DLL");
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    EXPECT_EQ(L"Tunepanel text", page->PageTexts().GetLangString(LANG_STR, 1));
}

TEST_F(CommonFormViewTest, OnlyEnglishFileSwitchesTheHostAndWarnsOnce)
{
    // The numeric id and its four-digit hexadecimal text are two forms of one language, so they
    // are set together here and both are checked after the switch to 0x409.
    host->langId = 0x411;
    std::wcscpy(host->langCode, L"0411");
    TestCtrl ctrl;
    auto* second = new TestPage(IDD_PAGE_SECOND);
    ctrl.toCreate.push_back(new TestPage());
    ctrl.toCreate.push_back(second);
    ASSERT_EQ(0, ctrl.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));

    // Two pages load but only one message appears: the first page warns and switches the host to
    // English, so the second finds its file under the new language. The owner checked below is the
    // first page's window.
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(kEnglishOnly, messageBox.calls[0].text);
    EXPECT_EQ(0x20000, messageBox.calls[0].type);
    EXPECT_EQ(ctrl.Views()[0]->Handle(), messageBox.calls[0].owner);
    EXPECT_EQ(0x409, host->langId);
    EXPECT_STREQ(L"0409", host->langCode);
    EXPECT_TRUE(second->IsInitialized());
    EXPECT_EQ(L"Printer setting text", second->PageTexts().GetLangString(LANG_STR, 1));

    // The same page loading again after the host went back to another language stays quiet.
    host->langId = 0x411;
    EXPECT_EQ(1, ctrl.Views()[0]->LoadPageLanguage());
    EXPECT_EQ(1u, messageBox.calls.size());
}

TEST_F(CommonFormViewTest, NoLanguageFileClosesTheProgram)
{
    ::DeleteFileW(lang.File(L"0409.DAT").c_str());
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    // Without the English file there is nothing to fall back on, so the page stays uninitialised
    // and the closing text replaces the English-only one.
    EXPECT_FALSE(page->IsInitialized());
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(kClosing, messageBox.calls[0].text);
    EXPECT_EQ(0x20000, messageBox.calls[0].type);
    // The close request waits in the message queue, so the frame counts it only after the pump.
    testkit::Pump();
    EXPECT_EQ(1, frame.closeRequests);
}

// One parameter set: the host's interface type, the board name in its port record, and the first
// wait expected from the pair.
struct RetryCase {
    int interfaceType;
    const wchar_t* interfaceName;
    uint32_t firstWait;
};

class RetryTimeoutsTest : public PageFixture, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTimeoutsTest, DependOnTheNetworkBoard)
{
    host->interfaceType = GetParam().interfaceType;
    std::wcscpy(host->port.interfaceName, GetParam().interfaceName);
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    uint32_t out[3] = {};
    EXPECT_EQ(1, page->GetRetryTimeouts(out));
    EXPECT_EQ(GetParam().firstWait, out[0]);
    EXPECT_EQ(30u, out[1]);
    EXPECT_EQ(1000u, out[2]);
    // A null buffer is refused with 0, where a filled one is reported with 1.
    EXPECT_EQ(0, page->GetRetryTimeouts(nullptr));

    // The reset waits are the same for each parameter set; only the first retry wait depends on
    // the board.
    uint32_t reset[3] = {};
    EXPECT_EQ(1, page->GetResetWaitTimeouts(reset));
    EXPECT_EQ(15000u, reset[0]);
    EXPECT_EQ(30u, reset[1]);
    EXPECT_EQ(2000u, reset[2]);
    EXPECT_EQ(0, page->GetResetWaitTimeouts(nullptr));
}

// Type and name count together. Type 4 gives 15000 with either of the first two names, but type 4
// with Ethernet falls back to 1000, as do the sets with types 1 and 3.
INSTANTIATE_TEST_SUITE_P(Ports, RetryTimeoutsTest,
                         ::testing::Values(RetryCase{4, L"Wi-Fi Board", 15000}, RetryCase{4, L"UB-QJ-M01", 15000},
                                           RetryCase{4, L"Ethernet", 1000}, RetryCase{1, L"Wi-Fi", 1000},
                                           RetryCase{3, L"", 1000}));

TEST_F(CommonFormViewTest, ReconnectOpensAndInitialises)
{
    FakeComm comm;
    host->comm = &comm;
    std::wcscpy(host->port.portName, L"USB001");
    VirtualClock clock;
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    // Set after FakeComm is constructed, because its constructor resets the whole shared state.
    g_fakeComm.openFailures = 3;

    EXPECT_EQ(0, page->Reconnect(1));
    // Three failures and one success make four opens, and Initialize follows only the successful
    // one. The exact list also shows that initialising the page made no recorded call of its own.
    EXPECT_EQ((std::vector<std::string>{"Close", "SetPort", "GetPort", "Open", "Open", "Open", "Open", "Initialize"}),
              g_fakeComm.calls);
    EXPECT_EQ(1u, g_fakeComm.openModes.back());
    EXPECT_EQ(L"USB001", g_fakeComm.lastSetPortName);
    // Three failed opens at 500 each give 1500; the successful fourth open adds no wait.
    EXPECT_EQ(1500u, clock.slept);
    EXPECT_TRUE(messageBox.calls.empty());
    EXPECT_EQ(0, frame.portNotOpened);

    // The port now opens at the first try but Initialize fails, which gives -68 instead of the -60
    // for a port that never opens.
    g_fakeComm.initializeResult = VQC_E_COMM;
    EXPECT_EQ(-68, page->Reconnect(0));
    EXPECT_EQ(0u, g_fakeComm.openModes.back());
    EXPECT_EQ(1, frame.portNotOpened);  // closed and not usable: told, without a message
    EXPECT_TRUE(messageBox.calls.empty());
}

TEST_F(CommonFormViewTest, ReconnectFailuresBeforeOpening)
{
    FakeComm comm;
    host->comm = &comm;
    VirtualClock clock;
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);

    // Each step is made to fail alone: the previous result goes back to VQC_OK first, so the
    // second -68 comes from GetPort and not from SetPort.
    g_fakeComm.setPortResult = VQC_E_BAD_ARGUMENT;
    EXPECT_EQ(-68, page->Reconnect(1));
    g_fakeComm.setPortResult = VQC_OK;
    g_fakeComm.getPortResult = VQC_E_COMM;
    EXPECT_EQ(-68, page->Reconnect(1));
    g_fakeComm.getPortResult = VQC_OK;
    // Unbinding clears the module handle while the function pointers stay set, so the page must go
    // by the handle. No Open may be recorded for any of these failures.
    comm.Unbind();
    EXPECT_EQ(-68, page->Reconnect(1));
    EXPECT_EQ(0, g_fakeComm.Count("Open"));
    host->comm = nullptr;
    EXPECT_EQ(-68, page->Reconnect(1));
    EXPECT_TRUE(messageBox.calls.empty());

    // A page that was never given to a controller has no host to ask, and answers with its own
    // code, -24.
    TestPage orphan;
    EXPECT_EQ(-24, orphan.Reconnect(1));
}

TEST_F(CommonFormViewTest, ReconnectGivesUpAfterTenOpensWithOneMessage)
{
    FakeComm comm;
    host->comm = &comm;
    VirtualClock clock;
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    g_fakeComm.openFailures = -1;

    EXPECT_EQ(-60, page->Reconnect(1));
    EXPECT_EQ(10, g_fakeComm.Count("Open"));
    EXPECT_EQ(0, g_fakeComm.Count("Initialize"));
    // Ten waits of 500 make 5000, so the page also waits after the tenth and last failure.
    EXPECT_EQ(5000u, clock.slept);
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"The printer does not answer.", messageBox.calls[0].text);
    EXPECT_EQ(0x20000, messageBox.calls[0].type);
    EXPECT_EQ(frame.PageArea(), messageBox.calls[0].owner);
    EXPECT_EQ(1, frame.portNotOpened);  // the status pane shows the port unreached

    // The opens alone: no message, nothing told.
    EXPECT_EQ(-60, page->ReopenPort(0));
    // The count runs on from the first attempt: ten opens by Reconnect and ten more by ReopenPort.
    // The message and frame counts stay at one, so telling the user is Reconnect's part.
    EXPECT_EQ(20, g_fakeComm.Count("Open"));
    EXPECT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(1, frame.portNotOpened);
}

TEST_F(CommonFormViewTest, ReconnectMessageWithoutLanguageEntry)
{
    // The file is replaced before the page loads it. It still has a page text, so initialisation
    // succeeds, but the entry for the communication message is gone and the built-in text must
    // appear.
    lang.WriteFile(L"0409.DAT", "[PRINTER_SETTING_VIEW_STR]\r\nSTR_1=x\r\n");
    FakeComm comm;
    host->comm = &comm;
    VirtualClock clock;
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    g_fakeComm.openFailures = -1;
    EXPECT_EQ(-60, page->Reconnect(0));
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Communication error.", messageBox.calls[0].text);
}

TEST_F(CommonFormViewTest, WaitReadyPollsTheMainFrame)
{
    FakeComm comm;
    host->comm = &comm;
    VirtualClock clock;
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);

    frame.readyAfter = 3;
    EXPECT_EQ(1, page->WaitReady());
    // With readyAfter at 3 the frame refuses three times and agrees on the fourth call. Three
    // waits of 200 between the calls make 600.
    EXPECT_EQ(4, frame.readyCalls);
    EXPECT_EQ(600u, clock.slept);

    frame.readyCalls = 0;
    frame.readyAfter = -1;
    clock.slept = 0;
    // A frame that never gets ready ends the wait after 300 polls of 200, which is 60000 in all.
    EXPECT_EQ(-64, page->WaitReady());
    EXPECT_EQ(60000u, clock.slept);
    EXPECT_EQ(300, frame.readyCalls);

    frame.readyCalls = 0;
    frame.readyAfter = 0;
    // The frame would agree at once, but the failing status call ends the wait first, so the frame
    // is not asked at all.
    g_fakeComm.statusResult = VQC_E_COMM;
    EXPECT_EQ(-64, page->WaitReady());
    EXPECT_EQ(0, frame.readyCalls);
}

TEST_F(CommonFormViewTest, PluginDataGoesToTheStoreUnderTheControllersId)
{
    TestCtrl ctrl;
    ctrl.SetPluginInfo(0x1000D, 0x10000, 48);
    TestPage* page = InitWithPage(ctrl);
    uint8_t block[48] = {};
    // Byte 20 lies in the payload behind the header fields, so it must come back unchanged.
    block[20] = 0x5A;
    EXPECT_EQ(0, page->SetOwnPluginData(block, sizeof block));
    EXPECT_EQ(0u, block[12]);  // the caller's data stays as it was
    ASSERT_EQ(1u, pluginData.blocks.count(0x1000D));
    EXPECT_EQ(48u, pluginData.blocks[0x1000D].size());

    uint8_t back[48] = {};
    EXPECT_EQ(0, page->GetOwnPluginData(back, sizeof back));
    EXPECT_EQ(0x5A, back[20]);
    // The stored copy carries a header whose size field at offset 12 holds 48, although the
    // caller's block still has 0 there. The header is therefore written into a copy.
    EXPECT_EQ(48u, back[12]);
    EXPECT_EQ(-1, page->GetPluginData(0x10001, back, sizeof back));
}

TEST_F(CommonFormViewTest, ShownPageEnablesSaveAndClosingPostsToTheFrame)
{
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    EXPECT_EQ(1, page->NotifyPageShown());
    // Showing the page sends the frame exactly one enable message, with the value 1.
    EXPECT_EQ(std::vector<WPARAM>{1}, frame.enableSave);
    page->CloseApplication();
    EXPECT_EQ(0, frame.closeRequests);  // posted, not sent
    testkit::Pump();
    EXPECT_EQ(1, frame.closeRequests);
}

TEST_F(CommonFormViewTest, FitToParentCoversASmallerPageOnly)
{
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    frame.Show(SW_SHOWNOACTIVATE);
    page->Show(SW_SHOW);
    ::SetWindowPos(page->Handle(), nullptr, 30, 30, 50, 40, SWP_NOZORDER);  // WM_SIZE fits it
    // The page was placed at 30, 30 with 50 by 40, smaller than the area, and must now cover it
    // exactly. Its rectangle is in screen coordinates and is mapped as two points into the area's
    // client coordinates before comparing.
    RECT area{}, own{};
    ::GetClientRect(frame.PageArea(), &area);
    own = page->WindowRect();
    ::MapWindowPoints(nullptr, frame.PageArea(), reinterpret_cast<POINT*>(&own), 2);
    EXPECT_EQ(0, own.left);
    EXPECT_EQ(0, own.top);
    EXPECT_EQ(area.right, own.right);
    EXPECT_EQ(area.bottom, own.bottom);

    ::SetWindowPos(page->Handle(), nullptr, 30, 30, area.right + 100, area.bottom + 50, SWP_NOZORDER);
    // A page larger than its parent is only moved to the origin. Its extra 100 and 50 must
    // survive, or the oversized part would be cut off.
    own = page->WindowRect();
    ::MapWindowPoints(nullptr, frame.PageArea(), reinterpret_cast<POINT*>(&own), 2);
    EXPECT_EQ(0, own.left);
    EXPECT_EQ(0, own.top);
    EXPECT_EQ(area.right + 100, own.right);
    EXPECT_EQ(area.bottom + 50, own.bottom);
}

TEST_F(CommonFormViewTest, ResourceHooksSwitchOnlyWhenTheModuleAsks)
{
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    HINSTANCE before = winkit::ResourceModule();
    // Any loaded module other than the current one will do. It is written into the page's window
    // so that a switch of the resource module can be seen.
    HINSTANCE other = ::GetModuleHandleW(L"user32.dll");
    ::SetWindowLongPtrW(page->Handle(), GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(other));

    page->BeginResource();
    EXPECT_EQ(before, winkit::ResourceModule());
    page->EndResource();

    SetPagesSwitchResources(true);
    page->BeginResource();
    EXPECT_EQ(other, winkit::ResourceModule());
    page->EndResource();
    EXPECT_EQ(before, winkit::ResourceModule());
    // An unpaired EndResource must leave the current module alone and not restore an old value a
    // second time.
    page->EndResource();  // nothing saved any more
    EXPECT_EQ(before, winkit::ResourceModule());
    // The switch is not tied to this page, so it is turned off again before the test ends.
    SetPagesSwitchResources(false);
    ::SetWindowLongPtrW(page->Handle(), GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(before));
}

} // namespace
} // namespace pagetest
