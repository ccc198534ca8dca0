// The maintenance-counter dialog in this test program, against the simulated device through
// the printer-information library: what the pages show, the tabs, and resetting a counter.
#include "CVQCEx.h"
#include "DetailDlg.h"
#include "testkit/Gui.h"
#include "testkit/Screenshot.h"
#include "TallykeepImports.h"
#include "pageframework/CommonFormView.h"
#include "plugintest/PluginHost.h"
#include "statsboard_res.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sets up a simulated device with known counters, a handle on it and the parameters the dialog
// takes. The constructor writes the counters for each test, so a reset made in one test does not
// show in the next.
class CountersTest : public ::testing::Test {
protected:
    CountersTest() : opener(IDD_PRINTER_INFORMATION)
    {
        // The resettable counter and its cumulative partner lie 128 apart: 22 and 150, 50 and 178,
        // 62 and 190. All values differ, so a field that shows the wrong counter is noticed.
        sandbox.SetState("counter.22=1000\ncounter.150=100000\ncounter.50=7\ncounter.178=12\n"
                         "counter.60=3\ncounter.188=30\ncounter.61=4\ncounter.189=40\ncounter.63=5\ncounter.191=50\n"
                         "counter.62=6\ncounter.190=60\n");
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor. A
        // failure here is recorded and the test still runs.
        EXPECT_EQ(0u, comm.Load());
        EXPECT_EQ(0u, comm.Open(0));
        EXPECT_EQ(0u, comm.Functions().VQC_Initialize());
        handle = CreateInfoHandle(&comm);
        params.dpi = 180;
        params.comm = &comm;
        params.infoHandle = handle;
        params.messageBox = &host.messageBox;
        params.languageFolder = plugintest::PluginHost::ShippedLanguageFolder();
    }
    ~CountersTest() override
    {
        // The handle was made from comm, so it is released before comm is closed.
        ReleaseInfoHandle(&handle);
        comm.Close();
    }
    // The dialog made without its modal loop, so the test can look at it.
    void Open(CDetailDlg& dialog)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on after Open.
        ASSERT_TRUE(dialog.CreateModeless(host.frame.Handle()));
        dialog.Show(SW_SHOW);
    }
    static std::wstring Text(winkit::Window& page, int id) { return page.ItemText(id); }

    // Declared first and so destroyed last, after comm and the host that work on the simulated
    // device.
    vqtest::CommSandbox sandbox;
    CVQCEx comm;
    plugintest::PluginHost host;
    // Given to the dialog as the page that opened it. With no such page the dialog ends at once,
    // as the last test shows.
    CCommonFormView opener;
    void* handle = nullptr;
    DetailDlgParams params;
};

