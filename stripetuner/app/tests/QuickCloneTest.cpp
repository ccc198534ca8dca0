/*
 * Runs the Quick Clone page against simulated USB readers: settings are read from a source reader
 * into a model the page keeps, then written to a target reader. The fixture connects the program
 * to a plain HID reader, opens the advanced settings and takes the page from there. The tests
 * choose interfaces in the combos, press Read and Clone, and compare the last timed message with
 * what the target then holds. Clone needs a finished Read, and a selection in the source
 * connection list calls for a new one.
 */
#include "AdvancedSettingsDlg.h"
#include "AppTestKit.h"
#include "MainMenuDlg.h"
#include "QuickCloneDlg.h"

#include <vector>

using namespace stripetuner;
using apptest::Click;
using apptest::Record;

namespace {

class QuickCloneTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        AddHidReader(reader, false);  // the program's reader, also the clone source
        target.firmwareText = "ZENTRA MSR V1.95";
        AddHidReader(target, true);
        ASSERT_TRUE(main.CreateModeless(nullptr));
        main.Show();
        // Two USB readers: the program asks for the interface; take the first plain HID reader.
        main.Context().interfaceType = kIfUsbHid;
        main.Context().deviceIndex = 0;
        ASSERT_TRUE(main.Reconnect());
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
        ASSERT_NE(nullptr, main.Context().advanced);
        page = main.Context().advanced->QuickClonePage();
        ASSERT_NE(nullptr, page);
        clone = static_cast<CQuickCloneDlg*>(main.Context().advanced->PageByTag("Clone"));
    }
    void TearDown() override {
        if (main.IsWindow()) main.Destroy();
        AppTest::TearDown();
    }
    int Count(int combo) { return static_cast<int>(SendMessageW(GetDlgItem(page, combo), CB_GETCOUNT, 0, 0)); }

    // Declared before main, so it is destroyed after main and outlives the window that talks to
    // it.
    zentra::ZentraReader target;
    CMainMenuDlg main;
    HWND page = nullptr;
    CQuickCloneDlg* clone = nullptr;
};

}  // namespace

TEST_F(QuickCloneTest, SettingsOfTheSourceAreWrittenToTheTarget) {
    EXPECT_EQ(0, Count(CQuickCloneDlg::IDC_SOURCE_CONNECTION)) << "RS232 is chosen at first; the test has none";
    // Nothing has been read and no source connection is listed, so each button stops at its own
    // missing precondition.
    Click(page, CQuickCloneDlg::IDC_CLONE);
    EXPECT_EQ("Please Read From MSR First!", Record().timed.back());
    Click(page, CQuickCloneDlg::IDC_READ);
    EXPECT_EQ("Please select a source MSR device!", Record().timed.back());

    // Set on the source after connecting but before Read, so the values can reach the target only
    // through the page's own read.
    reader.items[kBeepVolume] = Bytes{'0'};
    reader.items[kTrackSelect] = Bytes{'7'};
    apptest::Select(page, CQuickCloneDlg::IDC_SOURCE_INTERFACE, 4, CBN_SELCHANGE);  // USB-HID
    apptest::Select(page, CQuickCloneDlg::IDC_TARGET_INTERFACE, 2, CBN_SELCHANGE);  // USB-HID-KB
    ASSERT_EQ(1, Count(CQuickCloneDlg::IDC_SOURCE_CONNECTION));
    ASSERT_EQ(1, Count(CQuickCloneDlg::IDC_TARGET_CONNECTION));
    Click(page, CQuickCloneDlg::IDC_READ);
    EXPECT_EQ("Read configuration settings from Source MSR device successfully!", Record().timed.back());
    EXPECT_TRUE(clone->ReadDone());

    Click(page, CQuickCloneDlg::IDC_CLONE);
    EXPECT_EQ("Clone to Target MSR device successfully!", Record().timed.back());
    EXPECT_EQ('0', target.Setting(kBeepVolume));
    EXPECT_EQ('7', target.Setting(kTrackSelect));
    // The target reports 1.95, which is above 1.89, so the page's model turns to '8', while the
    // target's own item stays '0'.
    EXPECT_EQ('8', clone->SourceModel()->Get(kHidFormat)) << "a keyboard target of 1.89 or above";
    EXPECT_EQ('0', target.Setting(kHidFormat)) << "the clone leaves the HID format out";
    EXPECT_EQ('1', main.Context().config.Get(kEnableMsr)) << "the program's own model is untouched";

    // Index 0 is the only entry and was in use already; the selection message alone is enough to
    // drop the finished read.
    apptest::Select(page, CQuickCloneDlg::IDC_SOURCE_CONNECTION, 0, CBN_SELCHANGE);
    Click(page, CQuickCloneDlg::IDC_CLONE);
    EXPECT_EQ("Please Read From MSR First!", Record().timed.back());
}

