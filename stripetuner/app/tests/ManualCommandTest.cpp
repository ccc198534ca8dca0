/*
 * Drives the manual command and boot loader pages of the settings dialog through window messages,
 * with a simulated HID reader on the other end. A test opens the main window, gets the settings
 * dialog from its context, fills controls and clicks. It then compares the outcome in the reader's
 * state, the program's config and the texts on the pages. Record() holds the messages shown,
 * supplies queued answers to questions, and offers a hook that runs while a page pumps messages
 * after a set command. Reader and registry values that a dialog depends on have to be in place
 * before OpenAdvanced.
 */
#include "AdvancedSettingsDlg.h"
#include "AppRegistry.h"
#include "AppTestKit.h"
#include "BootLoaderDlg.h"
#include "MainMenuDlg.h"
#include "ManualCommandDlg.h"
#include "OutputFormatPage.h"
#include "testkit/Gui.h"

using namespace stripetuner;
using apptest::Click;
using apptest::Record;

namespace {

class ManualCommandTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        AddHidReader(reader, false);
    }
    void TearDown() override {
        // The tests leave the main window open, also when an ASSERT ends them early, so it is
        // destroyed here before the base class takes its own setup down.
        if (main.IsWindow()) main.Destroy();
        AppTest::TearDown();
    }
    // Returns null when the dialog did not open, so callers assert on the result before using it.
    // The check inside is an EXPECT because gtest's ASSERT macros only work in functions returning
    // void.
    CAdvancedSettingsDlg* OpenAdvanced() {
        EXPECT_TRUE(main.CreateModeless(nullptr));
        main.Show();
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
        return main.Context().advanced;
    }
    HWND PageByTag(CAdvancedSettingsDlg* adv, const char* tag) {
        CSettingsPage* p = adv->PageByTag(tag);
        return p ? p->Handle() : nullptr;
    }
    // Shows a page of the settings dialog as a click on its tab would.
    void ShowPage(CAdvancedSettingsDlg* adv, HWND page) {
        // The page index doubles as the tab index. A handle that belongs to no page selects
        // nothing.
        for (int i = 0; i < adv->PageCount(); ++i)
            if (adv->Page(i)->Handle() == page) SendMessageW(GetDlgItem(adv->Handle(), 1237), TCM_SETCURSEL, i, 0);
    }
    void Send(HWND page, const wchar_t* command) {
        SetDlgItemTextW(page, CManualCommandDlg::IDC_COMMAND, command);
        Click(page, CManualCommandDlg::IDC_SEND_COMMAND);
    }
    // gtest builds a new fixture for each test, so each starts with its own main window and
    // context.
    CMainMenuDlg main;
};

}  // namespace

TEST_F(ManualCommandTest, PackagedAndRawCommandsReachTheReader) {
    CAdvancedSettingsDlg* adv = OpenAdvanced();
    ASSERT_NE(nullptr, adv);
    HWND page = PageByTag(adv, "ManualCmd");
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(apptest::Checked(page, CManualCommandDlg::IDC_PACKAGE));
    EXPECT_TRUE(apptest::Enabled(page, CManualCommandDlg::IDC_SEND_COMMAND));

    // With packaging on, the two typed bytes are framed by 0x02 and 0x03 and followed by the XOR
    // of the whole frame: 0x02 ^ 0x52 ^ 0x22 ^ 0x03 = 0x71. The blank between the bytes is
    // skipped.
    Send(page, L"\\x52 \\x22");
    EXPECT_EQ((Bytes{0x02, 0x52, 0x22, 0x03, 0x71}), reader.lastCommand);
    std::wstring log = apptest::Text(page, CManualCommandDlg::IDC_LOG);
    // Position 0 means that the entry opens the log. Sent bytes are logged without leading zeros
    // (\x2), while the reply bytes below have two digits (0x06).
    EXPECT_EQ(0u, log.find(L"1) Send Command:  \\x2\\x52\\x22\\x3\\x71 ......"));
    EXPECT_NE(std::wstring::npos, log.find(L"Return From MSR (")) << log;
    EXPECT_NE(std::wstring::npos, log.find(L"Bytes):  0x06 0x02 ")) << log;

    // BM_SETCHECK changes the box without a BN_CLICKED, so the page has to go by the state of the
    // box at the time of sending.
    SendMessageW(GetDlgItem(page, CManualCommandDlg::IDC_PACKAGE), BM_SETCHECK, BST_UNCHECKED, 0);  // packaging off
    EXPECT_FALSE(apptest::Checked(page, CManualCommandDlg::IDC_PACKAGE));
    // The full frame is typed by hand and must go out as it is; packaging would wrap it a second
    // time. Since lastCommand held the same bytes before, it is the log entry numbered 2 that
    // shows a second send took place.
    Send(page, L"\\x2\\x52\\x22\\x3\\x71");
    EXPECT_EQ((Bytes{0x02, 0x52, 0x22, 0x03, 0x71}), reader.lastCommand);
    log = apptest::Text(page, CManualCommandDlg::IDC_LOG);
    EXPECT_NE(std::wstring::npos, log.find(L"2) Send Command:  \\x2\\x52\\x22\\x3\\x71 ......")) << log;

    Click(page, CManualCommandDlg::IDC_CLEAR);
    EXPECT_EQ(L"", apptest::Text(page, CManualCommandDlg::IDC_LOG));
    SendMessageW(GetDlgItem(page, CManualCommandDlg::IDC_PACKAGE), BM_SETCHECK, BST_CHECKED, 0);
    Send(page, L"\\x52\\x22");
    // Clearing the log also restarts the numbering, so the third command sent is logged as 1
    // again.
    EXPECT_EQ(0u, apptest::Text(page, CManualCommandDlg::IDC_LOG).find(L"1) Send Command:  "));
}

