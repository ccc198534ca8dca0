#include "AdvancedSettingsDlg.h"
#include "AppTestKit.h"
#include "BasicSettingsDlg.h"
#include "MainMenuDlg.h"
#include "Rs232Page.h"
#include "SettingsPage.h"
#include "Skin.h"
#include "stripetuner/HidPort.h"
#include "stripetuner/SettingsFile.h"

#include "testkit/ImportPatch.h"

#include <cstdio>
#include <set>

using namespace stripetuner;
using apptest::Click;
using apptest::Record;

namespace {

class SettingsDialogsTest : public apptest::AppTest {
protected:
    void TearDown() override {
        if (main.IsWindow()) main.Destroy();
        AppTest::TearDown();
    }
    void Open() {
        ASSERT_TRUE(main.CreateModeless(nullptr));
        main.Show();
    }
    CBasicSettingsDlg* Basic() {
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
        return main.Context().basic;
    }
    // The basic dialog over a plain HID reader, as CHANGE BASIC READER SETTINGS opens it.
    CBasicSettingsDlg* OpenBasic() {
        AddHidReader(reader, false);
        Open();
        return Basic();
    }
    CAdvancedSettingsDlg* Advanced() {
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
        return main.Context().advanced;
    }
    std::vector<std::wstring> Tabs(CSettingsContainer* dlg, int tabId) {
        std::vector<std::wstring> tabs;
        HWND tab = dlg->Item(tabId);
        int n = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[64] = L"";
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            tabs.push_back(text);
        }
        return tabs;
    }
    CMainMenuDlg main;
};

std::wstring TempFile(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + std::to_wstring(GetCurrentProcessId()) + name;
}

// Writes the file that the file dialog "chooses"; false when it could not be written whole.
bool WriteChosenFile(const Bytes& bytes) {
    FILE* f = _wfopen(Record().chosenFile.c_str(), L"wb");
    if (!f) return false;
    bool whole = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && whole;
}

// The skin's hook, installed through a procedure that counts its runs.
HOOKPROC g_skinHook = nullptr;
unsigned g_skinHookRuns = 0;

LRESULT CALLBACK CountingHook(int code, WPARAM wp, LPARAM lp) {
    ++g_skinHookRuns;
    return g_skinHook(code, wp, lp);
}

// The first hook set while this is in place is the skin's; other hooks are set as they are.
// (The system's function is called by its address: this program's import slot leads here.)
HHOOK WINAPI CountedSetHook(int type, HOOKPROC proc, HINSTANCE module, DWORD thread) {
    static const auto set = reinterpret_cast<decltype(&SetWindowsHookExW)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetWindowsHookExW")));
    if (g_skinHook) return set(type, proc, module, thread);
    g_skinHook = proc;
    return set(type, CountingHook, module, thread);
}

// The skin on, as the program has it, for the life of the object.
struct SkinOn {
    SkinOn() { InstallSkin(nullptr, true); }
    ~SkinOn() { InstallSkin(nullptr, false); }
};

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<unsigned*>(count);
    return TRUE;
}

}  // namespace

// The basic dialog comes up in the panel and nowhere else: made hidden, its pages filled while
// it waits only its two 100 ms steps (its first page, then the main dialog), shown once placed.
// The main dialog never paints over its children, so neither its buttons nor the new dialog
// are drawn over while it repaints. The skin, on as in the program, costs the dialog's some
// thousand messages nothing: its hook runs as windows are made (about once a window), not for
// every message sent to them.
TEST_F(SettingsDialogsTest, TheBasicDialogShowsOnlyInThePanelAfterTwoSteps) {
    g_skinHook = nullptr;
    testkit::ImportPatch countHook("user32.dll", "SetWindowsHookExW", reinterpret_cast<void*>(&CountedSetHook));
    SkinOn skin;
    ASSERT_NE(nullptr, g_skinHook);
    AddHidReader(reader, false);
    Open();
    EXPECT_TRUE(GetWindowLongW(main.Handle(), GWL_STYLE) & WS_CLIPCHILDREN);
    ASSERT_NE(nullptr, Basic());  // finds the reader first
    const unsigned before = Record().waited;
    std::vector<bool> shownDuringWaits;
    Record().duringWait = [&](unsigned) {
        CBasicSettingsDlg* basic = main.Context().basic;
        shownDuringWaits.push_back(basic && basic->IsWindow() && IsWindowVisible(basic->Handle()));
    };
    const unsigned hookRunsBefore = g_skinHookRuns;
    CBasicSettingsDlg* basic = Basic();
    const unsigned hookRuns = g_skinHookRuns - hookRunsBefore;
    Record().duringWait = nullptr;
    ASSERT_NE(nullptr, basic);
    unsigned windows = 1;
    EnumChildWindows(basic->Handle(), CountWindow, reinterpret_cast<LPARAM>(&windows));
    EXPECT_GT(windows, 50u);
    EXPECT_LE(hookRuns, 2 * windows) << "the skin's hook runs for messages, not only as windows are made";
    EXPECT_EQ(200u, Record().waited - before);
    EXPECT_EQ((std::vector<bool>{false, false}), shownDuringWaits);
    EXPECT_TRUE(IsWindowVisible(basic->Handle()));
    RECT panel, placed;
    GetWindowRect(main.Item(CMainMenuDlg::IDC_PANEL), &panel);
    GetWindowRect(basic->Handle(), &placed);
    EXPECT_EQ(panel.left, placed.left);
    EXPECT_EQ(panel.top, placed.top);
}

