/*
 * Checks what the settings dialogs send to a simulated reader, and which controls, messages and
 * follow-up steps depend on its firmware, interface and security level. A test prepares a reader,
 * adds it, calls Open and clicks through the main menu to the basic or advanced dialog, which it
 * reaches through the main dialog's context. It then compares three places: the configuration
 * model, the reader's stored items and the recorded messages. Reader properties that matter for
 * connecting have to be set before the menu click. Dialogs that close themselves hide at once but
 * leave the context only when messages are pumped.
 */
#include "AdvancedSettingsDlg.h"
#include "AppTestKit.h"
#include "BasicSettingsDlg.h"
#include "MainMenuDlg.h"
#include "SecurityPage.h"
#include "SelectInterfaceDlg.h"
#include "SettingsPage.h"
#include "stripetuner/ReaderFlows.h"

using namespace stripetuner;
using apptest::Click;
using apptest::Record;

namespace {

class SendRulesTest : public apptest::AppTest {
protected:
    void TearDown() override {
        if (main.IsWindow()) main.Destroy();
        AppTest::TearDown();
    }
    // Not part of SetUp, since tests give the reader its firmware and items first, and those with
    // a table open and destroy main once per case. A failed ASSERT in here leaves only this
    // helper, not the calling test.
    void Open() {
        ASSERT_TRUE(main.CreateModeless(nullptr));
        main.Show();
    }
    CMainMenuDlg main;
};

}  // namespace

TEST_F(SendRulesTest, OldKeyboardHidReaderGetsTheHidFormatReset) {
    // Only a version known to be old resets the format: 1.80 turns '8' into '0' and 1.89 keeps it.
    // Without a version text the '8' is kept too, even though the reader is the 1.80 one.
    const struct {
        const char* firmware;
        bool versionLost;  // the reader gives no version text when the settings are sent
        uint8_t sent;
    } cases[] = {{"ZENTRA MSR V1.80", false, '0'}, {"ZENTRA MSR V1.89", false, '8'}, {"ZENTRA MSR V1.80", true, '8'}};
    for (const auto& c : cases) {
        zentra::ZentraReader r;
        r.firmwareText = c.firmware;
        r.items[kHidFormat] = Bytes{'8'};
        // Removes the reader of the previous pass, a local of the loop body that no longer exists.
        // For the same reason main is destroyed at the end of the pass, while its reader is still
        // alive.
        api.Clear();
        AddHidReader(r, true);
        Open();
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
        ASSERT_NE(nullptr, main.Context().basic) << c.firmware;
        EXPECT_EQ(kIfUsbHidKb, main.Context().port->GetInterfaceType());
        if (c.versionLost) {
            // The version was readable while the dialog opened. Clearing the port's copy and
            // refusing the id takes it away just for the send.
            r.refusedIds.insert(0x22);
            main.Context().port->firmwareText.clear();
        }
        Click(main.Context().basic->Handle(), CSettingsContainer::IDC_SEND);
        EXPECT_EQ(c.sent, r.Setting(kHidFormat)) << c.firmware << (c.versionLost ? ", no version text" : "");
        main.Destroy();
    }
}

TEST_F(SendRulesTest, ChangedPollingIntervalOfAKeyboardHidReaderShowsTheWait) {
    AddHidReader(reader, true);
    Open();
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
    CBasicSettingsDlg* basic = main.Context().basic;
    ASSERT_NE(nullptr, basic);
    HWND keyboard = basic->Page(4)->Handle();
    EXPECT_TRUE(apptest::Enabled(keyboard, 1262));
    // A value out of range is undone at once: the edit returns to 1 after the message. The valid
    // 20 reaches the model as soon as it is typed, before Send.
    SetDlgItemTextW(keyboard, 1262, L"300");
    EXPECT_EQ("Please enter an integer between 1 and 255.", Record().boxes.back());
    EXPECT_EQ(L"1", apptest::Text(keyboard, 1262));
    SetDlgItemTextW(keyboard, 1262, L"20");
    EXPECT_EQ(20, main.Context().config.Get(kPollingInterval));
    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ(20, reader.Setting(kPollingInterval));
    // Exactly one notice, so the wait is shown once for the change from 1 to 20.
    ASSERT_EQ(1u, Record().notices.size());
    EXPECT_EQ("Please wait...", Record().notices[0]);
    EXPECT_EQ(20, main.Context().config.lastPollingInterval);
}