TEST_F(ManualCommandTest, ASetCommandRefreshesTheSettingsPages) {
    CAdvancedSettingsDlg* adv = OpenAdvanced();
    ASSERT_NE(nullptr, adv);
    HWND page = PageByTag(adv, "ManualCmd");
    HWND output = PageByTag(adv, "OutputFmt");
    // The starting choice is checked first, so that the move from 1121 to 1123 below can only come
    // from the command.
    EXPECT_TRUE(apptest::Checked(output, 1121));
    Send(page, L"\\x53\\x23\\x01\\x38");  // USB HID format '8'
    EXPECT_EQ('8', reader.Setting(kHidFormat));
    EXPECT_EQ('8', main.Context().config.Get(kHidFormat)) << "the settings were read again";
    EXPECT_TRUE(apptest::Checked(output, 1123));
    EXPECT_FALSE(apptest::Checked(output, 1121));
}

// A set command the reader took, whose settings cannot be read back: that is said, and the
// settings dialogs close, so that no page shows (and no Send puts back) a value the reader no
// longer holds. They open again on a new read of the reader.
TEST_F(ManualCommandTest, ASetCommandWhoseReadBackFailsIsSaidAndThePagesGo) {
    CAdvancedSettingsDlg* adv = OpenAdvanced();
    ASSERT_NE(nullptr, adv);
    // The basic dialog is opened too, because a failed read-back has to close both.
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
    ASSERT_NE(nullptr, main.Context().basic);
    HWND page = PageByTag(adv, "ManualCmd");
    // Emptied so that the count of exactly one message below covers this command alone.
    Record().timed.clear();
    // The cut is set inside the hook, which runs after the set command and before the read-back.
    // The reader therefore takes the '8' and only the reading fails.
    Record().duringPump = [&] { reader.cutReadAllAt = 20; };  // the line cuts the read-back
    Send(page, L"\\x53\\x23\\x01\\x38");  // USB HID format '8'
    Record().duringPump = nullptr;
    EXPECT_EQ('8', reader.Setting(kHidFormat));
    ASSERT_EQ(1u, Record().timed.size());
    EXPECT_EQ("The command was sent, but the reader's settings could not be read back. The settings pages close: "
              "open them again to read the reader.",
              Record().timed[0]);
    // The config does not take over the new value from a read that broke off.
    EXPECT_NE('8', main.Context().config.Get(kHidFormat));
    apptest::Pump();
    EXPECT_EQ(nullptr, main.Context().advanced);
    EXPECT_EQ(nullptr, main.Context().basic);

    // The line is whole again before the dialog reopens, otherwise the new read would be cut as
    // well.
    reader.cutReadAllAt = 0;
    Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
    adv = main.Context().advanced;
    ASSERT_NE(nullptr, adv);
    EXPECT_EQ('8', main.Context().config.Get(kHidFormat)) << "read before the dialog opened";
    EXPECT_TRUE(apptest::Checked(PageByTag(adv, "OutputFmt"), 1123));
}