TEST_F(SettingsDialogsTest, SavedFileLoadsBackIntoThePages) {
    AddHidReader(reader, false);
    Open();
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND general = basic->Page(0)->Handle();
    Click(general, 1041);  // Quick LOW
    Record().chosenFile = TempFile(L"stgui_saved.cfs2");
    DeleteFileW(Record().chosenFile.c_str());
    Click(basic->Handle(), CSettingsContainer::IDC_SAVE);
    EXPECT_EQ("Save configuration file successfully.", Record().timed.back());
    Click(general, 1027);  // OFF
    EXPECT_EQ('0', main.Context().config.Get(kBeepVolume));
    Click(basic->Handle(), CSettingsContainer::IDC_LOAD);
    EXPECT_EQ("Load configuration from file successfully.", Record().timed.back());
    EXPECT_EQ('4', main.Context().config.Get(kBeepVolume));
    EXPECT_TRUE(apptest::Checked(general, 1041)) << "the page shows the loaded value";
    EXPECT_FALSE(apptest::Checked(general, 1027));
    DeleteFileW(Record().chosenFile.c_str());

    Record().chosenFile = TempFile(L"stgui_bad.cfs2");
    FILE* f = _wfopen(Record().chosenFile.c_str(), L"wb");
    fputs("RIRIDUDIRARI2000\x02R", f);
    fclose(f);
    Click(basic->Handle(), CSettingsContainer::IDC_LOAD);
    EXPECT_EQ("Failed to load configuration from file.", Record().timed.back());
    DeleteFileW(Record().chosenFile.c_str());

    Record().chosenFile.clear();  // cancelled
    size_t shown = Record().timed.size();
    Click(basic->Handle(), CSettingsContainer::IDC_SAVE);
    EXPECT_EQ(shown, Record().timed.size());
}

// A settings file loads without the reader: the connection is not opened for it (a serial
// reader that is away would hold the program in a scan of every line).
TEST_F(SettingsDialogsTest, AFileLoadsWithoutOpeningTheConnection) {
    AddHidReader(reader, false);
    Open();
    for (bool advanced : {false, true}) {
        CSettingsContainer* dlg = advanced ? static_cast<CSettingsContainer*>(Advanced()) : Basic();
        ASSERT_NE(nullptr, dlg);
        Record().chosenFile = TempFile(L"stgui_away.cfs2");
        Click(dlg->Handle(), CSettingsContainer::IDC_SAVE);
        const size_t opens = api.openAccess.size();
        Click(dlg->Handle(), CSettingsContainer::IDC_LOAD);
        EXPECT_EQ("Load configuration from file successfully.", Record().timed.back()) << advanced;
        EXPECT_EQ(opens, api.openAccess.size()) << advanced;
        DeleteFileW(Record().chosenFile.c_str());
        Click(dlg->Handle(), IDOK);
        apptest::Pump();
    }
}

// A file loaded in either settings dialog shows on the pages of both.
TEST_F(SettingsDialogsTest, LoadedFileShowsOnThePagesOfBothDialogs) {
    AddHidReader(reader, false);
    Open();
    CAdvancedSettingsDlg* adv = Advanced();
    ASSERT_NE(nullptr, adv);
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND dataEdit = adv->PageByTag("DataEdit")->Handle();
    HWND general = basic->Page(0)->Handle();
    Record().chosenFile = TempFile(L"stgui_both.cfs2");
    const struct {
        CSettingsContainer* loader;
        uint8_t beep, dataEditing;
        int beepRadio, dataEditRadio;
    } cases[] = {{basic, '0', '1', 1027, 1109}, {adv, '2', '0', 1029, 1110}, {basic, '0', '0', 1027, 1110},
                 {adv, '2', '1', 1029, 1109}};
    for (const auto& c : cases) {
        ReaderConfig file;
        file.family = kFamilyStandard;
        file.Set(kBeepVolume, c.beep);
        file.Set(kDataEditing, c.dataEditing);
        Bytes bytes;
        ASSERT_TRUE(BuildSettingsFileBytes(file, true, bytes));
        ASSERT_TRUE(WriteChosenFile(bytes));
        Click(c.loader->Handle(), CSettingsContainer::IDC_LOAD);
        ASSERT_EQ("Load configuration from file successfully.", Record().timed.back());
        const char* who = c.loader == basic ? "loaded in the basic dialog" : "loaded in the advanced dialog";
        EXPECT_TRUE(apptest::Checked(general, c.beepRadio)) << who;
        EXPECT_TRUE(apptest::Checked(dataEdit, c.dataEditRadio)) << who;
        EXPECT_FALSE(apptest::Checked(dataEdit, c.dataEditRadio == 1109 ? 1110 : 1109)) << who;
    }
    DeleteFileW(Record().chosenFile.c_str());
}

