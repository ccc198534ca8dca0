#include "AdvancedSettingsDlg.h"
#include "AppRegistry.h"
#include "AppTestKit.h"
#include "BasicSettingsDlg.h"
#include "GeneralPage.h"
#include "MainMenuDlg.h"
#include "NoticeDlg.h"
#include "SelectInterfaceDlg.h"
#include "Skin.h"
#include "SkinPainter.h"
#include "stripetuner/SettingsPackets.h"
#include "testkit/Screenshot.h"

#include <atomic>
#include <thread>

using namespace stripetuner;
using apptest::Click;
using apptest::PressKey;
using apptest::Record;

namespace {

class MainMenuTest : public apptest::AppTest {
protected:
    void TearDown() override {
        if (main.IsWindow()) main.Destroy();
        AppTest::TearDown();
    }
    HWND Open() {
        EXPECT_TRUE(main.CreateModeless(nullptr));
        main.Show();
        return main.Handle();
    }
    static int ClientWidth(HWND dlg, int id) {
        RECT r;
        GetClientRect(GetDlgItem(dlg, id), &r);
        return r.right;
    }
    // Forgets the remembered connection, as on a first start.
    void ClearRegistryValues() {
        WriteSettingInt(L"InterfaceType", 0);
        WriteSettingInt(L"DeviceIndex", -1);
    }
    CMainMenuDlg main;
};

}  // namespace

TEST_F(MainMenuTest, FirstCheckFindsTheOnlyUsbReaderAndRemembersIt) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    EXPECT_EQ(L"Cardglyd configuration utility", main.GetText());
    EXPECT_TRUE(main.NoSubDialog());
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    ASSERT_EQ(1u, Record().reports.size()) << (Record().timed.empty() ? "" : Record().timed.back());
    const std::string& report = Record().reports[0];
    EXPECT_EQ(0u, report.find("=============Check Current Cardglyd Settings===============\r\n"
                              "Software version: Cardglyd Configuration Utility for KORVA Version 2.3.6.0\r\n"
                              "Beep Volume: HIGH\r\n"));
    EXPECT_NE(std::string::npos, report.find("\r\nINTERFACE_TYPE: USB-HID\r\nFirmware Version: ZENTRA MSR V3.40"));
    EXPECT_EQ(nullptr, main.InterfaceDialog());
    EXPECT_EQ(5, main.Context().interfaceType);
    EXPECT_EQ(0, main.Context().deviceIndex);
    EXPECT_EQ(kFamilyStandard, main.Context().port->family);
    main.Destroy();
    EXPECT_EQ(5, ReadSettingInt(L"InterfaceType", 0));
    EXPECT_EQ(0, ReadSettingInt(L"DeviceIndex", -1));
}