TEST_F(SendRulesTest, FormulasTooLongForThePacketAreNotSent) {
    AddHidReader(reader, false);
    Open();
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
    ASSERT_NE(nullptr, main.Context().advanced);
    ReaderConfig& c = main.Context().config;
    for (int i = 0; i < 8; ++i) c.addedFields.push_back(Bytes(8, 'x'));
    for (Bytes& f : c.formulas) f = Bytes(50, 0x21);  // about 290 bytes of blocks
    c.Set(kBeepVolume, '0');
    // An unchanged count after Send shows that the length is checked before anything goes out. The
    // beep volume tells the same from the other side: '0' in the model, still '2' in the reader.
    int answered = reader.commandsAnswered;
    Click(main.Context().advanced->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ("The command is too long, maybe there are too many fields in the formulas, please check it!",
              Record().timed.back());
    EXPECT_EQ(answered, reader.commandsAnswered);
    EXPECT_EQ('2', reader.Setting(kBeepVolume));
}

TEST_F(SendRulesTest, LoadedHidFormatOfAnotherInterfaceSwitchesAndReconnects) {
    AddHidReader(reader, false);
    Open();
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
    CAdvancedSettingsDlg* adv = main.Context().advanced;
    ASSERT_NE(nullptr, adv);
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    Record().chosenFile = std::wstring(dir) + std::to_wstring(GetCurrentProcessId()) + L"kb.cfs2";
    // The file is saved with '8' and the model then set back to '0', so that loading brings in a
    // format that differs from the current one. The process id in the name keeps parallel runs
    // apart.
    main.Context().config.Set(kHidFormat, '8');
    Click(adv->Handle(), CSettingsContainer::IDC_SAVE);
    main.Context().config.Set(kHidFormat, '0');
    Click(adv->Handle(), CSettingsContainer::IDC_LOAD);
    DeleteFileW(Record().chosenFile.c_str());
    EXPECT_EQ(1, main.Context().config.hidFormatChanged) << "the file's format means a keyboard reader";
    EXPECT_TRUE(apptest::Checked(adv->Page(0)->Handle(), 1123));
    Click(adv->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ("The configuration settings have been written to Cardglyd device successfully!\n"
              "The interface is switched, please wait some second to re-open it.",
              Record().timed.back());
    EXPECT_EQ('8', reader.Setting(kHidFormat));
    // adv is used for the last time here, before the pump in which the context lets go of the
    // dialog.
    EXPECT_FALSE(adv->IsVisible()) << "the dialog closes itself";
    apptest::Pump();  // the close and the reconnect reach the main dialog
    EXPECT_EQ(nullptr, main.Context().advanced);
    EXPECT_NE(nullptr, main.Context().port);
}

TEST_F(SendRulesTest, SecurityPageFollowsTheSecurityLevel) {
    reader.firmwareText = "ZENTRA SECURE V4.10";
    reader.securityLevel = '2';
    AddHidReader(reader, false);
    Open();
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
    ASSERT_NE(nullptr, main.Context().advanced);
    HWND page = main.Context().advanced->Page(1)->Handle();
    EXPECT_EQ(L"2", apptest::Text(page, CSecurityPage::IDC_SECURITY_LEVEL));
    EXPECT_EQ(L"ZT0012345", apptest::Text(page, CSecurityPage::IDC_SERIAL_NUMBER));
    EXPECT_EQ(L"*", apptest::Text(page, CSecurityPage::IDC_MASK_CHAR));
    for (int id : {CSecurityPage::IDC_CLEAR_TEXT, CSecurityPage::IDC_TRIPLE_DES, CSecurityPage::IDC_AES})
        EXPECT_TRUE(apptest::Enabled(page, id)) << id;
    EXPECT_TRUE(apptest::Checked(page, CSecurityPage::IDC_CLEAR_TEXT));

    // The click warns and still takes effect in the model. The reader's level stays as it is until
    // Send, which raises it from '2' to '3'; the page shows the new level because the settings are
    // read back afterwards, and clear text can then no longer be chosen.
    Click(page, CSecurityPage::IDC_AES);
    EXPECT_EQ("Select this Encryption Type will permanently set reader into encrypted mode.\n"
              "It can NOT be set back to non-encrypt mode again.",
              Record().boxes.back());
    EXPECT_EQ('2', main.Context().config.Get(kEncryption));

    // Of two characters the last one is kept, so "#$" becomes '$'. An invalid character falls back
    // to '*' instead of the '$' held before.
    SetDlgItemTextW(page, CSecurityPage::IDC_MASK_CHAR, L"#$");
    EXPECT_EQ("Only one char is allowed!", Record().boxes.back());
    EXPECT_EQ("Warning", Record().captions.back());
    EXPECT_EQ(L"$", apptest::Text(page, CSecurityPage::IDC_MASK_CHAR));
    EXPECT_EQ('$', main.Context().config.Get(kMaskChar));
    SetDlgItemTextW(page, CSecurityPage::IDC_MASK_CHAR, L"\x7F");
    EXPECT_EQ("this MaskChar is invalid!", Record().boxes.back());
    EXPECT_EQ('*', main.Context().config.Get(kMaskChar));

    Click(main.Context().advanced->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ('3', reader.securityLevel) << "encryption chosen at level 2";
    EXPECT_EQ('3', main.Context().config.Get(kSecurityLevel)) << "the settings were read back";
    EXPECT_EQ(L"3", apptest::Text(page, CSecurityPage::IDC_SECURITY_LEVEL));
    EXPECT_FALSE(apptest::Enabled(page, CSecurityPage::IDC_CLEAR_TEXT));
}

TEST_F(SendRulesTest, HidFormatChoicesFollowTheFirmware) {
    // At 1.80 a reader is offered only the formats of the interface it is on: 1123 as a keyboard,
    // 1121 and 1122 as plain HID. From 1.89 all three are open. The VALUE reader has all three at
    // 1.20, so the 1.89 limit does not hold for it.
    const struct {
        const char* firmware;
        bool keyboard;
        bool hid, magtek, hidKb;
    } cases[] = {
        {"ZENTRA MSR V1.80", true, false, false, true},
        {"ZENTRA MSR V1.80", false, true, true, false},
        {"ZENTRA MSR V1.89", true, true, true, true},
        {"ZENTRA VALUE V1.20", true, true, true, true},
    };
    for (const auto& c : cases) {
        zentra::ZentraReader r;
        r.firmwareText = c.firmware;
        api.Clear();
        AddHidReader(r, c.keyboard);
        Open();
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
        ASSERT_NE(nullptr, main.Context().advanced);
        HWND page = main.Context().advanced->Page(0)->Handle();
        EXPECT_EQ(c.hid, apptest::Enabled(page, 1121)) << c.firmware << c.keyboard;
        EXPECT_EQ(c.magtek, apptest::Enabled(page, 1122)) << c.firmware << c.keyboard;
        EXPECT_EQ(c.hidKb, apptest::Enabled(page, 1123)) << c.firmware << c.keyboard;
        EXPECT_FALSE(apptest::Enabled(page, 1088)) << "UIC format only on RS232";
        main.Destroy();
    }
}

TEST_F(SendRulesTest, DefaultAllOnAKeyboardHidReaderWithAnotherIntervalWaitsAndCloses) {
    // Set before connecting, so 9 is recorded as the last interval. The default of 1 differs from
    // it, and that difference brings up the wait.
    reader.items[kPollingInterval] = Bytes{9};
    AddHidReader(reader, true);
    Open();
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
    CBasicSettingsDlg* basic = main.Context().basic;
    ASSERT_NE(nullptr, basic);
    EXPECT_EQ(9, main.Context().config.lastPollingInterval);
    Click(basic->Handle(), CBasicSettingsDlg::IDC_DEFAULT_ALL);
    EXPECT_EQ(1, reader.Setting(kPollingInterval)) << "the reader is back at its defaults";
    ASSERT_EQ(1u, Record().notices.size());
    EXPECT_EQ("Please wait...", Record().notices[0]);
    EXPECT_EQ("Set default settings to Cardglyd device successfully!", Record().timed.back());
    apptest::Pump();
    EXPECT_EQ(nullptr, main.Context().basic) << "the dialog closed itself";
}

// One Backspace in the mask-character edit: the message box takes the focus, and the edit's
// focus check must not find the empty text and show a second message.
TEST_F(SendRulesTest, EmptiedMaskCharShowsOneMessage) {
    reader.firmwareText = "ZENTRA SECURE V4.10";
    AddHidReader(reader, false);
    Open();
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
    ASSERT_NE(nullptr, main.Context().advanced);
    HWND page = main.Context().advanced->Page(1)->Handle();
    HWND edit = GetDlgItem(page, CSecurityPage::IDC_MASK_CHAR);
    SetFocus(edit);
    // The edit must really hold the focus, or the box could not take it away and the case under
    // test would not arise.
    ASSERT_EQ(edit, GetFocus());
    Record().duringBox = [&] { SetFocus(main.Handle()); };  // as the real box takes the focus
    // Selects the whole text, so the one Backspace leaves the edit empty.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    // Compares the whole list, because a second box with the same text would go unnoticed if only
    // the last were checked.
    EXPECT_EQ((std::vector<std::string>{"this MaskChar is invalid!"}), Record().boxes);
    EXPECT_EQ(L"*", apptest::Text(page, CSecurityPage::IDC_MASK_CHAR));
    EXPECT_EQ('*', main.Context().config.Get(kMaskChar));
}

// On a SECURE reader the security level locks the Pre/Postamble and Track Setting pages.
TEST_F(SendRulesTest, SecurityLevelLocksThePreambleAndTrackPages) {
    // The two pages follow different rules: level '0' locks both, '1' opens both, and '3' locks
    // only the track page.
    const struct {
        uint8_t level;
        bool preamble;
        bool track;
    } cases[] = {{'0', false, false}, {'1', true, true}, {'3', true, false}};
    for (const auto& c : cases) {
        zentra::ZentraReader r;
        r.firmwareText = "ZENTRA SECURE V4.10";
        r.securityLevel = c.level;
        api.Clear();
        AddHidReader(r, false);
        Open();
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
        CBasicSettingsDlg* basic = main.Context().basic;
        ASSERT_NE(nullptr, basic) << c.level;
        HWND preamble = basic->Page(1)->Handle();
        HWND track = basic->Page(3)->Handle();
        // The casts give the braced list a single element type, which the range-for needs to
        // deduce it.
        for (int id : {1062, 1064, 1041, int(CSettingsPage::IDC_DEFAULT_PAGE), int(CSettingsPage::IDC_PAGE_HELP)})
            EXPECT_EQ(c.preamble, apptest::Enabled(preamble, id)) << "level " << c.level << ", control " << id;
        for (int id : {1081, 1246, 1084, 1124, 1082, 1083, 1221, int(CSettingsPage::IDC_DEFAULT_PAGE)})
            EXPECT_EQ(c.track, apptest::Enabled(track, id)) << "level " << c.level << ", control " << id;
        main.Destroy();
    }
}

// A reader that cannot be opened for Send to MSR: the message, the settings dialog closes and
// the interface selection shows.
TEST_F(SendRulesTest, SendToAReaderThatCannotBeOpenedReturnsToTheInterfaceSelection) {
    AddHidReader(reader, false);
    Open();
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
    CBasicSettingsDlg* basic = main.Context().basic;
    ASSERT_NE(nullptr, basic);
    // Emptied only after the dialog has opened, so the connection worked before and it is the send
    // that finds no reader.
    api.Clear();  // unplugged
    int answered = reader.commandsAnswered;
    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    // The full list is compared: one message and no other, and the unchanged count below shows
    // that the reader got no command.
    EXPECT_EQ((std::vector<std::string>{"Could not open the device! Please make sure the device is connected."}),
              Record().timed);
    EXPECT_EQ(answered, reader.commandsAnswered);
    // The dialog hides during the click, but the context is cleared and the interface selection
    // appears only after the pump, so basic must not be used beyond this point.
    EXPECT_FALSE(basic->IsVisible());
    apptest::Pump();
    EXPECT_EQ(nullptr, main.Context().basic);
    ASSERT_NE(nullptr, main.InterfaceDialog());
    EXPECT_TRUE(main.InterfaceDialog()->IsVisible());
}

// A reader that answers a write with 0x16 did not take the whole packet: Send to MSR says so,
// whichever of the two writes it refused, instead of reporting success.
TEST_F(SendRulesTest, WriteTheReaderRefusesIsReportedAsAFailure) {
    const struct {
        uint8_t refused;
        const char* what;
    } cases[] = {{kKeyboardLanguage, "the settings write"}, {kBlockFormulas, "the data-edit write"}};
    for (const auto& c : cases) {
        zentra::ZentraReader r;
        api.Clear();
        AddHidReader(r, false);
        Open();
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
        CBasicSettingsDlg* basic = main.Context().basic;
        ASSERT_NE(nullptr, basic) << c.what;
        Click(basic->Page(0)->Handle(), 1027);  // beep OFF
        // Refused only from here on, so that opening the dialog is not affected.
        r.refusedIds.insert(c.refused);
        int answered = r.commandsAnswered;
        Click(basic->Handle(), CSettingsContainer::IDC_SEND);
        // The count includes refused commands. It rises by 2 in both cases, so a refusal of one
        // write does not hold back the other.
        EXPECT_EQ(answered + 2, r.commandsAnswered) << c.what << ": both writes went out";
        ASSERT_FALSE(Record().timed.empty());
        EXPECT_EQ(kWriteRefusedText, Record().timed.back()) << c.what;
        // Looks at every message, since the check above sees only the last and a success text
        // could have come before it.
        for (const std::string& shown : Record().timed)
            EXPECT_EQ(std::string::npos, shown.find("successfully")) << c.what << ": " << shown;
        main.Destroy();
        // Emptied so that the next case judges only its own messages.
        Record().timed.clear();
    }
}