// A page's Default Page restores settings that other pages show too: those pages show the
// defaults at once, so that Send writes what every page shows.
TEST_F(SettingsDialogsTest, DefaultPageShowsOnEveryPageThatShowsTheSetting) {
    AddHidReader(reader, false);
    Open();
    CAdvancedSettingsDlg* adv = Advanced();
    ASSERT_NE(nullptr, adv);
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND general = basic->Page(0)->Handle();
    HWND track = basic->Page(3)->Handle();
    HWND keyboard = basic->Page(4)->Handle();
    HWND output = adv->PageByTag("OutputFmt")->Handle();
    ReaderConfig& c = main.Context().config;

    Click(keyboard, 1261);  // Alt Key Output: bit 3 of 0x19
    ASSERT_TRUE(c.Get(kSendOutFormat) & 0x08);
    Click(track, CSettingsPage::IDC_DEFAULT_PAGE);  // 0x19 back to '1'
    EXPECT_FALSE(c.Get(kSendOutFormat) & 0x08);
    EXPECT_TRUE(apptest::Checked(keyboard, 1260)) << "the Keyboard page shows Ctrl";
    EXPECT_FALSE(apptest::Checked(keyboard, 1261));

    c.Set(kTerminalType, '4');  // NoteBook
    adv->RefreshPages();
    ASSERT_TRUE(apptest::Checked(output, 1036));
    Click(general, CSettingsPage::IDC_DEFAULT_PAGE);  // 0x10 back to '0'
    EXPECT_EQ('0', c.Get(kTerminalType));
    EXPECT_TRUE(apptest::Checked(output, 1024)) << "the Output Format page shows IBM PC/AT";
    EXPECT_FALSE(apptest::Checked(output, 1036));
}

namespace {

// A reader that the port reaches as a HID reader but that calls itself RS232: the in-process
// tests have no serial line, and the file load asks the port no more than its interface type.
class Rs232Stand : public HidPort {
public:
    Rs232Stand() : HidPort(kIfUsbHid) {}
    int GetInterfaceType() const override { return kIfRs232; }
};

}  // namespace

// Load from File in either dialog says the interface is switched, and reconnects, when the
// packet that Send to MSR then writes moves a USB HID reader to the other HID interface: not for
// a reader on RS232, which keeps its interface whatever the file's HID format, and not when the
// page has chosen the reader's own format again after the load.
TEST_F(SettingsDialogsTest, LoadedFileSwitchesTheInterfaceOfAHidReaderOnly) {
    const std::string written = "The configuration settings have been written to Cardglyd device successfully!\n";
    const std::string switched = written + "The interface is switched, please wait some second to re-open it.";
    const struct {
        bool advanced;
        bool rs232;
        uint8_t hidFormat;
        int chosenAfter;  // the HID format radio of the Output Format page clicked after the load, or 0
        bool switches;
    } cases[] = {{true, false, '8', 0, true},     {true, false, '0', 0, false},   {true, true, '8', 0, false},
                 {true, true, '0', 0, false},     {false, false, '8', 0, true},   {false, false, '0', 0, false},
                 {false, true, '8', 0, false},    {true, false, '8', 1121, false}, {true, false, '8', 1123, true}};
    AddHidReader(reader, false);
    Record().chosenFile = TempFile(L"stgui_hidformat.cfs2");
    for (const auto& c : cases) {
        const std::string what = std::string(c.advanced ? "advanced" : "basic") + (c.rs232 ? " rs232 " : " hid ") +
                                 char(c.hidFormat) + " " + std::to_string(c.chosenAfter);
        Open();
        CSettingsContainer* dlg = c.advanced ? static_cast<CSettingsContainer*>(Advanced()) : Basic();
        ASSERT_NE(nullptr, dlg) << what;
        if (c.rs232) {
            ReaderPort* old = main.Context().port;
            auto* port = new Rs232Stand();
            port->family = old->family;
            port->firmwareNumber = old->firmwareNumber;
            port->firmwareText = old->firmwareText;
            delete old;
            main.Context().port = port;
        }
        ReaderConfig file;
        SetHidFormat(file, c.hidFormat);
        Bytes bytes;
        ASSERT_TRUE(BuildSettingsFileBytes(file, c.advanced, bytes));
        ASSERT_TRUE(WriteChosenFile(bytes));
        Click(dlg->Handle(), CSettingsContainer::IDC_LOAD);
        ASSERT_EQ("Load configuration from file successfully.", Record().timed.back()) << what;
        if (c.chosenAfter) Click(dlg->PageByTag("OutputFmt")->Handle(), c.chosenAfter);
        Click(dlg->Handle(), CSettingsContainer::IDC_SEND);
        EXPECT_EQ(c.switches ? switched : written, Record().timed.back()) << what;
        const uint8_t sent = c.chosenAfter == 1121 ? '0' : c.chosenAfter == 1123 ? '8' : c.hidFormat;
        EXPECT_EQ(sent, reader.Setting(kHidFormat)) << what << ": the reader holds the format sent";
        EXPECT_EQ(!c.switches, dlg->IsVisible()) << what << ": the dialog closes only for the reconnect";
        main.Destroy();
        apptest::Pump();
        reader.FactoryDefault();
    }
    DeleteFileW(Record().chosenFile.c_str());
}