TEST_F(MainMenuTest, TwoUsbReadersAskForTheInterfaceAndTheChosenOneIsUsed) {
    zentra::ZentraReader second;
    second.firmwareText = "ZENTRA MSR V2.10";
    AddHidReader(reader, false);
    AddHidReader(second, false);
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    EXPECT_TRUE(Record().reports.empty());
    CSelectInterfaceDlg* select = main.InterfaceDialog();
    ASSERT_NE(nullptr, select);
    EXPECT_TRUE(select->IsVisible());
    EXPECT_FALSE(main.NoSubDialog());
    Click(select->Handle(), CSelectInterfaceDlg::IDC_RADIO_USB);
    EXPECT_TRUE(apptest::Checked(select->Handle(), CSelectInterfaceDlg::IDC_RADIO_USB));
    EXPECT_FALSE(apptest::Checked(select->Handle(), CSelectInterfaceDlg::IDC_RADIO_RS232));
    HWND combo = select->Item(CSelectInterfaceDlg::IDC_CONNECTIONS);
    ASSERT_EQ(2, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    Click(select->Handle(), IDOK);
    apptest::Pump();
    EXPECT_EQ(nullptr, main.InterfaceDialog()) << "done: the selection is destroyed";
    EXPECT_EQ(1, main.Context().deviceIndex);
    EXPECT_EQ("ZENTRA MSR V2.10", main.Context().firmwareText.substr(0, 16));
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    ASSERT_EQ(1u, Record().reports.size());
    EXPECT_NE(std::string::npos, Record().reports[0].find("Firmware Version: ZENTRA MSR V2.10"));
}

TEST_F(MainMenuTest, NoUsbReaderFoundIsReportedOnContinue) {
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    CSelectInterfaceDlg* select = main.InterfaceDialog();
    ASSERT_NE(nullptr, select);
    Click(select->Handle(), CSelectInterfaceDlg::IDC_RADIO_USB);
    Click(select->Handle(), IDOK);
    ASSERT_FALSE(Record().timed.empty());
    EXPECT_EQ("No Reader with USB interface has been found, Please Select Right Interface!", Record().timed.back());
    Click(dlg, CMainMenuDlg::IDC_CHANGE_BASIC);
    ASSERT_NE(nullptr, main.Notice());
    EXPECT_EQ("Please close current window before selecting \"CHANGE BASIC READER SETTINGS\"", main.Notice()->Text());
    EXPECT_EQ(nullptr, main.Context().basic);
}

TEST_F(MainMenuTest, BasicSettingsEditedOnAPageReachTheReader) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_CHANGE_BASIC);
    CBasicSettingsDlg* basic = main.Context().basic;
    ASSERT_NE(nullptr, basic);
    EXPECT_TRUE(basic->IsVisible());
    ASSERT_EQ(5, basic->PageCount());
    HWND general = basic->Page(0)->Handle();
    EXPECT_TRUE(IsWindowVisible(general));
    EXPECT_TRUE(apptest::Checked(general, 1029)) << "the reader's beep volume HIGH";
    EXPECT_FALSE(apptest::Enabled(general, 1028)) << "LOW is created disabled";
    EXPECT_FALSE(apptest::Enabled(general, 1030)) << "no inter-character delay on USB-HID";
    Click(general, 1027);
    EXPECT_TRUE(apptest::Checked(general, 1027));
    EXPECT_FALSE(apptest::Checked(general, 1029));
    EXPECT_EQ('0', main.Context().config.Get(kBeepVolume));
    EXPECT_EQ('2', reader.Setting(kBeepVolume));

    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ('0', reader.Setting(kBeepVolume));
    uint8_t packet[1024];
    size_t size = sizeof packet;
    ASSERT_TRUE(BuildBasicSettingsPacket(main.Context().config, packet, &size));
    EXPECT_EQ(Bytes(packet, packet + size), reader.lastCommand) << "the basic packet is the last command";
    ASSERT_FALSE(Record().timed.empty());
    EXPECT_EQ("The configuration settings have been written to Cardglyd device successfully!\n", Record().timed.back());

    Click(dlg, CMainMenuDlg::IDC_SELECT_INTERFACE);
    ASSERT_NE(nullptr, main.Notice());
    EXPECT_EQ("Please close \"Change Basic Reader Setting\" Before Going Back to the Main Menu", main.Notice()->Text());
    EXPECT_EQ(nullptr, main.InterfaceDialog());
    EXPECT_TRUE(basic->IsVisible());

    Click(basic->Handle(), IDOK);  // Close
    apptest::Pump();
    EXPECT_EQ(nullptr, main.Context().basic);
}

namespace {

// Whether something asked the program to end (and takes that request away).
bool QuitPosted() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

}  // namespace