// After a set command the page lets messages run before it reads the settings again; the user's
// clicks on Close and EXIT in that pause must not delete the page under its running handler.
TEST_F(ManualCommandTest, ClicksDuringThePauseAfterASetCommandCannotDeleteThePage) {
    CAdvancedSettingsDlg* adv = OpenAdvanced();
    ASSERT_NE(nullptr, adv);
    HWND page = PageByTag(adv, "ManualCmd");
    // The clicks below go through the system's input queue, so the page must be showing and the
    // main window in front for them to land.
    ShowPage(adv, page);
    SetForegroundWindow(main.Handle());
    HWND close = GetDlgItem(adv->Handle(), IDOK);
    HWND exit = GetDlgItem(main.Handle(), CMainMenuDlg::IDC_EXIT);
    // Starts false, so the check below also fails if the hook never ran.
    bool inputHeld = false;
    Record().duringPump = [&] {
        inputHeld = !IsWindowEnabled(main.Handle());
        apptest::UserClick(close);
        apptest::UserClick(exit);
    };
    Send(page, L"\\x53\\x23\\x01\\x38");
    // The hook is removed before any later pumping, which would otherwise click both buttons
    // again.
    Record().duringPump = nullptr;
    EXPECT_TRUE(inputHeld) << "the main window takes no input during the pause";
    ASSERT_EQ(adv, main.Context().advanced) << "the settings dialog is still there";
    EXPECT_TRUE(IsWindow(page));
    EXPECT_EQ('8', main.Context().config.Get(kHidFormat)) << "the settings were read again";
    EXPECT_NE(std::wstring::npos, apptest::Text(page, CManualCommandDlg::IDC_LOG).find(L"Return From MSR ("));
    EXPECT_TRUE(IsWindowEnabled(main.Handle())) << "input comes back after the pause";

    apptest::UserClick(close);  // the same click after the pause closes the dialog
    // The click travels through the server's input queue, which takes longer on a busy machine.
    EXPECT_TRUE(testkit::PumpUntil([&] { return main.Context().advanced == nullptr; }, 10000));
}

