/*
 * Drives the batch-save pane with fake menu pages and a fake main window, then compares the
 * message box, the frame's records and the pane's modified flag with what is expected. Open wires
 * a pane to the fakes, the test sets the answers they will give, and OnSave or a click starts the
 * work. ScriptedPane swaps the save job for a fixed result, so its tests cover only what happens
 * before and after the job; the last test leaves the real job in place. The page functions are
 * plain function pointers and count in globals, which a test must zero before it counts.
 */
#include "panes/UtilBatchSaveView.h"

#include "PaneTestFrame.h"
#include "pageframework/BatchSaveView.h"
#include "panes/PaneMessages.h"
#include "panes/resource.h"
#include "services/IAppInfo.h"
#include "testkit/Gui.h"

#include <gtest/gtest.h>

namespace {

using panetest::PaneFixture;

class FakeAppInfo : public IAppInfo {
public:
    // Fills the %s of MSG_111, which is how the closing message comes to read "VQ-K710 Utility
    // closes."
    std::wstring UtilityName() override { return L"VQ-K710 Utility"; }
    std::wstring UtilityVersion() override { return L"1.00"; }
    std::wstring ModelName() override { return L"VQ-K710"; }
    std::wstring AutoSaveTLGFile() override { return L"0"; }
    const wchar_t* GetFolder(uint32_t) override { return L""; }
    bool ReadString(const wchar_t*, const wchar_t*, wchar_t*, uint32_t) override { return true; }
    std::wstring DriverName() override { return L""; }
};

// Counts question 35 over TakesPart and StaysOut together, so the total tells how far down the
// list the pane asked.
int g_calls35 = 0;
// Knows only question 35 and answers -9995 to the rest, FN_HAS_VALUES_TO_SAVE included. That makes
// it also the page that does not know whether it holds values.
int __stdcall TakesPart(int code, void*)
{
    if (code == 35)
        ++g_calls35;
    return code == 35 ? 1 : -9995;
}
// Answers 0, not -9995, to question 35: the page knows the question and declines, and the pane
// goes on to the next one.
int __stdcall StaysOut(int code, void*)
{
    if (code == 35)
        ++g_calls35;
    return code == 35 ? 0 : -9995;
}

// A page that takes part and holds values to save, or none (it could not read the device).
int g_callsHasValues = 0;
int __stdcall HasValues(int code, void*)
{
    if (code == FN_HAS_VALUES_TO_SAVE)
        ++g_callsHasValues;
    return code == 35 || code == FN_HAS_VALUES_TO_SAVE ? 1 : -9995;
}
int __stdcall HasNoValues(int code, void*)
{
    if (code == FN_HAS_VALUES_TO_SAVE)
        ++g_callsHasValues;
    // Takes part (1) but has nothing to write (0); other codes get the -9995 of an unknown
    // function.
    return code == 35 ? 1 : code == FN_HAS_VALUES_TO_SAVE ? 0 : -9995;
}

// A menu made of page functions in list order. An entry may be null, for a page without a call
// function.
class Items : public IMenuItemFunctions {
public:
    explicit Items(std::vector<PFN_FORMVIEWDLL_CallFunction> calls) : calls_(std::move(calls)) {}
    int ItemCount() const override { return static_cast<int>(calls_.size()); }
    // The index is not checked: it must lie between 0 and ItemCount() - 1.
    PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int index) const override { return calls_[index]; }

private:
    std::vector<PFN_FORMVIEWDLL_CallFunction> calls_;
};

// The pane with its save's result scripted.
class ScriptedPane : public CUtilBatchSaveView {
public:
    // 1 is the success result, so a test that does not set it sees a save that worked.
    int result = 1;
    int saves = 0;

protected:
    // Replaces the job and ignores the items; `saves` therefore tells whether OnSave got past its
    // own checks.
    int RunBatchSave(IMenuItemFunctions*) override
    {
        ++saves;
        return result;
    }
};