// Escape never ends the program: on a settings page (the Data Editing page included) it does
// nothing, on the interface selection it cancels the selection, on the menu it does nothing.
// The close box ends the program.
TEST_F(MainMenuTest, EscapeNeverEndsTheProgramAndTheCloseBoxDoes) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    CAdvancedSettingsDlg* adv = nullptr;
    Click(dlg, CMainMenuDlg::IDC_CHANGE_ADVANCED);
    adv = main.Context().advanced;
    ASSERT_NE(nullptr, adv);
    HWND dataEdit = adv->PageByTag("DataEdit")->Handle();
    Click(dataEdit, 1109);  // an edit on the page
    PressKey(GetDlgItem(dataEdit, 1104), VK_ESCAPE);
    EXPECT_FALSE(QuitPosted()) << "Escape on the Data Editing page";
    apptest::Pump();
    ASSERT_EQ(adv, main.Context().advanced);
    EXPECT_TRUE(adv->IsVisible());
    EXPECT_EQ('1', main.Context().config.Get(kDataEditing)) << "the edit is kept";
    Click(adv->Handle(), IDOK);
    apptest::Pump();

    Click(dlg, CMainMenuDlg::IDC_CHANGE_BASIC);
    CBasicSettingsDlg* basic = main.Context().basic;
    ASSERT_NE(nullptr, basic);
    HWND general = basic->Page(0)->Handle();
    Click(general, 1027);  // beep OFF
    for (HWND control : {GetDlgItem(general, 1027), GetDlgItem(basic->Handle(), CSettingsContainer::IDC_SEND)}) {
        PressKey(control, VK_ESCAPE);
        EXPECT_FALSE(QuitPosted()) << "Escape on a settings page";
        apptest::Pump();
        ASSERT_EQ(basic, main.Context().basic);
        EXPECT_TRUE(basic->IsVisible());
    }
    EXPECT_EQ('0', main.Context().config.Get(kBeepVolume));
    Click(basic->Handle(), IDOK);
    apptest::Pump();

    Click(dlg, CMainMenuDlg::IDC_SELECT_INTERFACE);
    CSelectInterfaceDlg* select = main.InterfaceDialog();
    ASSERT_NE(nullptr, select);
    ASSERT_TRUE(select->IsVisible());
    PressKey(select->Item(CSelectInterfaceDlg::IDC_CONNECTIONS), VK_ESCAPE);
    EXPECT_FALSE(QuitPosted()) << "Escape on the interface selection";
    apptest::Pump();
    EXPECT_EQ(nullptr, main.InterfaceDialog()) << "cancelled, as with its CANCEL";
    apptest::Screenshot(L"stripetuner_after_escape");  // for a person to look at

    PressKey(GetDlgItem(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS), VK_ESCAPE);
    EXPECT_FALSE(QuitPosted()) << "Escape on the menu";
    EXPECT_TRUE(main.IsWindow());

    SendMessageW(dlg, WM_CLOSE, 0, 0);
    EXPECT_TRUE(QuitPosted()) << "the close box ends the program";
}

// Enter presses the focused button of a sub-dialog, or the default button of the sub-dialog
// whose own control has the focus: CONTINUE on the interface selection. On the formula list of
// the Data Editing page (whose OK is hidden and disabled) it closes nothing.
TEST_F(MainMenuTest, EnterPressesTheButtonOfTheSubDialogWithTheFocus) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_SELECT_INTERFACE);
    CSelectInterfaceDlg* select = main.InterfaceDialog();
    ASSERT_NE(nullptr, select);
    Click(select->Handle(), CSelectInterfaceDlg::IDC_RADIO_USB);
    PressKey(select->Item(CSelectInterfaceDlg::IDC_CONNECTIONS), VK_RETURN);
    apptest::Pump();
    EXPECT_EQ(nullptr, main.InterfaceDialog()) << "CONTINUE connected the reader";
    ASSERT_NE(nullptr, main.Context().port);
    EXPECT_EQ(kIfUsbHid, main.Context().interfaceType);

    Click(dlg, CMainMenuDlg::IDC_CHANGE_BASIC);
    CBasicSettingsDlg* basic = main.Context().basic;
    ASSERT_NE(nullptr, basic);
    Click(basic->Page(0)->Handle(), 1027);  // beep OFF
    Record().timed.clear();
    HWND send = basic->Item(CSettingsContainer::IDC_SEND);
    SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(send), TRUE);  // as Tab reaches it
    PressKey(send, VK_RETURN);
    EXPECT_EQ('0', reader.Setting(kBeepVolume)) << "Send to MSR was pressed";
    ASSERT_EQ(1u, Record().timed.size());
    Click(basic->Handle(), IDOK);
    apptest::Pump();

    Click(dlg, CMainMenuDlg::IDC_CHANGE_ADVANCED);
    CAdvancedSettingsDlg* adv = main.Context().advanced;
    ASSERT_NE(nullptr, adv);
    HWND dataEdit = adv->PageByTag("DataEdit")->Handle();
    SendMessageW(adv->Item(CAdvancedSettingsDlg::IDC_TAB), TCM_SETCURSEL, 1, 0);  // the page shows
    Click(dataEdit, 1109);  // data editing on: the formula list takes the focus
    SetFocus(GetDlgItem(dataEdit, 1104));
    EXPECT_EQ(GetDlgItem(dataEdit, 1104), GetFocus());
    PressKey(GetDlgItem(dataEdit, 1104), VK_RETURN);
    apptest::Pump();
    EXPECT_EQ(adv, main.Context().advanced);
    EXPECT_TRUE(adv->IsVisible());
    EXPECT_FALSE(QuitPosted());
}