// A settings file that is refused changes neither the model nor the pages, so that Send to MSR
// afterwards writes what the pages show: not the values of a file with a wrong check byte, and
// not the defaults of a file that ends after its STX and 'S' (18 bytes).
TEST_F(SettingsDialogsTest, RefusedFileChangesNothingThatIsSent) {
    ReaderConfig other;
    other.Set(kBeepVolume, '0');        // OFF
    other.Set(kFormatDirection, '0');   // raw data
    Bytes wrongCheck;
    ASSERT_TRUE(BuildSettingsFileBytes(other, false, wrongCheck));
    wrongCheck.back() ^= 0x01;
    const Bytes header18 = {'R', 'I', 'R', 'I', 'D', 'U', 'D', 'I', 'R', 'A', 'R', 'I', '2', '0', '0', '0', 0x02, 'S'};
    ReaderConfig outside;
    outside.Set(kBeepVolume, '9');  // no beep radio stands for it
    outside.Set(kBaudRate, 'Z');    // nor a baud rate radio
    Bytes noChoice;
    ASSERT_TRUE(BuildSettingsFileBytes(outside, false, noChoice));  // a good check byte
    const struct {
        const char* what;
        Bytes file;
        int beepRadio;
        uint8_t beep;
    } cases[] = {{"wrong check byte", wrongCheck, 1029, '2'},
                 {"18 bytes", header18, 1041, '4'},
                 {"values outside their choices", noChoice, 1027, '0'}};

    AddHidReader(reader, false);
    Open();
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND general = basic->Page(0)->Handle();
    Record().chosenFile = TempFile(L"stgui_refused.cfs2");
    for (const auto& c : cases) {
        Click(general, c.beepRadio);
        Click(general, 1038);  // decoding forward direction only
        ASSERT_TRUE(WriteChosenFile(c.file));
        Click(basic->Handle(), CSettingsContainer::IDC_LOAD);
        EXPECT_EQ("Failed to load configuration from file.", Record().timed.back()) << c.what;
        EXPECT_EQ(c.beep, main.Context().config.Get(kBeepVolume)) << c.what;
        EXPECT_EQ('2', main.Context().config.Get(kFormatDirection)) << c.what;
        EXPECT_TRUE(apptest::Checked(general, c.beepRadio)) << c.what;
        EXPECT_TRUE(apptest::Checked(general, 1038)) << c.what;

        Click(basic->Handle(), CSettingsContainer::IDC_SEND);
        EXPECT_EQ(c.beep, reader.Setting(kBeepVolume)) << c.what << ": the reader gets what the page shows";
        EXPECT_EQ('2', reader.Setting(kFormatDirection)) << c.what;
        EXPECT_EQ('5', reader.Setting(kBaudRate)) << c.what;
    }
    DeleteFileW(Record().chosenFile.c_str());
}

// A reply of the reader whose check byte is wrong is refused whole: the model and the pages keep
// what they showed, and Send to MSR writes that, not the defaults and the items the reply
// reader had taken before it met the check byte.
TEST_F(SettingsDialogsTest, DamagedReplyChangesNothingThatIsSent) {
    AddHidReader(reader, false);
    Open();
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND general = basic->Page(0)->Handle();
    Click(general, 1041);  // Quick LOW
    reader.damageReadAll = true;
    Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
    EXPECT_EQ("Read configuration information unsuccessfully.", Record().timed.back());
    EXPECT_EQ('4', main.Context().config.Get(kBeepVolume));
    reader.damageReadAll = false;
    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ('4', reader.Setting(kBeepVolume)) << "the reader gets what the page shows";
    EXPECT_TRUE(apptest::Checked(general, 1041));
}

// The line drops the rest of the reader's review-all reply, at every length: CHECK CURRENT
// READER SETTINGS reports a failed read and shows no report, the model and the pages keep what
// they showed, and Send to MSR writes that.
TEST_F(SettingsDialogsTest, CutReplyAtEveryLengthIsAFailedReadThatChangesNothing) {
    reader.items[kPreamble] = {4, 'P', 'R', 'E', 'X'};
    reader.items[kPostamble] = {5, 'P', 'O', 'S', 'T', 'X'};
    const uint8_t readAll[] = {0x02, 0x52, 0x1F, 0x03, 0x02 ^ 0x52 ^ 0x1F ^ 0x03};
    const Bytes whole = reader.Answer(readAll, sizeof readAll, false);
    ASSERT_GT(whole.size(), 40u);
    ASSERT_NE(0, whole.back()) << "a HID reply's zero padding would stand in for a cut-off zero check byte";
    AddHidReader(reader, false);
    Open();
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND page = basic->PageByTag("PrePost")->Handle();
    ASSERT_EQ(L"PREX", apptest::Text(page, 1041));
    for (size_t n = 1; n < whole.size(); ++n) {
        reader.cutReadAllAt = n;
        Record().timed.clear();
        Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
        ASSERT_FALSE(Record().timed.empty()) << n;
        EXPECT_EQ("Read configuration information unsuccessfully.", Record().timed.back()) << "cut at " << n;
        EXPECT_TRUE(Record().reports.empty()) << "cut at " << n;
        EXPECT_EQ((Bytes{'P', 'R', 'E', 'X'}), main.Context().config.GetString(kPreamble)) << "cut at " << n;
        EXPECT_EQ((Bytes{'P', 'O', 'S', 'T', 'X'}), main.Context().config.GetString(kPostamble)) << "cut at " << n;
        EXPECT_EQ(L"PREX", apptest::Text(page, 1041)) << "cut at " << n;
    }
    reader.cutReadAllAt = 0;
    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ((Bytes{4, 'P', 'R', 'E', 'X'}), reader.items[kPreamble]);
    EXPECT_EQ((Bytes{5, 'P', 'O', 'S', 'T', 'X'}), reader.items[kPostamble]);
    Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
    ASSERT_EQ(1u, Record().reports.size());
    EXPECT_NE(std::string::npos, Record().reports[0].find("Preamble:PREX\r\nPostamble:POSTX"));
}