class BatchSaveViewTest : public ::testing::Test, public PaneFixture {
protected:
    // Wires the pane in the order it needs: the start mode and the items are in place before
    // OnInitialUpdate hands over the host block. It returns void because ASSERT_TRUE leaves the
    // function with a plain return.
    template <class Pane>
    void Open(Pane& pane, IMenuItemFunctions* items, int mode = 0)
    {
        host->startMode = mode;
        RECT rect = {0, 0, 600, 60};
        ASSERT_TRUE(pane.Create(frame.Handle(), rect, 3));
        pane.SetMenuItems(items, frame.Handle(), &messageBox, &appInfo);
        pane.OnInitialUpdate(frame.Handle(), host.get());
    }
    // Reads the control's own style bit. IsWindowVisible would also need all its parents to be
    // visible and could say no for a button the pane does show.
    static bool Shown(HWND control) { return (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

    FakeAppInfo appInfo;
};

TEST_F(BatchSaveViewTest, TheButtonShowsOnlyWhenAPageTakesPart)
{
    // The null entry cannot be asked, so this list costs one question.
    Items none({StaysOut, nullptr});
    // StaysOut answers 0 and the first TakesPart answers 1: two questions, and the third page is
    // not reached.
    Items some({StaysOut, TakesPart, TakesPart});
    struct Case {
        IMenuItemFunctions* items;
        int mode;
        bool shown;
        int asked;
    } cases[] = {
        {&none, 0, false, 1},
        {&some, 0, true, 2},   // the first that answers 1 ends the questions
        {&some, 4, false, 0},
        {&some, 6, false, 0},
        {nullptr, 0, false, 0},
    };
    for (const Case& c : cases) {
        g_calls35 = 0;
        CUtilBatchSaveView pane;
        Open(pane, c.items, c.mode);
        HWND button = pane.Item(IDC_BATCH_SAVE);
        EXPECT_EQ(c.shown, Shown(button)) << "mode " << c.mode;
        // Shown or not, the button starts disabled; only WM_UTIL_ENABLE_SAVE changes that, with 1
        // to enable and 0 to disable.
        EXPECT_FALSE(testkit::IsEnabled(button));
        EXPECT_EQ(c.asked, g_calls35);
        EXPECT_EQ(L"Store", testkit::Text(button));
        // A shown page enables it.
        EXPECT_EQ(1, pane.Send(WM_UTIL_ENABLE_SAVE, 1));
        EXPECT_TRUE(testkit::IsEnabled(button));
        EXPECT_EQ(1, pane.Send(WM_UTIL_ENABLE_SAVE, 0));
        EXPECT_FALSE(testkit::IsEnabled(button));
        pane.Destroy();
    }
}

TEST_F(BatchSaveViewTest, ModifiedFlagAndChangeFlags)
{
    CUtilBatchSaveView pane;
    Open(pane, nullptr);
    EXPECT_EQ(0, pane.Send(WM_UTIL_IS_MODIFIED));
    EXPECT_EQ(0, pane.Send(WM_UTIL_SET_MODIFIED, 0, 2));
    // Change flags add up instead of replacing each other: 2, then 1, gives 3. Clearing the
    // modified mark below drops them as well.
    EXPECT_EQ(0, pane.Send(WM_UTIL_SET_MODIFIED, 0, 1));
    EXPECT_EQ(1, pane.Send(WM_UTIL_IS_MODIFIED));
    EXPECT_EQ(3u, pane.ChangeFlags());
    EXPECT_EQ(0, pane.Send(WM_UTIL_CLEAR_MODIFIED));
    EXPECT_EQ(0, pane.Send(WM_UTIL_IS_MODIFIED));
    EXPECT_EQ(0u, pane.ChangeFlags());
    pane.Destroy();
}

TEST_F(BatchSaveViewTest, EachResultShowsItsMessage)
{
    struct Case {
        int result;
        // Sent as the lParam of WM_UTIL_SET_MODIFIED. Bit 1 decides whether a lost device closes
        // the program: -66 closes with flags 1 but not with 2. With 0 the pane still counts as
        // modified.
        uint32_t flags;
        const wchar_t* text;  // null: no message
        bool closes;
        // The mark goes only on success or when the program closes. Result 100 brings no message,
        // yet its edits stay unsaved.
        bool modifiedAfter;
    } cases[] = {
        {1, 1, nullptr, false, false},
        {100, 0, nullptr, false, true},
        {-64, 1, L"Device gone for good.\r\nVQ-K710 Utility closes.\r\n", true, false},
        {-66, 1, L"Device gone for good.\r\nVQ-K710 Utility closes.\r\n", true, false},
        {-66, 2, L"Device gone.", false, true},
        {-64, 0, L"Device gone.", false, true},
        {-5000, 0, L"Bad value.\r\nCheck it.\r\n", false, true},
        {-6500, 0, L"Not saved.", false, true},
        {-60, 1, L"Not saved.", false, true},
        // A page without the device's values was left out: edits it kept stay unsaved.
        {PAGE_VALUES_UNREAD, 1, L"Partly saved.", false, true},
        // The mode exit could not be sent: the edits stay unsaved.
        {BATCH_SAVE_MODE_OUT_FAILED, 1, L"Still in its mode.", false, true},
    };
    for (const Case& c : cases) {
        ScriptedPane pane;
        // Without an item list there is no page to ask about values, and the save still runs.
        Open(pane, nullptr);
        // The message box and the frame outlive each case's pane, so their records are emptied
        // before the next result.
        messageBox.calls.clear();
        frame.saveDone.clear();
        frame.closeRequests = 0;
        pane.Send(WM_UTIL_SET_MODIFIED, 0, c.flags);
        pane.result = c.result;
        pane.OnSave();
        // Lets anything the pane posted reach the frame before its records are read.
        testkit::Pump();
        EXPECT_EQ(1, pane.saves);
        if (c.text) {
            // Fatal, because the checks below index the first call.
            ASSERT_EQ(1u, messageBox.calls.size()) << c.result;
            EXPECT_EQ(c.text, messageBox.calls[0].text) << c.result;
            EXPECT_EQ(0x20000, messageBox.calls[0].type);
            EXPECT_EQ(pane.Handle(), messageBox.calls[0].owner);
        } else {
            EXPECT_TRUE(messageBox.calls.empty()) << c.result;
        }
        EXPECT_EQ(c.closes ? 1 : 0, frame.closeRequests) << c.result;
        // The page refreshes unless the program closes.
        EXPECT_EQ(c.closes ? std::vector<WPARAM>{} : std::vector<WPARAM>{static_cast<WPARAM>(c.result)},
                  frame.saveDone)
            << c.result;
        EXPECT_EQ(c.modifiedAfter, pane.IsModified()) << c.result;
        pane.Destroy();
    }
}

// The save starts only when a page that takes part holds values to write; a page that does
// not know the question counts as holding some. Otherwise nothing happens: no job, no
// message, no refresh.
TEST_F(BatchSaveViewTest, WithNothingToSaveOnAnyPageNoSaveStarts)
{
    // HasNoValues takes part and answers 0; StaysOut is not asked about values at all. One
    // question, no save.
    Items unread({HasNoValues, StaysOut});
    // The 0 of the first page does not end the search: the third page is asked too and its 1
    // starts the save.
    Items oneWithValues({HasNoValues, StaysOut, HasValues});
    // TakesPart answers -9995 without counting, so `asked` stays 1 although the save goes ahead.
    Items unknown({HasNoValues, TakesPart});
    Items none({StaysOut});
    struct Case {
        const char* name;
        IMenuItemFunctions* items;
        int saves;
        int asked;  // pages asked whether they hold values
    } cases[] = {
        {"only a page without values", &unread, 0, 1},
        {"another page with values", &oneWithValues, 1, 2},
        {"a page that does not know the question", &unknown, 1, 1},
        {"no page takes part", &none, 0, 0},
    };
    for (const Case& c : cases) {
        g_callsHasValues = 0;
        ScriptedPane pane;
        Open(pane, c.items);
        messageBox.calls.clear();
        frame.saveDone.clear();
        frame.prepareCalls = 0;
        pane.OnSave();
        testkit::Pump();
        EXPECT_EQ(c.saves, pane.saves) << c.name;
        EXPECT_EQ(c.asked, g_callsHasValues) << c.name;
        // The current page is told to apply its edits in each case, even when no save follows.
        EXPECT_EQ(1, frame.prepareCalls) << c.name;
        EXPECT_TRUE(messageBox.calls.empty()) << c.name;
        EXPECT_EQ(c.saves ? std::vector<WPARAM>{1} : std::vector<WPARAM>{}, frame.saveDone) << c.name;
        pane.Destroy();
    }
}

TEST_F(BatchSaveViewTest, ADeviceNotReadySavesNothingAndKeepsTheEdits)
{
    ScriptedPane pane;
    Open(pane, nullptr);
    frame.ready = false;
    // Lets the frame forward the modified mark that the prepare call raises; with no pane set, the
    // mark would be dropped.
    frame.pane = pane.Handle();
    frame.prepareFindsEdits = true;
    // Makes sure that the mark found after OnSave comes from the prepare call.
    ASSERT_FALSE(pane.IsModified());
    pane.OnSave();
    EXPECT_EQ(0, pane.saves);
    // The page's pending edits went to the store before the refresh, and they still count
    // as unsaved.
    EXPECT_EQ(1, frame.prepareCalls);
    EXPECT_TRUE(pane.IsModified());
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Not saved.", messageBox.calls[0].text);
    // The page is refreshed even though nothing was saved, and is told the reason, -6001.
    EXPECT_EQ(std::vector<WPARAM>{static_cast<WPARAM>(-6001)}, frame.saveDone);
    pane.Destroy();
}

TEST_F(BatchSaveViewTest, APageThatRefusesToApplyItsEditsStopsTheSave)
{
    ScriptedPane pane;
    Open(pane, nullptr);
    // A negative answer other than -9995 ends the save before the job, with a message but without
    // the refresh.
    frame.prepareAnswer = -5;
    pane.OnSave();
    EXPECT_EQ(0, pane.saves);
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Not saved.", messageBox.calls[0].text);
    EXPECT_TRUE(frame.saveDone.empty());

    // A page without the function lets the save go on.
    messageBox.calls.clear();
    frame.prepareAnswer = -9995;
    pane.OnSave();
    // One save in total: the refused attempt above did not reach the job on this same pane.
    EXPECT_EQ(1, pane.saves);
    EXPECT_TRUE(messageBox.calls.empty());
    pane.Destroy();
}

TEST_F(BatchSaveViewTest, TheSaveButtonRunsTheHiddenPagesJob)
{
    Items some({TakesPart});
    CUtilBatchSaveView pane;
    Open(pane, &some);
    // The job belongs to a CBatchSaveView that the pane's controller holds as its current view, so
    // that view must exist before the click.
    ASSERT_NE(nullptr, dynamic_cast<CBatchSaveView*>(pane.Controller().CurrentView()));
    // The status pane reports the device offline: the job is not admitted.
    frame.commState = 16;
    // The button starts disabled and is enabled here as a page would do it.
    pane.Send(WM_UTIL_ENABLE_SAVE, 1);
    testkit::Click(pane.Item(IDC_BATCH_SAVE));
    EXPECT_EQ(1, frame.prepareCalls);
    EXPECT_EQ(0, frame.createRequests);
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Device gone.", messageBox.calls[0].text);
    // The refused job ends as -64. No change flags were set, so the text is the short one and the
    // program stays open.
    EXPECT_EQ(std::vector<WPARAM>{static_cast<WPARAM>(-64)}, frame.saveDone);
    pane.Destroy();
}

} // namespace