namespace {

bool g_modelNumberShown = false;

// Ends the model-number dialog if it shows (it runs a modal loop of its own).
void CALLBACK EndModelNumberDialog(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process != GetCurrentProcessId() || !IsWindowVisible(w) || !GetDlgItem(w, 1242)) continue;
        g_modelNumberShown = true;
        PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    }
}

}  // namespace

// A reader that is found and opened but whose settings reply is cut, at any length, is
// reported as a failed read wherever it is first reached: no report, no settings dialog, and
// no question for another interface or a model number. The model keeps what it had.
TEST_F(MainMenuTest, FirstReadOfACutReplyIsReportedAsAFailedRead) {
    const uint8_t readAll[] = {0x02, 0x52, 0x1F, 0x03, 0x02 ^ 0x52 ^ 0x1F ^ 0x03};
    const size_t whole = reader.Answer(readAll, sizeof readAll, false).size();
    ASSERT_GT(whole, 40u);
    reader.items[kPreamble] = {4, 'P', 'R', 'E', 'X'};
    AddHidReader(reader, false);
    UINT_PTR timer = SetTimer(nullptr, 0, 50, EndModelNumberDialog);
    for (size_t n = 1; n < whole; ++n) {
        reader.cutReadAllAt = n;
        for (int button : {int(CMainMenuDlg::IDC_CHECK_SETTINGS), int(CMainMenuDlg::IDC_CHANGE_BASIC), 0}) {
            HWND dlg = Open();
            Record().timed.clear();
            if (button) {
                Click(dlg, button);
            } else {  // CONTINUE on the interface selection
                Click(dlg, CMainMenuDlg::IDC_SELECT_INTERFACE);
                CSelectInterfaceDlg* select = main.InterfaceDialog();
                ASSERT_NE(nullptr, select);
                Click(select->Handle(), CSelectInterfaceDlg::IDC_RADIO_USB);
                Click(select->Handle(), IDOK);
            }
            ASSERT_EQ(1u, Record().timed.size()) << "cut at " << n << ", button " << button;
            EXPECT_EQ("Read configuration information unsuccessfully.", Record().timed[0]) << n;
            EXPECT_TRUE(Record().reports.empty()) << n;
            EXPECT_EQ(nullptr, main.Context().basic) << n;
            EXPECT_TRUE(main.Context().config.GetString(kPreamble).empty()) << n;
            EXPECT_FALSE(g_modelNumberShown) << n;
            main.Destroy();
            ClearRegistryValues();
        }
    }
    KillTimer(nullptr, timer);
}

TEST_F(MainMenuTest, ReconnectMessageReopensTheRememberedReader) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    reader.firmwareText = "ZENTRA SECURE V4.00";
    EXPECT_TRUE(SendMessageW(dlg, WM_RECONNECT, 0, 0));
    ASSERT_NE(nullptr, main.Context().port);
    EXPECT_EQ(kFamilySecure, main.Context().port->family);
    EXPECT_FALSE(main.Context().port->IsOpen());
}