// After CHECK CURRENT READER SETTINGS has read the reader, every open page shows what was read,
// and Send to MSR writes what the pages show.
TEST_F(SettingsDialogsTest, CheckCurrentShowsWhatItReadOnEveryOpenPage) {
    reader.items[kPreamble] = {4, 'P', 'R', 'E', 'X'};
    AddHidReader(reader, false);
    Open();
    CAdvancedSettingsDlg* adv = Advanced();
    ASSERT_NE(nullptr, adv);
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND prePost = basic->PageByTag("PrePost")->Handle();
    HWND general = basic->Page(0)->Handle();
    HWND dataEdit = adv->PageByTag("DataEdit")->Handle();
    HWND edit = GetDlgItem(prePost, 1041);
    SendMessageW(edit, EM_SETSEL, 4, 4);
    for (char ch : std::string("ABC")) SendMessageW(edit, WM_CHAR, ch, 0);
    ASSERT_EQ(L"PREXABC", apptest::Text(prePost, 1041));
    Click(general, 1027);     // beep OFF
    Click(dataEdit, 1109);    // data editing enabled
    ASSERT_EQ('1', main.Context().config.Get(kDataEditing));

    Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
    ASSERT_EQ(1u, Record().reports.size());
    EXPECT_EQ(L"PREX", apptest::Text(prePost, 1041));
    EXPECT_TRUE(apptest::Checked(general, 1029)) << "the reader's beep volume HIGH";
    EXPECT_FALSE(apptest::Checked(general, 1027));
    EXPECT_TRUE(apptest::Checked(dataEdit, 1110)) << "the reader's data editing: disabled";
    EXPECT_FALSE(apptest::Checked(dataEdit, 1109));

    Click(general, 1041);  // Quick LOW, after the read
    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ((Bytes{4, 'P', 'R', 'E', 'X'}), reader.items[kPreamble]) << "what the page shows";
    EXPECT_EQ('4', reader.Setting(kBeepVolume));
    EXPECT_EQ('0', reader.Setting(kDataEditing));
}

TEST_F(SettingsDialogsTest, DefaultAllResetsTheReaderAndReadsItBack) {
    AddHidReader(reader, false);
    reader.items[kBeepVolume] = Bytes{'0'};
    reader.items[kTrackSelect] = Bytes{'3'};
    Open();
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    EXPECT_TRUE(apptest::Checked(basic->Page(0)->Handle(), 1027));
    Click(basic->Handle(), CBasicSettingsDlg::IDC_DEFAULT_ALL);
    EXPECT_EQ('2', reader.Setting(kBeepVolume));
    EXPECT_EQ('0', reader.Setting(kTrackSelect));
    EXPECT_EQ(0x00, reader.Setting(kTrackSeparator)) << "the separator command follows the factory default";
    EXPECT_EQ("Set default settings to Cardglyd device successfully!", Record().timed.back());
    EXPECT_EQ('2', main.Context().config.Get(kBeepVolume));
    EXPECT_TRUE(apptest::Checked(basic->Page(0)->Handle(), 1029)) << "the pages show the settings read back";
}

TEST_F(SettingsDialogsTest, AdvancedTabsFollowTheReaderFamilyAndFirmware) {
    const struct {
        const char* firmware;
        std::vector<std::wstring> tabs;
    } cases[] = {
        {"ZENTRA MSR V3.40", {L"Output Format", L"Data Editing", L"Quick Clone", L"Manual Command"}},
        {"ZENTRA MSR V2.50",
         {L"Output Format", L"Data Editing", L"Quick Clone", L"Manual Command", L"Set Boot Loader Mode"}},
        {"ZENTRA VALUE V2.50", {L"Output Format", L"Quick Clone", L"Manual Command"}},
        {"ZENTRA SECURE V4.10", {L"Output Format", L" Security Setting ", L"Quick Clone", L"Manual Command"}},
    };
    AddHidReader(reader, false);
    for (const auto& c : cases) {
        reader.firmwareText = c.firmware;
        Open();
        CAdvancedSettingsDlg* adv = Advanced();
        ASSERT_NE(nullptr, adv) << c.firmware;
        EXPECT_EQ(c.tabs, Tabs(adv, CAdvancedSettingsDlg::IDC_TAB)) << c.firmware;
        main.Destroy();
    }
}