// Whichever write the target refuses, the settings write or the data-edit write before it, the
// clone ends with the warning and not with success.
TEST_F(QuickCloneTest, UnknownFunctionIdsAreAWarning) {
    apptest::Select(page, CQuickCloneDlg::IDC_SOURCE_INTERFACE, 4, CBN_SELCHANGE);
    apptest::Select(page, CQuickCloneDlg::IDC_TARGET_INTERFACE, 2, CBN_SELCHANGE);
    Click(page, CQuickCloneDlg::IDC_READ);
    for (uint8_t refused : {kKeyboardLanguage, kBlockFormulas}) {
        // The set is replaced in each pass, so just one id is refused at a time. The single Read
        // above serves both clones.
        target.refusedIds = {refused};
        Click(page, CQuickCloneDlg::IDC_CLONE);
        EXPECT_EQ("Warning! There are unknown FuncIDs in the command.", Record().timed.back()) << int(refused);
    }
}

TEST_F(QuickCloneTest, PluggedUsbReaderRefillsTheChosenTargetList) {
    apptest::Select(page, CQuickCloneDlg::IDC_TARGET_INTERFACE, 4, CBN_SELCHANGE);  // USB-HID
    ASSERT_EQ(1, Count(CQuickCloneDlg::IDC_TARGET_CONNECTION));
    zentra::ZentraReader third;
    AddHidReader(third, false);
    // With the selection cleared, index 0 below can only come from the refill.
    SendMessageW(GetDlgItem(page, CQuickCloneDlg::IDC_TARGET_CONNECTION), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    PostMessageW(main.Handle(), WM_DEVICECHANGE, 0x0007, 0);
    // The device change was posted, not sent, so it is handled only once the queue is pumped.
    apptest::Pump();
    EXPECT_EQ(2, Count(CQuickCloneDlg::IDC_TARGET_CONNECTION));
    EXPECT_EQ(0, SendMessageW(GetDlgItem(page, CQuickCloneDlg::IDC_TARGET_CONNECTION), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(2u, clone->List(kIfUsbHid).size());
}

// Several device changes within half a second refresh the lists once (message times are given
// here, so no real time passes), also across the wrap of the message clock.
TEST_F(QuickCloneTest, DeviceChangesWithinHalfASecondRefreshOnce) {
    // The half second counts from the last refresh, not from the last change: 1300 and 1499 are
    // under 500 after 1000, and 1500 is exactly 500 after it, so all 5 readers appear. Across the
    // wrap, 0x10 is 272 after 0xFFFFFF00 and keeps the list at 6, while 0xF4 is 500 after it and
    // lists 8, the fixture's reader and the 7 plugged here.
    const struct {
        DWORD time;
        size_t readers;  // plain HID readers listed afterwards
    } steps[] = {{1000, 2}, {1300, 2}, {1499, 2}, {1500, 5}, {0xFFFFFF00u, 6}, {0x00000010u, 6}, {0x000000F4u, 8}};
    // Sized in full up front, because growing the vector later would move readers that were
    // already added.
    std::vector<zentra::ZentraReader> plugged(sizeof steps / sizeof steps[0]);
    size_t next = 0;
    for (const auto& step : steps) {
        AddHidReader(plugged[next++], false);  // one more reader before each change
        clone->OnDeviceChange(step.time);
        EXPECT_EQ(step.readers, clone->List(kIfUsbHid).size()) << std::hex << step.time;
    }
}