// The first report after connecting carries the sections of the reader's family, although the
// settings were read before the version text that names the family.
TEST_F(MainMenuTest, FirstReportShowsTheSectionsOfTheReadersFamily) {
    const struct {
        const char* firmware;
        const char* present;
        const char* absent;
    } cases[] = {
        {"ZENTRA MSR V3.40", "\r\nData Edit-CreditCard:", "PrePAN:"},
        {"ZENTRA SECURE V4.10", "\r\nPrePAN:4\r\nPostPAN:4\r\nMask Char:'*'", "Data Edit-"},
        {"ZENTRA VALUE V2.00", "\r\nINTERFACE_TYPE: ", "Data Edit-"},
    };
    for (const auto& c : cases) {
        zentra::ZentraReader r;
        r.firmwareText = c.firmware;
        api.Clear();
        AddHidReader(r, false);
        Record().reports.clear();
        HWND dlg = Open();
        Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
        ASSERT_EQ(1u, Record().reports.size()) << c.firmware;
        EXPECT_NE(std::string::npos, Record().reports[0].find(c.present)) << c.firmware;
        EXPECT_EQ(std::string::npos, Record().reports[0].find(c.absent)) << c.firmware;
        if (std::string(c.firmware).find("SECURE") != std::string::npos) {
            EXPECT_NE(std::string::npos, Record().reports[0].find("Security Level:1\r\nSerial number:ZT0012345"));
        }
        main.Destroy();
        ClearRegistryValues();
    }
}

// The reconnect message answers whether the reader could be opened again.
TEST_F(MainMenuTest, ReconnectMessageAnswersFalseWhenTheReaderCannotBeOpened) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    // The reader is found again, then unplugged before the connection is opened once more.
    Record().duringWait = [&](unsigned ms) {
        if (ms == 800) api.Clear();
    };
    EXPECT_FALSE(SendMessageW(dlg, WM_RECONNECT, 0, 0));
    Record().duringWait = nullptr;
    EXPECT_EQ(0, api.openHandles);
}

// The notice about an open settings dialog is in front where the user sees it, while the
// focus goes to that dialog's Close button.
TEST_F(MainMenuTest, NoticeOfAnOpenSettingsDialogIsSeen) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    SetForegroundWindow(dlg);
    Click(dlg, CMainMenuDlg::IDC_CHANGE_ADVANCED);
    ASSERT_NE(nullptr, main.Context().advanced);
    Click(dlg, CMainMenuDlg::IDC_SELECT_INTERFACE);
    apptest::Pump();
    CNoticeDlg* notice = main.Notice();
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ("Please close \"Change Advanced Reader Setting\" Before Going Back to the Main Menu", notice->Text());
    RECT r;
    GetWindowRect(notice->Handle(), &r);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND front = GetAncestor(WindowFromPoint(centre), GA_ROOT);
    wchar_t cls[64] = L"", title[128] = L"";
    GetClassNameW(front, cls, 64);
    GetWindowTextW(front, title, 128);
    EXPECT_EQ(notice->Handle(), front) << "the notice is in front; found " << stripetuner::Narrow(cls) << " \""
                                       << stripetuner::Narrow(title) << "\" main " << (front == dlg);

    CreateDirectoryW(L"screens", nullptr);
    std::atomic<bool> taken{false};
    std::thread shot([&] {
        Sleep(300);
        testkit::TakeScreenshot(L"screens\\stripetuner_notice.png");  // for a person to look at
        taken = true;
    });
    while (!taken) {
        apptest::Pump();
        Sleep(20);
    }
    shot.join();
    SendMessageW(notice->Handle(), WM_TIMER, 1, 0);  // the notice's time is up
    apptest::Pump();
    EXPECT_EQ(nullptr, main.Notice());
    EXPECT_EQ(main.Context().advanced->Item(IDOK), GetFocus()) << "the focus is on the dialog's Close";
}

// HOW TO USE THIS UTILITY opens the guide shipped beside the program; a missing guide or help
// file is reported instead of nothing happening.
TEST_F(MainMenuTest, HelpFilesOpenOrAreReportedMissing) {
    const std::wstring guide = stripetuner::ProgramFolder() + L"HOW TO USE THIS UTILITY.txt";
    DeleteFileW(guide.c_str());
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_HOW_TO_USE);
    ASSERT_FALSE(Record().timed.empty());
    EXPECT_EQ("Cannot find the help file \"HOW TO USE THIS UTILITY.txt\" beside the program.", Record().timed.back());
    EXPECT_TRUE(Record().opened.empty());
    Click(dlg, CMainMenuDlg::IDC_HELP_BUTTON);
    EXPECT_EQ("Cannot find the help file \"Stripetuner.chm\" beside the program.", Record().timed.back());
    EXPECT_TRUE(Record().helps.empty());

    std::string shipped = std::string("Z:") + VQ_BIN_DIR + "/HOW TO USE THIS UTILITY.txt";
    ASSERT_TRUE(CopyFileA(shipped.c_str(), stripetuner::Narrow(guide).c_str(), FALSE)) << "the guide is shipped";
    Click(dlg, CMainMenuDlg::IDC_HOW_TO_USE);
    EXPECT_EQ((std::vector<std::wstring>{guide}), Record().opened);
    DeleteFileW(guide.c_str());
}