TEST_F(SettingsDialogsTest, AdvancedButtonsAreEnabledOnTheFirstTwoTabsOnly) {
    reader.firmwareText = "ZENTRA VALUE V2.50";
    AddHidReader(reader, false);
    Open();
    CAdvancedSettingsDlg* adv = Advanced();
    ASSERT_NE(nullptr, adv);
    HWND tab = adv->Item(CAdvancedSettingsDlg::IDC_TAB);
    const int buttons[] = {1012, 1013, 1015, 1239};
    for (int sel : {1, 2, 0}) {
        SendMessageW(tab, TCM_SETCURSEL, sel, 0);
        EXPECT_EQ(sel, adv->CurrentPage());
        EXPECT_TRUE(IsWindowVisible(adv->Page(sel)->Handle()));
        for (int id : buttons) EXPECT_EQ(sel < 2, apptest::Enabled(adv->Handle(), id)) << sel << " " << id;
    }
    EXPECT_NE(nullptr, adv->QuickClonePage());
}

TEST_F(SettingsDialogsTest, InvalidXOnIsReplacedAfterTheRangeMessage) {
    AddHidReader(reader, false);
    Open();
    CBasicSettingsDlg* basic = Basic();
    ASSERT_NE(nullptr, basic);
    HWND rs232 = basic->Page(2)->Handle();
    EXPECT_EQ(L"17", apptest::Text(rs232, CRs232Page::IDC_XON));
    EXPECT_FALSE(apptest::Enabled(rs232, 1072)) << "RS232 controls are off for a HID reader";
    SetDlgItemTextW(rs232, CRs232Page::IDC_XOFF, L"200");
    EXPECT_EQ(200, main.Context().config.Get(kXOffChar));
    SetDlgItemTextW(rs232, CRs232Page::IDC_XON, L"300");
    ASSERT_FALSE(Record().boxes.empty());
    EXPECT_EQ("Please enter an integer between 0 and 255.", Record().boxes.back());
    EXPECT_EQ(L"17", apptest::Text(rs232, CRs232Page::IDC_XON));
    EXPECT_EQ(17, main.Context().config.Get(kXOnChar));
}

// Choosing "IBM PC/AT, External Keyboard" asks first; No keeps the stored terminal type and one
// terminal radio checked, even for a stored value that no radio stands for.
TEST_F(SettingsDialogsTest, TerminalTypeWarningAsksBeforeTheExternalKeyboard) {
    const int kRadios[] = {1024, 1036, 1025, 1026};
    const struct {
        uint8_t stored;
        int answer;
        uint8_t after;
        int checked;  // the one checked radio
    } cases[] = {{'0', IDNO, '0', 1024},     {'1', IDNO, '1', 1024},     {'6', IDNO, '6', 1026},
                 {'0', IDCANCEL, '0', 1024}, {'6', IDCANCEL, '6', 1026}, {'0', IDYES, '5', 1025}};
    AddHidReader(reader, false);
    Open();
    CAdvancedSettingsDlg* adv = Advanced();
    ASSERT_NE(nullptr, adv);
    HWND page = adv->PageByTag("OutputFmt")->Handle();
    ReaderConfig& c = main.Context().config;
    c.interfaceType = kIfPs2Keyboard;  // a reader on the keyboard port offers the terminal types
    for (const auto& k : cases) {
        c.Set(kTerminalType, k.stored);
        adv->RefreshPages();
        EXPECT_TRUE(apptest::Enabled(page, 1025));
        Record().boxes.clear();
        Record().answers.push_back(k.answer);
        Click(page, 1025);
        ASSERT_EQ(1u, Record().boxes.size());
        EXPECT_EQ("After setting, external keyboard is needed for MSR to work properly.\n"
                  "Are you sure you want continue?\n",
                  Record().boxes[0]);
        EXPECT_EQ("WARNING", Record().captions.back());
        EXPECT_EQ(k.after, c.Get(kTerminalType)) << k.stored;
        for (int id : kRadios) EXPECT_EQ(id == k.checked, apptest::Checked(page, id)) << k.stored << " " << id;
    }
    Record().boxes.clear();
    Click(page, 1025);  // already the external keyboard: no question
    EXPECT_TRUE(Record().boxes.empty());
    EXPECT_EQ('5', c.Get(kTerminalType));
}

// Save to File does not replace a read-only file: it says so, and the file keeps its bytes and
// its read-only mark. Once the mark is gone, the same save succeeds.
TEST_F(SettingsDialogsTest, SaveRefusesAReadOnlyFile) {
    CBasicSettingsDlg* basic = OpenBasic();
    ASSERT_NE(nullptr, basic);
    Record().chosenFile = TempFile(L"stgui_readonly.cfs2");
    const std::wstring& path = Record().chosenFile;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    fputs("kept as it is", f);
    fclose(f);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));

    Click(basic->Handle(), CSettingsContainer::IDC_SAVE);
    EXPECT_EQ("Failed to save configuration file.\nThe file is read-only.", Record().timed.back());
    EXPECT_NE(0u, GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY) << "still read-only";
    char text[32] = "";
    f = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(nullptr, f);
    fgets(text, sizeof text, f);
    fclose(f);
    EXPECT_STREQ("kept as it is", text);

    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    Click(basic->Handle(), CSettingsContainer::IDC_SAVE);
    EXPECT_EQ("Save configuration file successfully.", Record().timed.back());
    DeleteFileW(path.c_str());
}