TEST_F(CountersTest, PagesShowTheCounters)
{
    ASSERT_NE(nullptr, handle);
    CDetailDlg dialog(&opener, params);
    Open(dialog);
    EXPECT_EQ(L"Details", dialog.GetText());
    auto& pages = dialog.Pages();
    ASSERT_EQ(3u, pages.size());
    // The feed counters are shown in kilometres with three decimals: 1000 counts give 0.004 and
    // 100000 give 0.423, so one count is about 4.23 mm. The cut, check and card counters are shown
    // as they are.
    EXPECT_EQ(L"0.004", Text(*pages[0], IDC_MC_FEED_RESETTABLE));
    EXPECT_EQ(L"0.423", Text(*pages[0], IDC_MC_FEED_TOTAL));
    EXPECT_EQ(L"7", Text(*pages[0], IDC_MC_CUT_RESETTABLE));
    EXPECT_EQ(L"12", Text(*pages[0], IDC_MC_CUT_TOTAL));
    EXPECT_EQ(L"3", Text(*pages[1], IDC_MC_CHECK1_RESETTABLE));
    EXPECT_EQ(L"30", Text(*pages[1], IDC_MC_CHECK1_TOTAL));
    EXPECT_EQ(L"40", Text(*pages[1], IDC_MC_CHECK2_TOTAL));
    EXPECT_EQ(L"5", Text(*pages[1], IDC_MC_CHECK3_RESETTABLE));
    EXPECT_EQ(L"6", Text(*pages[2], IDC_MC_CARD_RESETTABLE));
    EXPECT_EQ(L"60", Text(*pages[2], IDC_MC_CARD_TOTAL));
    EXPECT_EQ(L"Length of paper feed (km)", Text(*pages[0], IDC_MC_FEED_LABEL));

    HWND tab = dialog.Item(IDC_DETAIL_TAB);
    ASSERT_EQ(3, TabCtrl_GetItemCount(tab));
    wchar_t label[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = label;
    item.cchTextMax = 64;
    TabCtrl_GetItem(tab, 1, &item);
    EXPECT_STREQ(L"Check", label);

    // The last step goes back to a tab that was shown before, so returning to a page is covered
    // too.
    for (int selected : {0, 1, 2, 1}) {
        // TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the test sends the notification itself;
        // without it the dialog would not learn of the new tab.
        TabCtrl_SetCurSel(tab, selected);
        NMHDR note{tab, IDC_DETAIL_TAB, static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageW(dialog.Handle(), WM_NOTIFY, IDC_DETAIL_TAB, reinterpret_cast<LPARAM>(&note));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == selected, pages[i]->IsVisible()) << selected << " " << i;
        // Each page's labels show whole.
        EXPECT_EQ(std::vector<std::wstring>(), testkit::ClippedTexts(dialog.Handle())) << selected;
    }
    dialog.Destroy();
}

TEST_F(CountersTest, ResetAfterYesOnly)
{
    CDetailDlg dialog(&opener, params);
    Open(dialog);
    CMaintenanceCounterBase& receipt = *dialog.Pages()[0];
    HWND button = receipt.Item(IDC_MC_FEED_RESET);

    // No, Escape or the close box (IDCANCEL) and a box that could not be shown (0) reset nothing.
    for (int answer : {IDNO, IDCANCEL, 0}) {
        SCOPED_TRACE(answer);
        // Cleared in each round, so that the count below is of this click's boxes alone.
        host.messageBox.calls.clear();
        host.messageBox.answers = {answer};
        ::SendMessageW(receipt.Handle(), WM_COMMAND, MAKEWPARAM(IDC_MC_FEED_RESET, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
        // Both the device and the field must be unchanged: a reset that reached only one of them
        // would fail here.
        EXPECT_EQ("1000", sandbox.StateValue("counter.22"));
        EXPECT_EQ(L"0.004", Text(receipt, IDC_MC_FEED_RESETTABLE));
        ASSERT_EQ(1u, host.messageBox.calls.size());
        EXPECT_EQ(0x40000, host.messageBox.calls[0].type);
        EXPECT_EQ(L"Reset the counter to 0?", host.messageBox.calls[0].text);
        host.messageBox.answers = {answer};
        // Called directly, without a button, to see the return code: any answer but yes gives
        // -8000, and counter 50 keeps its 7.
        EXPECT_EQ(-8000, receipt.ResetCounter(50));
        EXPECT_EQ("7", sandbox.StateValue("counter.50"));
    }
    host.messageBox.calls.clear();

    host.messageBox.answers = {IDYES};
    ::SendMessageW(receipt.Handle(), WM_COMMAND, MAKEWPARAM(IDC_MC_FEED_RESET, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // Counter 22 goes to 0 while its cumulative partner 150 keeps 100000, and the resettable field
    // is shown again as 0.000.
    EXPECT_EQ("0", sandbox.StateValue("counter.22"));
    EXPECT_EQ("100000", sandbox.StateValue("counter.150"));
    EXPECT_EQ(L"0.000", Text(receipt, IDC_MC_FEED_RESETTABLE));
    EXPECT_EQ(L"0.423", Text(receipt, IDC_MC_FEED_TOTAL));  // not read again
    // The question is the one box of a successful reset; success is not announced.
    EXPECT_EQ(1u, host.messageBox.calls.size());

    host.messageBox.answers = {IDYES};
    EXPECT_EQ(1, receipt.ResetCounter(50));
    EXPECT_EQ("0", sandbox.StateValue("counter.50"));
    dialog.Destroy();
}

TEST_F(CountersTest, AnOfflineDeviceIsNotAsked)
{
    // Offline, and a device that reports no status.
    for (const char* status : {"status.auto=0x18\n", "status.auto=0\n"}) {
        // SetState adds to the state and keeps the rest: the counters written by the constructor
        // can still be read below.
        sandbox.SetState(status);
        CDetailDlg dialog(&opener, params);
        Open(dialog);
        // The fields stay empty because of the status, not because reading fails: counter pair 62
        // still gives 6 and 60 when it is asked for directly. The status is therefore looked at
        // when the pages fill, not in ReadCounterPair.
        EXPECT_EQ(L"", Text(*dialog.Pages()[0], IDC_MC_FEED_RESETTABLE)) << status;
        EXPECT_EQ(L"", Text(*dialog.Pages()[2], IDC_MC_CARD_TOTAL)) << status;
        uint32_t resettable = 0, total = 0;
        EXPECT_EQ(1, dialog.Pages()[2]->ReadCounterPair(62, &resettable, &total));
        EXPECT_EQ(6u, resettable);
        EXPECT_EQ(60u, total);
        dialog.Destroy();
    }
}

TEST_F(CountersTest, WithoutAHandleThePagesCancelAndResetFails)
{
    // The dialog still opens with a null handle, but its pages take themselves out of use.
    params.infoHandle = nullptr;
    CDetailDlg dialog(&opener, params);
    Open(dialog);
    CMaintenanceCounterBase& card = *dialog.Pages()[2];
    EXPECT_EQ(L"", Text(card, IDC_MC_CARD_RESETTABLE));
    // Whatever tab is chosen, the pages stay hidden and their buttons out of reach.
    HWND tab = dialog.Item(IDC_DETAIL_TAB);
    for (int selected : {0, 2}) {
        TabCtrl_SetCurSel(tab, selected);
        // Selecting a tab normally shows its page, so the notification is sent to prove that a
        // cancelled page is not brought back by it.
        NMHDR note{tab, IDC_DETAIL_TAB, static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageW(dialog.Handle(), WM_NOTIFY, IDC_DETAIL_TAB, reinterpret_cast<LPARAM>(&note));
        for (CMaintenanceCounterBase* page : dialog.Pages()) {
            EXPECT_FALSE(page->IsVisible()) << selected;
            EXPECT_FALSE(::IsWindowEnabled(page->Handle())) << selected;
        }
    }
    uint32_t value = 0;
    // One variable serves for both outputs, as the return code is all that matters here.
    EXPECT_EQ(-5000, card.ReadCounterPair(62, &value, &value));
    host.messageBox.answers = {IDYES};
    EXPECT_EQ(-9999, card.ResetCounter(62));
    // Two boxes this time: the question, answered with yes, and then the message that the reset
    // failed. The device keeps its 6.
    ASSERT_EQ(2u, host.messageBox.calls.size());
    EXPECT_EQ(0x20000, host.messageBox.calls[1].type);
    EXPECT_EQ(L"The counter could not be reset.", host.messageBox.calls[1].text);
    EXPECT_EQ("6", sandbox.StateValue("counter.62"));
    dialog.Destroy();
}

// With the focus inside a page, Enter and Escape act on the dialog as in any dialog.
TEST_F(CountersTest, EnterAndEscapeInAPageEndTheDialog)
{
    // Escape must give IDCANCEL and Enter IDOK, although the focus is in a child of the page and
    // not of the dialog itself.
    const struct {
        UINT key;
        INT_PTR result;
    } cases[] = {{VK_ESCAPE, IDCANCEL}, {VK_RETURN, IDOK}};
    for (const auto& c : cases) {
        CDetailDlg dialog(&opener, params);
        Open(dialog);
        ::SetForegroundWindow(dialog.Handle());
        ::SetFocus(dialog.Pages()[0]->Item(IDC_MC_CUT_TOTAL));
        testkit::PressKey(c.key);
        // A modeless dialog records its end and its result but keeps its window, which is why
        // Destroy follows.
        EXPECT_TRUE(dialog.IsEnded()) << c.key;
        EXPECT_EQ(c.result, dialog.Result()) << c.key;
        dialog.Destroy();
    }
}

// Tab and Shift+Tab go round the shown page's controls, the tabs and OK.
TEST_F(CountersTest, TabGoesRoundThePageTheTabsAndOk)
{
    CDetailDlg dialog(&opener, params);
    Open(dialog);
    ::SetForegroundWindow(dialog.Handle());
    CMaintenanceCounterBase& receipt = *dialog.Pages()[0];
    // The order in which Tab reaches the controls: the six on the first page, then the tab
    // control, then OK, and from there back to the start.
    const std::vector<HWND> expected{receipt.Item(IDC_MC_FEED_RESETTABLE), receipt.Item(IDC_MC_FEED_RESET),
                                     receipt.Item(IDC_MC_FEED_TOTAL),      receipt.Item(IDC_MC_CUT_RESETTABLE),
                                     receipt.Item(IDC_MC_CUT_RESET),       receipt.Item(IDC_MC_CUT_TOTAL),
                                     dialog.Item(IDC_DETAIL_TAB),          dialog.Item(IDOK)};
    for (bool back : {false, true}) {
        ::SetFocus(expected[0]);
        std::vector<HWND> stops{expected[0]};
        // The round has 8 stops; the limit of 20 ends the loop when the focus never comes back to
        // the first control.
        for (int i = 0; i < 20; ++i) {
            HWND at = testkit::PressKey(VK_TAB, back);
            if (at == expected[0])
                break;
            stops.push_back(at);
        }
        // Shift+Tab meets the stops as 0, 7, 6 and so on down to 1. Reversing all but the first
        // gives 0 to 7, which can be compared with the same list.
        if (back)
            std::reverse(stops.begin() + 1, stops.end());
        EXPECT_EQ(expected, stops) << (back ? "Shift+Tab" : "Tab");
    }
    dialog.Destroy();
}

// Ctrl+Tab and Ctrl+PageDown go to the next tab, Ctrl+Shift+Tab and Ctrl+PageUp to the one
// before, round the ends, from a page's control as from the tabs themselves.
TEST_F(CountersTest, CtrlTabAndCtrlPageKeysSwitchTheTabs)
{
    const struct {
        const char* what;
        UINT key;
        bool shift;
        // The tab selected after each press, starting from tab 0: forward goes 1, 2 and round to
        // 0, backward goes round to 2 first.
        std::vector<int> tabs;
    } cases[] = {
        {"Ctrl+Tab", VK_TAB, false, {1, 2, 0}},
        {"Ctrl+PageDown", VK_NEXT, false, {1, 2, 0}},
        {"Ctrl+Shift+Tab", VK_TAB, true, {2, 1, 0}},
        {"Ctrl+PageUp", VK_PRIOR, false, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        for (bool fromTabs : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (fromTabs ? " on the tabs" : " in a page"));
            // A new dialog for each case, so that each one starts on the first tab.
            CDetailDlg dialog(&opener, params);
            Open(dialog);
            ::SetForegroundWindow(dialog.Handle());
            HWND tab = dialog.Item(IDC_DETAIL_TAB);
            ::SetFocus(fromTabs ? tab : dialog.Pages()[0]->Item(IDC_MC_CUT_TOTAL));
            std::vector<int> selected;
            for (size_t i = 0; i < c.tabs.size(); ++i) {
                HWND focus = testkit::PressKey(c.key, c.shift, true);
                // This is -1 when no tab is selected, so the page list is indexed below only after
                // a check for that.
                const int at = TabCtrl_GetCurSel(tab);
                selected.push_back(at);
                for (int page = 0; page < 3; ++page)
                    EXPECT_EQ(page == at, dialog.Pages()[page]->IsVisible()) << page;
                // The focus stays on the tabs, or goes into the page now shown.
                if (fromTabs) {
                    EXPECT_EQ(tab, focus);
                } else if (at >= 0) {
                    EXPECT_TRUE(::IsChild(dialog.Pages()[at]->Handle(), focus));
                }
            }
            EXPECT_EQ(c.tabs, selected);
            EXPECT_FALSE(dialog.IsEnded());
            // Three presses have come back to tab 0, so one more puts the second page on the
            // screenshot. One picture is enough, taken for Ctrl+Tab from inside a page.
            if (c.key == VK_TAB && !c.shift && !fromTabs) {
                testkit::PressKey(c.key, c.shift, true);
                testkit::TakeScreenshot(L"counters_ctrl_tab.png");
            }
            dialog.Destroy();
        }
    }
}

// OK and Cancel that reach a page (a command sent to it rather than to the dialog) end the
// dialog around it with that answer; the page itself stays part of it until then.
TEST_F(CountersTest, OkAndCancelThatReachAPageEndTheDialog)
{
    for (int command : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(command);
        CDetailDlg dialog(&opener, params);
        Open(dialog);
        CMaintenanceCounterBase& check = *dialog.Pages()[1];
        ::SendMessageW(check.Handle(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
        // The page must not end itself: it is a child of the dialog, and its window is needed
        // until the dialog goes.
        EXPECT_FALSE(check.IsEnded());
        // Messages are processed before the dialog is checked, so an answer that was posted to it
        // counts as well.
        testkit::Pump();
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(command, dialog.Result());
        dialog.Destroy();
    }
}

TEST_F(CountersTest, WithoutTheOpeningPageTheDialogClosesAtOnce)
{
    CDetailDlg dialog(nullptr, params);
    // DoModal comes back without anyone answering; a dialog that stayed open would hold the test
    // here.
    EXPECT_EQ(IDCANCEL, dialog.DoModal(host.frame.Handle()));
}

} // namespace