// Where the shell cannot open the guide (no program for .txt), the text editor opens it; when
// that fails too, the user is told where the guide is.
TEST_F(MainMenuTest, TheGuideFallsBackToTheTextEditorAndThenToAMessage) {
    const std::wstring guide = stripetuner::ProgramFolder() + L"HOW TO USE THIS UTILITY.txt";
    std::string shipped = std::string("Z:") + VQ_BIN_DIR + "/HOW TO USE THIS UTILITY.txt";
    ASSERT_TRUE(CopyFileA(shipped.c_str(), stripetuner::Narrow(guide).c_str(), FALSE)) << "the guide is shipped";
    const struct {
        bool shellOpens, editorStarts;
        size_t edited;
        bool told;
    } cases[] = {
        {true, true, 0, false},
        {false, true, 1, false},
        {false, false, 1, true},
    };
    HWND dlg = Open();
    for (const auto& c : cases) {
        Record().opened.clear();
        Record().edited.clear();
        Record().timed.clear();
        Record().shellOpens = c.shellOpens;
        Record().editorStarts = c.editorStarts;
        Click(dlg, CMainMenuDlg::IDC_HOW_TO_USE);
        EXPECT_EQ((std::vector<std::wstring>{guide}), Record().opened) << c.shellOpens << c.editorStarts;
        EXPECT_EQ(c.edited, Record().edited.size()) << c.shellOpens << c.editorStarts;
        if (!Record().edited.empty()) {
            EXPECT_EQ(guide, Record().edited[0]);
        }
        if (c.told) {
            ASSERT_EQ(1u, Record().timed.size());
            EXPECT_EQ("Could not open \"HOW TO USE THIS UTILITY.txt\". Please open it from the program's folder: " +
                          stripetuner::Narrow(stripetuner::ProgramFolder()),
                      Record().timed[0]);
        } else {
            EXPECT_TRUE(Record().timed.empty()) << Record().timed[0];
        }
    }
    DeleteFileW(guide.c_str());
}

// The menu's multi-line buttons wrap their captions between words, and every line shows.
TEST_F(MainMenuTest, MenuButtonCaptionsBreakBetweenWordsAndShowWhole) {
    HWND dlg = Open();
    const int kFrame = 4;  // the skin's two frames on each side
    for (int id : {1229, 1230, 1231, 1232, 1228})
        EXPECT_TRUE(apptest::WrappedTextFits(GetDlgItem(dlg, id), kFrame)) << id;
    for (int id : {57670, 1233}) EXPECT_LE(apptest::TextWidth(GetDlgItem(dlg, id)) + kFrame, ClientWidth(dlg, id)) << id;
    apptest::Screenshot(L"stripetuner_main_menu");
}