// CHECK CURRENT READER SETTINGS asks before its read replaces changes that the pages hold and the
// reader does not: only Yes reads; No, Escape or the close box keep the pages and show no report.
// Without such changes (after a read, or once they are sent) it reads without a question.
TEST_F(SettingsDialogsTest, CheckCurrentAsksBeforeReplacingUnsentEdits) {
    const std::string question =
        "The settings pages hold changes that have not been sent to the reader. Reading the reader's settings "
        "replaces them.\n\nRead the reader's settings now?";
    CBasicSettingsDlg* basic = OpenBasic();
    ASSERT_NE(nullptr, basic);
    HWND general = basic->Page(0)->Handle();
    ReaderConfig& c = main.Context().config;

    Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
    EXPECT_TRUE(Record().boxes.empty()) << "nothing was changed since the read";
    ASSERT_EQ(1u, Record().reports.size());

    Click(general, 1027);  // beep OFF, not sent
    for (int answer : {IDNO, IDCANCEL}) {
        Record().boxes.clear();
        Record().answers.push_back(answer);
        int answered = reader.commandsAnswered;
        Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
        ASSERT_EQ(1u, Record().boxes.size()) << answer;
        EXPECT_EQ(question, Record().boxes[0]);
        EXPECT_EQ(1u, Record().reports.size()) << answer << ": no report";
        EXPECT_EQ(answered, reader.commandsAnswered) << answer << ": nothing was read";
        EXPECT_EQ('0', c.Get(kBeepVolume)) << answer;
        EXPECT_TRUE(apptest::Checked(general, 1027)) << answer;
    }

    Record().boxes.clear();
    Record().answers.push_back(IDYES);
    Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
    ASSERT_EQ(1u, Record().boxes.size());
    ASSERT_EQ(2u, Record().reports.size()) << "Yes reads";
    EXPECT_EQ('2', c.Get(kBeepVolume)) << "the reader's beep volume";
    EXPECT_TRUE(apptest::Checked(general, 1029));

    Click(general, 1027);
    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    Record().boxes.clear();
    Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
    EXPECT_TRUE(Record().boxes.empty()) << "the change was sent";
    EXPECT_EQ(3u, Record().reports.size());
    EXPECT_TRUE(apptest::Checked(general, 1027));

    // A loaded file is a change the reader does not have either.
    Record().chosenFile = TempFile(L"stgui_unsent.cfs2");
    ReaderConfig file;
    file.Set(kBeepVolume, '4');
    Bytes bytes;
    ASSERT_TRUE(BuildSettingsFileBytes(file, false, bytes));
    ASSERT_TRUE(WriteChosenFile(bytes));
    Click(basic->Handle(), CSettingsContainer::IDC_LOAD);
    DeleteFileW(Record().chosenFile.c_str());
    Record().answers.push_back(IDNO);
    Click(main.Handle(), CMainMenuDlg::IDC_CHECK_SETTINGS);
    EXPECT_EQ(1u, Record().boxes.size());
    EXPECT_EQ('4', c.Get(kBeepVolume));
    EXPECT_TRUE(apptest::Checked(general, 1041));
}

// Enter in a settings page presses the focused push button and nothing else: on a radio, an
// edit or the sentinel grid the settings dialog stays open and nothing goes to the reader.
TEST_F(SettingsDialogsTest, EnterInAPagePressesOnlyTheFocusedButton) {
    CBasicSettingsDlg* basic = OpenBasic();
    ASSERT_NE(nullptr, basic);
    HWND tab = basic->Item(CBasicSettingsDlg::IDC_TAB);
    HWND general = basic->Page(0)->Handle();
    HWND prePost = basic->PageByTag("PrePost")->Handle();
    Click(general, 1027);  // beep OFF, not sent
    const int answered = reader.commandsAnswered;
    const struct {
        int page;
        HWND control;
        const char* what;
    } cases[] = {{0, GetDlgItem(general, 1027), "a radio"},
                 {0, GetDlgItem(general, 1040), "another radio"},
                 {1, GetDlgItem(prePost, 1041), "the preamble edit"},
                 {1, GetDlgItem(prePost, 1125), "the sentinel grid"}};
    for (const auto& k : cases) {
        SendMessageW(tab, TCM_SETCURSEL, k.page, 0);
        apptest::PressKey(k.control, VK_RETURN);
        apptest::Pump();
        ASSERT_EQ(basic, main.Context().basic) << k.what;
        EXPECT_TRUE(basic->IsVisible()) << k.what << ": the settings dialog stays";
        EXPECT_EQ(answered, reader.commandsAnswered) << k.what << ": nothing was sent";
    }
    EXPECT_EQ('0', main.Context().config.Get(kBeepVolume));

    SendMessageW(tab, TCM_SETCURSEL, 0, 0);
    apptest::PressKey(GetDlgItem(general, CSettingsPage::IDC_DEFAULT_PAGE), VK_RETURN);
    apptest::Pump();
    EXPECT_EQ('2', main.Context().config.Get(kBeepVolume)) << "the focused Default Page was pressed";
    EXPECT_TRUE(basic->IsVisible());
}