namespace {

// Types a letter as the user does, through the system's input queue, and tells whether the key
// came into this thread's queue within a while.
bool TypeKey(WORD key) {
    INPUT input[2] = {};
    // Both events carry the same key; only the second is then marked as the release.
    for (INPUT& in : input) {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    for (int i = 0; i < 100; ++i) {
        // The high word tells what is in the queue now. Nothing is removed, so the key is still
        // waiting for whoever pumps next. The loop gives up after 100 waits of 10 ms, about a
        // second.
        if (HIWORD(GetQueueStatus(QS_KEY)) & QS_KEY) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

// The pause after a set command takes no input at all: keys typed then, while the command edit
// has the focus, do not reach it. After the pause the edit takes keys again.
TEST_F(ManualCommandTest, KeysTypedDuringThePauseAfterASetCommandAreDropped) {
    CAdvancedSettingsDlg* adv = OpenAdvanced();
    ASSERT_NE(nullptr, adv);
    HWND page = PageByTag(adv, "ManualCmd");
    ShowPage(adv, page);
    SetForegroundWindow(main.Handle());
    HWND edit = GetDlgItem(page, CManualCommandDlg::IDC_COMMAND);
    const wchar_t command[] = L"\\x53\\x23\\x01\\x38";
    SetDlgItemTextW(page, CManualCommandDlg::IDC_COMMAND, command);
    SetFocus(edit);
    // Start and end are both 16, the length of the text: an empty selection with the caret at the
    // end, so a key that got through would be appended.
    SendMessageW(edit, EM_SETSEL, wcslen(command), wcslen(command));
    bool typed = false;
    Record().duringPump = [&] { typed = TypeKey('Z'); };
    Click(page, CManualCommandDlg::IDC_SEND_COMMAND);
    Record().duringPump = nullptr;
    // Without a key that really arrived, the unchanged text below would prove nothing.
    ASSERT_TRUE(typed) << "the key came while the pause ran";
    EXPECT_EQ('8', main.Context().config.Get(kHidFormat)) << "the settings were read again";
    // Lets a key left over from the pause reach the edit before the text is compared.
    apptest::Pump();
    EXPECT_EQ(command, apptest::Text(page, CManualCommandDlg::IDC_COMMAND));

    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, wcslen(command), wcslen(command));
    ASSERT_TRUE(TypeKey('Q'));
    apptest::Pump();
    // The virtual key is sent without Shift, hence the small q.
    EXPECT_EQ(std::wstring(command) + L"q", apptest::Text(page, CManualCommandDlg::IDC_COMMAND))
        << "after the pause the edit takes keys again";
}

TEST_F(ManualCommandTest, BadInputIsRefusedWithoutSending) {
    CAdvancedSettingsDlg* adv = OpenAdvanced();
    HWND page = PageByTag(adv, "ManualCmd");
    // The baseline is taken once the dialog is open, so commands sent while opening do not count.
    int answered = reader.commandsAnswered;
    Send(page, L" \t ");
    EXPECT_EQ("Please Input the command string!", Record().timed.back());
    // \x123 is above 0xFF and does not fit a byte. It brings two messages, which are read from the
    // end of the list because the one for the blank text is still in it.
    Send(page, L"\\x52\\x123");
    ASSERT_GE(Record().timed.size(), 3u);
    EXPECT_EQ("Invalid value in the command text!", Record().timed[Record().timed.size() - 2]);
    EXPECT_EQ("The command text is too long or invalid!", Record().timed.back());
    EXPECT_EQ(answered, reader.commandsAnswered);
    reader.refuseUnknown = true;
    // This text is well formed, so the refusal comes from the reader, and the test stands after
    // the check that nothing was sent.
    Send(page, L"\\x53\\x77\\x01\\x30");
    EXPECT_EQ("Warning: Unkown Command!", Record().timed.back());
}

TEST_F(ManualCommandTest, BootLoaderNeedsTheAccessCodeAndConfirmation) {
    reader.firmwareText = "ZENTRA MSR V2.50";
    CAdvancedSettingsDlg* adv = OpenAdvanced();
    ASSERT_NE(nullptr, adv);
    HWND page = PageByTag(adv, "Bootmode");
    ASSERT_NE(nullptr, page);
    int answered = reader.commandsAnswered;
    // Differs from the accepted code only in the case of one letter. A refused code stays in the
    // field, whereas an accepted one is cleared even if the question is then declined.
    SetDlgItemTextW(page, CBootLoaderDlg::IDC_ACCESS_CODE, L"razovuvu 2904");
    Click(page, IDOK);
    EXPECT_EQ("Invalid password!", Record().boxes.back());
    EXPECT_EQ(answered, reader.commandsAnswered);
    EXPECT_EQ(L"razovuvu 2904", apptest::Text(page, CBootLoaderDlg::IDC_ACCESS_CODE));

    for (int answer : {IDNO, IDCANCEL}) {  // No, and Escape or the close box
        SetDlgItemTextW(page, CBootLoaderDlg::IDC_ACCESS_CODE, L"Razovuvu 2904");
        // The answer is queued before the click, because the question is asked and answered while
        // the click is handled.
        Record().answers.push_back(answer);
        Click(page, IDOK);
        EXPECT_EQ("Warning", Record().captions.back());
        EXPECT_EQ(L"", apptest::Text(page, CBootLoaderDlg::IDC_ACCESS_CODE)) << answer;
        EXPECT_EQ(answered, reader.commandsAnswered) << answer;
        EXPECT_FALSE(reader.bootLoaderMode) << answer;
    }

    SetDlgItemTextW(page, CBootLoaderDlg::IDC_ACCESS_CODE, L"Razovuvu 2904");
    Record().answers.push_back(IDYES);
    Click(page, IDOK);
    // The check byte is the XOR of all bytes before it, here 0xDC.
    uint8_t lrc = 0x02 ^ 0x53 ^ 0x70 ^ 0x01 ^ 0xFF ^ 0x03;
    EXPECT_EQ((Bytes{0x02, 0x53, 0x70, 0x01, 0xFF, 0x03, lrc}), reader.lastCommand);
    EXPECT_TRUE(reader.bootLoaderMode);
    EXPECT_EQ("Set Boot Loader mode successfully!", Record().timed.back());
}

TEST_F(ManualCommandTest, BootLoaderAccessCodeIsASettingOfTheProgram) {
    reader.firmwareText = "ZENTRA MSR V2.50";
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, stripetuner::AppRegistryKey().c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &key, nullptr));
    const wchar_t code[] = L"Another 1234";
    // sizeof counts the terminating null, as REG_SZ data requires: 13 characters of two bytes, 26
    // in all.
    RegSetValueExW(key, L"BootLoaderCode", 0, REG_SZ, reinterpret_cast<const BYTE*>(code), sizeof code);
    RegCloseKey(key);

    CAdvancedSettingsDlg* adv = OpenAdvanced();
    ASSERT_NE(nullptr, adv);
    HWND page = PageByTag(adv, "Bootmode");
    ASSERT_NE(nullptr, page);
    // The code that works without the registry value is now refused: the stored one replaces it
    // and is not an addition to it.
    SetDlgItemTextW(page, CBootLoaderDlg::IDC_ACCESS_CODE, L"Razovuvu 2904");
    Click(page, IDOK);
    EXPECT_EQ("Invalid password!", Record().boxes.back());

    SetDlgItemTextW(page, CBootLoaderDlg::IDC_ACCESS_CODE, L"Another 1234");
    // Reaching the question already shows that the code was accepted, so the answer is No and the
    // reader stays out of boot loader mode.
    Record().answers.push_back(IDNO);
    Click(page, IDOK);
    EXPECT_EQ("Warning", Record().captions.back());
}