namespace {

// The pixels of a window's client area as the screen shows them.
std::vector<COLORREF> ScreenPixels(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x) {
            POINT p = {x, y};
            ClientToScreen(window, &p);
            pixels.push_back(GetPixel(screen, p.x, p.y));
        }
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The pixels of a skinned control as the skin paints it in its present state.
std::vector<COLORREF> SkinPixels(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(dc, bmp);
    PaintSkinnedControl(FindSkinNode(window), dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

// After a switch of the reader's interface the program reconnects, reading the reader without
// waiting for messages: the menu's buttons, EXIT (which has the focus) among them, show in the
// skin meanwhile, not as blank system buttons.
TEST_F(MainMenuTest, ButtonsKeepTheirSkinDuringTheReconnect) {
    AddHidReader(reader, false);
    struct SkinOn {  // as the program runs
        SkinOn() { InstallSkin(nullptr, true); }
        ~SkinOn() { InstallSkin(nullptr, false); }
    } skin;
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_CHANGE_ADVANCED);
    ASSERT_NE(nullptr, main.Context().advanced);
    apptest::Pump();
    HWND exitButton = GetDlgItem(dlg, CMainMenuDlg::IDC_EXIT);
    ASSERT_NE(nullptr, FindSkinNode(exitButton));
    bool reconnecting = false;
    Record().duringWait = [&](unsigned ms) {
        // Before the reconnect the program waits some seconds for the reader to come back on
        // its new interface, without taking messages. The display shows what a paint drew once
        // the program has been busy a while (Wine holds it back when the program was idle a
        // moment ago): a short real pause stands for the wait.
        if (ms >= 5000) Sleep(100);
        if (ms != 400 || reconnecting) return;  // the wait after the reconnect's reading
        reconnecting = true;
        EXPECT_EQ(exitButton, GetFocus());
        for (int id : {CMainMenuDlg::IDC_EXIT, CMainMenuDlg::IDC_HELP_BUTTON, CMainMenuDlg::IDC_SELECT_INTERFACE}) {
            HWND button = GetDlgItem(dlg, id);
            EXPECT_TRUE(ScreenPixels(button) == SkinPixels(button)) << "not drawn in the skin: " << id;
        }
        CreateDirectoryW(L"screens", nullptr);
        testkit::TakeScreenshot(L"screens\\stripetuner_reconnect.png");  // for a person to look at
    };
    SetHidFormat(main.Context().config, '8');  // as a loaded file of the other interface
    Click(main.Context().advanced->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ("The configuration settings have been written to Cardglyd device successfully!\n"
              "The interface is switched, please wait some second to re-open it.",
              Record().timed.back());
    apptest::Pump();  // the close and the reconnect reach the main dialog
    EXPECT_TRUE(reconnecting) << "no reconnect";
    EXPECT_NE(nullptr, main.Context().port);
    main.Destroy();
}

// After a failed read the settings dialogs open only on what the reader holds: they read it
// first (and open nothing when that read fails too), so Send never writes values the reader
// was never read for.
TEST_F(MainMenuTest, AfterAFailedReadTheSettingsDialogsReadTheReaderFirst) {
    reader.items[kBeepVolume] = {'0'};
    reader.items[kPreamble] = {4, 'P', 'R', 'E', 'X'};
    const uint8_t readAll[] = {0x02, 0x52, 0x1F, 0x03, 0x02 ^ 0x52 ^ 0x1F ^ 0x03};
    const size_t whole = reader.Answer(readAll, sizeof readAll, false).size();
    AddHidReader(reader, false);
    for (bool advanced : {false, true}) {
        const int button = advanced ? CMainMenuDlg::IDC_CHANGE_ADVANCED : CMainMenuDlg::IDC_CHANGE_BASIC;
        HWND dlg = Open();
        reader.cutReadAllAt = whole / 2;
        Record().timed.clear();
        Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
        ASSERT_EQ(std::vector<std::string>{"Read configuration information unsuccessfully."}, Record().timed);
        ASSERT_NE(nullptr, main.Context().port) << "the reader is there";

        Click(dlg, button);  // the line still cuts the reply: nothing opens
        EXPECT_EQ("Read configuration information unsuccessfully.", Record().timed.back()) << advanced;
        EXPECT_EQ(nullptr, main.Context().basic);
        EXPECT_EQ(nullptr, main.Context().advanced);

        reader.cutReadAllAt = 0;
        Record().timed.clear();
        const int answered = reader.commandsAnswered;
        Click(dlg, button);
        EXPECT_GT(reader.commandsAnswered, answered) << "the reader was read before the dialog opened";
        EXPECT_TRUE(Record().timed.empty()) << Record().timed[0];
        EXPECT_EQ('0', main.Context().config.Get(kBeepVolume)) << advanced;
        EXPECT_EQ((Bytes{'P', 'R', 'E', 'X'}), main.Context().config.GetString(kPreamble)) << advanced;
        if (!advanced) {
            CBasicSettingsDlg* basic = main.Context().basic;
            ASSERT_NE(nullptr, basic);
            HWND general = basic->Page(0)->Handle();
            EXPECT_TRUE(apptest::Checked(general, 1027)) << "beep OFF, as the reader holds it";
            EXPECT_FALSE(apptest::Checked(general, 1029));
            EXPECT_EQ(L"PREX", apptest::Text(basic->PageByTag("PrePost")->Handle(), 1041));
            Click(basic->Handle(), CSettingsContainer::IDC_SEND);
        } else {
            ASSERT_NE(nullptr, main.Context().advanced);
            Click(main.Context().advanced->Handle(), CSettingsContainer::IDC_SEND);
        }
        EXPECT_EQ('0', reader.Setting(kBeepVolume)) << "Send wrote what the reader held";
        EXPECT_EQ((Bytes{4, 'P', 'R', 'E', 'X'}), reader.items[kPreamble]) << advanced;
        main.Destroy();
        ClearRegistryValues();
    }
}

// Another reader answers on the same connection: CHECK CURRENT reports that reader, with its
// firmware and its family's sections, and the advanced dialog offers that family's pages.
TEST_F(MainMenuTest, AReaderSwappedOnTheConnectionIsTheOneReported) {
    AddHidReader(reader, false);
    HWND dlg = Open();
    Click(dlg, CMainMenuDlg::IDC_CHANGE_ADVANCED);
    ASSERT_NE(nullptr, main.Context().advanced);
    EXPECT_NE(nullptr, main.Context().advanced->PageByTag("DataEdit"));
    zentra::ZentraReader secure;
    secure.firmwareText = "ZENTRA SECURE V4.10";
    api.Clear();
    AddHidReader(secure, false);  // unplugged and another plugged in its place
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    ASSERT_EQ(1u, Record().reports.size()) << (Record().timed.empty() ? "" : Record().timed.back());
    const std::string& report = Record().reports[0];
    EXPECT_NE(std::string::npos, report.find("Firmware Version: ZENTRA SECURE V4.10")) << report;
    EXPECT_NE(std::string::npos, report.find("\r\nPrePAN:4\r\n")) << report;
    EXPECT_EQ(std::string::npos, report.find("Data Edit-")) << report;
    EXPECT_EQ(kFamilySecure, main.Context().port->family);
    EXPECT_EQ(nullptr, main.Context().advanced) << "the dialog of the previous reader went";
    Click(dlg, CMainMenuDlg::IDC_CHANGE_ADVANCED);
    ASSERT_NE(nullptr, main.Context().advanced);
    EXPECT_NE(nullptr, main.Context().advanced->PageByTag("Security"));
    EXPECT_EQ(nullptr, main.Context().advanced->PageByTag("DataEdit"));
}

// The remembered reader answers but cannot be read, and the only USB reader listed cannot be
// opened: the failed read is said, and the remembered connection stays.
TEST_F(MainMenuTest, AFailedReadOfTheRememberedReaderIsSaidAndItIsKept) {
    const uint8_t readAll[] = {0x02, 0x52, 0x1F, 0x03, 0x02 ^ 0x52 ^ 0x1F ^ 0x03};
    reader.cutReadAllAt = reader.Answer(readAll, sizeof readAll, false).size() - 1;
    AddHidReader(reader, false);
    WriteSettingInt(L"InterfaceType", kIfUsbHid);
    WriteSettingInt(L"DeviceIndex", 0);
    HWND dlg = Open();
    // Another program takes the reader once it was read: the connection of the listed reader
    // cannot be opened any more.
    Record().duringWait = [&](unsigned) { api.held = true; };
    Click(dlg, CMainMenuDlg::IDC_CHECK_SETTINGS);
    Record().duringWait = nullptr;
    EXPECT_EQ(std::vector<std::string>{"Read configuration information unsuccessfully."}, Record().timed);
    EXPECT_EQ(nullptr, main.InterfaceDialog());
    EXPECT_NE(nullptr, main.Context().port);
    EXPECT_EQ(kIfUsbHid, main.Context().interfaceType);
    EXPECT_EQ(0, main.Context().deviceIndex);
}