// The arrow keys in a radio group choose the radio they move to, passing disabled ones, as a click
// would: the page shows it and Send to MSR writes it.
TEST_F(SettingsDialogsTest, ArrowKeysChooseTheRadioTheyMoveTo) {
    CBasicSettingsDlg* basic = OpenBasic();
    ASSERT_NE(nullptr, basic);
    HWND general = basic->Page(0)->Handle();
    ReaderConfig& c = main.Context().config;
    const struct {
        int from;
        UINT key;
        int to;
        uint8_t setting, value;
    } cases[] = {
        {1029, VK_UP, 1027, kBeepVolume, '0'},        // HIGH up to OFF, past the disabled LOW
        {1027, VK_DOWN, 1029, kBeepVolume, '2'},      // and down again
        {1027, VK_RIGHT, 1029, kBeepVolume, '2'},     // right as down
        {1029, VK_LEFT, 1027, kBeepVolume, '0'},      // left as up
        {1040, VK_DOWN, 1038, kFormatDirection, '2'}, // decoding forward direction only
        {1023, VK_UP, 1022, kEnableMsr, '0'},         // MSR reading disabled
    };
    for (const auto& k : cases) {
        apptest::PressKey(GetDlgItem(general, k.from), k.key);
        apptest::Pump();
        EXPECT_EQ(GetDlgItem(general, k.to), GetFocus()) << k.from << " " << k.key;
        EXPECT_EQ(k.value, c.Get(k.setting)) << k.from << " " << k.key;
        EXPECT_TRUE(apptest::Checked(general, k.to)) << k.from << " " << k.key;
        EXPECT_FALSE(apptest::Checked(general, k.from)) << k.from << " " << k.key;
    }
    Click(basic->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ('0', reader.Setting(kBeepVolume));
    EXPECT_EQ('2', reader.Setting(kFormatDirection));
    EXPECT_EQ('0', reader.Setting(kEnableMsr));
}

// Another reader is plugged in while Default All waits for the one it reset to start again: the
// reader that answers the read-back is of another family. Its settings are neither shown on the
// pages of the first reader's family nor sent as the first reader's: the settings dialogs close,
// the connection takes the reader's version and family, and the settings open again on a read of
// that reader, with its family's pages.
TEST_F(SettingsDialogsTest, DefaultAllTakesTheFamilyOfTheReaderThatAnswersItsReadBack) {
    AddHidReader(reader, false);
    Open();
    CAdvancedSettingsDlg* advanced = Advanced();
    ASSERT_NE(nullptr, advanced);
    ASSERT_NE(nullptr, advanced->PageByTag("DataEdit"));
    zentra::ZentraReader secure;
    secure.firmwareText = "ZENTRA SECURE V4.10";
    bool swapped = false;
    Record().duringWait = [&](unsigned) {
        if (swapped || reader.Setting(kTrackSeparator) != 0x00) return;  // not yet reset
        api.Clear();
        AddHidReader(secure, false);
        swapped = true;
    };
    Click(advanced->Handle(), CAdvancedSettingsDlg::IDC_DEFAULT_ALL);
    Record().duringWait = nullptr;
    ASSERT_TRUE(swapped);
    EXPECT_EQ(std::vector<std::string>{"Another reader answers on this connection now. Its settings have not been "
                                       "read: please open the settings again to read them."},
              Record().timed);
    EXPECT_EQ(kFamilySecure, main.Context().port->family);
    EXPECT_EQ(kFamilySecure, main.Context().config.family);
    EXPECT_EQ(0u, main.Context().firmwareText.rfind("ZENTRA SECURE V4.10", 0)) << main.Context().firmwareText;
    apptest::Pump();
    EXPECT_EQ(nullptr, main.Context().advanced) << "the pages of the first reader's family went";

    Record().timed.clear();
    const int answered = secure.commandsAnswered;
    advanced = Advanced();
    ASSERT_NE(nullptr, advanced);
    EXPECT_GT(secure.commandsAnswered, answered) << "read before the dialog opened";
    EXPECT_NE(nullptr, advanced->PageByTag("Security"));
    EXPECT_EQ(nullptr, advanced->PageByTag("DataEdit"));
    Click(advanced->Handle(), CSettingsContainer::IDC_SEND);
    EXPECT_EQ("The configuration settings have been written to Cardglyd device successfully!\n",
              Record().timed.back());
    // The settings packet is the SECURE family's: its security items, and no data editing.
    std::set<uint8_t> ids;
    const Bytes& packet = secure.lastCommand;
    for (size_t i = 2; i + 1 < packet.size() && packet[i] != 0x03; i += 2 + packet[i + 1]) ids.insert(packet[i]);
    EXPECT_EQ(1u, ids.count(kPrePan));
    EXPECT_EQ(0u, ids.count(kDataEditing));
}
