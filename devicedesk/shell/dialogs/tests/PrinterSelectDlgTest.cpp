/*
 * Drives the printer selection dialog through its real window and the real communication library
 * in a sandbox, with fakes for most other services. SetUp writes the port list and the language
 * file and hands the dialog its host data and services; a test that needs other ports, modes or
 * languages changes them before Open, which loads the texts and fills the list. Outcomes are read
 * from the controls, the recorded message boxes, the host data, the library's wire log and
 * SETTING.INI.
 */
#include "dialogs/PrinterSelectDlg.h"

#include "CConnectionManager.h"
#include "CModelInfoManager.h"
#include "CVQCEx.h"
#include "dialogs/AddPortDialog.h"
#include "dialogs/resource.h"
#include "pageframework/ILocalizeManager.h"
#include "services/IAppInfo.h"
#include "services/ICommandLineInfo.h"
#include "services/IConnectionManager.h"
#include "services/IRequestApp.h"
#include "testkit/CommSandbox.h"
#include "testkit/Gui.h"
#include "testkit/WireLogReader.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <memory>
#include <thread>

namespace {

// Some texts here are also search keys: the threads in two tests find modal dialogs by the titles
// "Select Language" and "Unrecoverable error", so changing either breaks those tests. The %s in
// MSG_2 to MSG_4 takes the printer's name.
const char kEnglish[] =
    "[PRT_SELECT_DLG_STR]\r\n"
    "STR_1=Serial\r\n"
    "STR_2=Parallel\r\n"
    "STR_3=USB\r\n"
    "STR_4=Ethernet\r\n"
    "STR_5=Language\r\n"
    "[PRT_SELECT_DLG_MSG]\r\n"
    "MSG_0=Select the printer.\r\n"
    "MSG_1=Delete the port?\r\n"
    "MSG_2=The %s is not connected.\r\n"
    "MSG_3=Cannot communicate with the %s.\r\n"
    "MSG_4=The %s is in use.\r\n"
    "[PRT_SELECT_DLG_LSTCTRL]\r\n"
    "COL_1020=Printer||0||120||0\r\n"
    "COL_1020=Interface||1||70||0\r\n"
    "COL_1020=Address||2||90||0\r\n"
    "COL_1020=Port||3||90||0\r\n"
    "[SELECT_LANG_DLG_STR]\r\n"
    "STR_0=Select Language\r\n"
    "[SELECT_LANG_DLG_CMB]\r\n"
    "CMB_1000=English||0x409\r\n"
    "CMB_1000=Japanese||0x411\r\n"
    "[PRT_STATUS_STR]\r\n"
    "STR_3=Unrecoverable error\r\n";

// Four ports that give three rows: Port2 is dropped because its device is no known model, and
// Port4 is listed as a virtual port although it has no device name. Port1's path supplies the
// KSDPRT1 of the Port column.
const char kPorts[] =
    "[Port1]\r\nKind=USB\r\nName=USB001\r\nPath=pipe://vq/KSDPRT1\r\nDeviceName=VQ-K710-HX\r\n"
    "[Port2]\r\nKind=NET\r\nName=192.168.0.9\r\nDeviceName=Another Printer\r\n"
    "[Port3]\r\nKind=NET\r\nName=192.168.0.10\r\nDeviceName=VQ-K710-LN\r\n"
    "[Port4]\r\nKind=COM\r\nName=COM57\r\nDevice=0\r\n";

// Name and version make up the window title, and the model name ends the name of the window
// property. Folder 0 is where the tests look for SETTING.INI.
class FakeAppInfo : public IAppInfo {
public:
    std::wstring UtilityName() override { return L"VQ-K710 Utility"; }
    std::wstring UtilityVersion() override { return L"1.00"; }
    std::wstring ModelName() override { return L"VQ-K710"; }
    std::wstring AutoSaveTLGFile() override { return L"0"; }
    // The pointer leads into the member string, so it holds only until folder is changed.
    const wchar_t* GetFolder(uint32_t number) override { return number == 0 ? folder.c_str() : L""; }
    bool ReadString(const wchar_t*, const wchar_t*, wchar_t* buffer, uint32_t count) override
    {
        // Reports success with an empty value, so a caller sees a setting that is present but
        // blank.
        if (buffer && count)
            buffer[0] = 0;
        return true;
    }
    std::wstring DriverName() override { return L""; }
    std::wstring folder;
};

// Records the name of each port it is asked to test and returns the preset answer. Open and
// Connect report success without touching the library, so a port found open in the library was not
// opened by this object.
class FakeConnection : public IConnectionManager {
public:
    uint32_t TestConnection(PortRecord* record, bool) override
    {
        // A null record is noted as an empty name, so the call still counts.
        tested.push_back(record ? std::wstring(record->portName) : std::wstring());
        return answer;
    }
    uint32_t Open(PortRecord*, uint32_t) override { return 0; }
    uint32_t Close() override { return 0; }
    uint32_t Connect(uint32_t) override { return 0; }
    uint32_t Disconnect() override { return 0; }
    bool GetPrinterName(std::wstring&, bool) override { return false; }
    IVQComm* GetComm() override { return nullptr; }
    bool IsOpen() override { return false; }
    bool IsConnected() override { return false; }
    uint32_t answer = 0;
    std::vector<std::wstring> tested;
};

class FakeCommandLine : public ICommandLineInfo {
public:
    bool GetParam(int, wchar_t*, unsigned long*) override { return false; }
    int GetMode() override { return mode; }
    // Has to be set before Open, as the mode decides which controls are shown.
    int mode = 0;
};

class FakeLocalize : public ILocalizeManager {
public:
    bool LoadSection(const wchar_t*, CLangResMgr*) override { return false; }
    // Keeps the id so that a test can check that the dialog passed on a new language.
    void SetLangID(uint32_t id) override { langId = id; }
    uint32_t GetLangID() override { return langId; }
    uint32_t langId = 0x409;
};

class FakeRequestApp : public IRequestApp {
public:
    int RequestInterface(int id, void** out) override
    {
        // The cast to the interface comes before the conversion to void*, because the receiver can
        // only cast back to that same type. Other ids also return 0 but leave the output
        // untouched.
        if (out && id == REQ_LOCALIZE_MANAGER)
            *out = static_cast<ILocalizeManager*>(&localize);
        return 0;
    }
    int ReservedRequest(uint32_t, uint32_t) override { return 0; }
    FakeLocalize localize;
};

// Whether a control is shown (the dialog under test itself stays hidden).
bool Shown(HWND control)
{
    return (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::wstring BinFolder()
{
    // Z: is the drive under which Wine shows the Unix root. Copying character by character into
    // the wide string works for plain ASCII paths only.
    std::string path = std::string("Z:") + VQ_BIN_DIR + "/";
    std::wstring wide(path.begin(), path.end());
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

class PrinterSelectDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox.WriteIni(kPorts);
        lang.WriteFile(L"0409.DAT", kEnglish);
        appInfo.folder = program.Path() + L"\\";
        models.SetModelFolder(BinFolder());
        comm.reset(new CVQCEx());
        // An assertion that fails here ends SetUp early, which is why TearDown checks the window
        // and the library before using them.
        ASSERT_NE(nullptr, comm->Module());

        HostDataBlock host;
        // With this filler a field the dialog forgets to clear shows up as a wrong value: a later
        // test expects interfaceType to be 0 after failed attempts. The fields set below are the
        // ones the dialog needs from its caller.
        std::memset(&host, 0x5A, sizeof host);  // the dialog clears what it owns
        host.langId = 0x409;
        std::wcscpy(host.langCode, L"0409");
        std::wcscpy(host.languageFolder, lang.Path().c_str());
        // The block is a local variable, so the tests rely on the dialog keeping a copy of its
        // own.
        dlg.SetHostData(host);
        PrinterSelectServices services;
        services.requestApp = &requestApp;
        services.messageBox = &messageBox;
        services.commandLine = &commandLine;
        services.appInfo = &appInfo;
        services.modelInfo = &models;
        services.connection = &connection;
        services.comm = comm.get();
        dlg.SetServices(services);
    }
    void TearDown() override
    {
        // Covers tests that end without destroying the window themselves, including those stopped
        // by an assertion.
        if (dlg.IsWindow())
            dlg.Destroy();
        // Closes a port that a test left open before the library object is released.
        if (comm && comm->Module())
            comm->Functions().VQC_Close();
        // The runner is not part of the dialog, so one installed by a test would otherwise still
        // be in place for the next.
        SetAddPortDialogRunner(nullptr);
    }

    // A failed assertion inside a helper leaves only the helper; the calling test goes on.
    void Open() { ASSERT_TRUE(dlg.CreateModeless(nullptr)); }
    // The program's own connection manager in place of the recording one.
    void UseRealConnection()
    {
        // The full set is passed again, with only the connection changed.
        PrinterSelectServices services;
        services.requestApp = &requestApp;
        services.messageBox = &messageBox;
        services.commandLine = &commandLine;
        services.appInfo = &appInfo;
        services.modelInfo = &models;
        services.connection = &realConnection;
        services.comm = comm.get();
        dlg.SetServices(services);
    }
    HWND List() { return dlg.Item(IDC_PRINTER_LIST); }
    void SelectRow(int row)
    {
        winkit::ListView(List()).SelectItem(row);
        // Lets pending messages be handled, so the dialog has taken in the new selection before
        // the test goes on.
        testkit::Pump();
    }
    std::wstring SettingLanguage()
    {
        // Stays empty when the file or the key does not exist, so a language that was never stored
        // fails the comparison.
        wchar_t value[32] = L"";
        ::GetPrivateProfileStringW(L"LANGUAGE", L"LANGID", L"", value, 32,
                                   (program.Path() + L"\\SETTING.INI").c_str());
        return value;
    }

    // Members are destroyed in reverse order. The dialog comes last so that it goes first, while
    // the services it points to still exist, and the sandbox outlives the library object.
    vqtest::CommSandbox sandbox;
    testkit::TempFolder lang;
    testkit::TempFolder program;
    std::unique_ptr<CVQCEx> comm;
    CModelInfoManager models;
    FakeAppInfo appInfo;
    FakeConnection connection;
    CConnectionManager realConnection;
    FakeCommandLine commandLine;
    FakeRequestApp requestApp;
    testkit::RecordingMessageBox messageBox;
    CPrinterSelectDlg dlg;
};

TEST_F(PrinterSelectDlgTest, ListsPortsOfKnownModelsThenTheVirtualPorts)
{
    Open();
    EXPECT_EQ(L"VQ-K710 Utility Ver.1.00", testkit::Text(dlg.Handle()));
    EXPECT_EQ((std::vector<std::wstring>{L"Printer", L"Interface", L"Address", L"Port"}),
              testkit::ListViewColumns(List()));
    auto rows = testkit::ListViewRows(List());
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ((std::vector<std::wstring>{L"VQ-K710-HX", L"USB", L"USB001", L"KSDPRT1"}), rows[0]);
    // A network port without a pipe path leaves the Port column empty.
    EXPECT_EQ((std::vector<std::wstring>{L"VQ-K710-LN", L"Ethernet", L"192.168.0.10", L""}), rows[1]);
    // A virtual serial port with nothing behind it.
    EXPECT_EQ((std::vector<std::wstring>{L"VQ Device", L"Serial", L"COM57", L"Virtual port"}), rows[2]);
    // Built from STR_5 and the name the language list gives for 0x409.
    EXPECT_EQ(L"Language: English", testkit::ItemText(dlg.Handle(), IDC_CURRENT_LANGUAGE));
    EXPECT_TRUE(testkit::IsEnabled(dlg.Item(IDOK)));
    EXPECT_TRUE(testkit::IsEnabled(dlg.Item(IDC_DELETE_PORT)));
    EXPECT_TRUE(Shown(dlg.Item(IDC_ADD_PORT)));
    EXPECT_NE(0, ::SendMessageW(dlg.Item(IDC_PRINTER_PICTURE), STM_GETIMAGE, IMAGE_BITMAP, 0));  // the banner
    // The first row is selected without any user action, which is why OK and Delete are already
    // enabled and why other tests click OK straight away.
    EXPECT_EQ(0, winkit::ListView(List()).GetSelectedItem());
    // The window carries the property a second start looks for.
    EXPECT_EQ(reinterpret_cast<HANDLE>(::GetModuleHandleW(nullptr)), ::GetPropW(dlg.Handle(), L"VQ_UTILITY_VQ-K710"));
    EXPECT_TRUE(messageBox.calls.empty());
}

TEST_F(PrinterSelectDlgTest, OkOpensTheChosenPortAndFillsTheHostCopy)
{
    Open();
    // Row 1 is not the row selected on opening, so the results below prove that the user's choice
    // is used.
    SelectRow(1);
    testkit::Click(dlg.Item(IDOK));
    ASSERT_TRUE(dlg.IsEnded());
    EXPECT_EQ(IDOK, dlg.Result());
    EXPECT_EQ((std::vector<std::wstring>{L"192.168.0.10"}), connection.tested);
    EXPECT_EQ(0u, dlg.LastTestResult());
    // The type follows from the port kind: 4 for NET here, 1 for COM and 3 for USB in the tests
    // below.
    EXPECT_EQ(4, dlg.HostData().interfaceType);
    EXPECT_STREQ(L"192.168.0.10", dlg.HostData().port.portName);
    EXPECT_STREQ(L"VQ-K710-LN", dlg.HostData().port.deviceName);
    // OK stores the language even though it was not changed.
    EXPECT_EQ(L"0409", SettingLanguage());
    // The port is open.
    PortRecord current = {};
    // The fake connection opens nothing, so the library can only have this port from the dialog
    // itself.
    ASSERT_EQ(0u, comm->Functions().VQC_GetPort(&current));
    EXPECT_STREQ(L"192.168.0.10", current.portName);
}

TEST_F(PrinterSelectDlgTest, TheSecondOfTwoPrintersIsTheOneOpenedAndStored)
{
    sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nDeviceName=VQ-K710-HX\r\n"
                     "[Port2]\r\nKind=COM\r\nName=COM3\r\nDeviceName=VQ-K710-LN\r\n");
    // The real manager works on the library too, so its port selections also appear in the wire
    // log checked below.
    UseRealConnection();
    Open();
    auto rows = testkit::ListViewRows(List());
    // Only a lower bound, as the test looks at no more than the first two rows.
    ASSERT_LE(2u, rows.size());
    EXPECT_EQ((std::vector<std::wstring>{L"VQ-K710-HX", L"USB", L"USB001", L""}), rows[0]);
    EXPECT_EQ((std::vector<std::wstring>{L"VQ-K710-LN", L"Serial", L"COM3", L""}), rows[1]);
    // USB001 is the library's port when the choice is made.
    PortRecord usb = {};
    std::wcscpy(usb.portKind, L"USB");
    std::wcscpy(usb.portName, L"USB001");
    // Without this step the library might hold no port at all; with it, a dialog that failed to
    // select its port would leave USB001 in the checks below.
    ASSERT_EQ(0u, comm->Functions().VQC_SetPort(&usb));
    SelectRow(1);
    // Drops the USB001 selection just made, so that only the selections caused by the click are
    // compared.
    sandbox.ClearWireLog();
    testkit::Click(dlg.Item(IDOK));
    ASSERT_TRUE(dlg.IsEnded());
    EXPECT_EQ(IDOK, dlg.Result());
    EXPECT_EQ(1, dlg.HostData().interfaceType);
    EXPECT_STREQ(L"COM3", dlg.HostData().port.portName);
    EXPECT_STREQ(L"VQ-K710-LN", dlg.HostData().port.deviceName);
    // Every port the library was given is the chosen one, and it is the one open.
    auto selections = vqtest::Named(sandbox.ReadWireLog(), "VQC_SetPort");
    // With an empty log the loop below would pass without having checked anything.
    ASSERT_FALSE(selections.empty());
    for (const auto& entry : selections)
        EXPECT_EQ("record=COM:COM3", entry.args);
    PortRecord current = {};
    ASSERT_EQ(0u, comm->Functions().VQC_GetPort(&current));
    EXPECT_STREQ(L"COM3", current.portName);
    uint32_t status = 0;
    // A return value of 0 shows that the port is open; the test of an error status expects a
    // nonzero value once it is closed.
    EXPECT_EQ(0u, comm->Functions().VQC_GetStatus(&status));  // open, and online
    EXPECT_EQ(0u, status);
}

TEST_F(PrinterSelectDlgTest, AVirtualPortThatAnswersShowsItsDevicesName)
{
    sandbox.WriteIni("[Port1]\r\nKind=COM\r\nName=COM57\r\nDevice=0\r\n"
                     "[Port2]\r\nKind=COM\r\nName=COM58\r\nDeviceName=Nobody\r\n");
    Open();
    auto rows = testkit::ListViewRows(List());
    ASSERT_EQ(2u, rows.size());
    // COM57 has no device name in the list and appears under the general name, while COM58 keeps
    // its own. A virtual port is listed even if the name is no known model; the same name on a USB
    // port gives no row.
    EXPECT_EQ((std::vector<std::wstring>{L"VQ Device", L"Serial", L"COM57", L"Virtual port"}), rows[0]);
    EXPECT_EQ((std::vector<std::wstring>{L"Nobody", L"Serial", L"COM58", L"Virtual port"}), rows[1]);
}

TEST_F(PrinterSelectDlgTest, AFailedConnectionTestKeepsTheDialogWithItsMessage)
{
    // Three kinds of result lead to three messages: 0x8000000B to MSG_4, -67 to MSG_2 and
    // 0x80000003 to MSG_3. As an unsigned number -67 is 0xFFFFFFBD, so it has to be compared in
    // that type.
    struct Case {
        uint32_t result;
        std::wstring text;
    } cases[] = {
        {0x8000000Bu, L"The VQ-K710-HX is in use."},
        {static_cast<uint32_t>(-67), L"The VQ-K710-HX is not connected."},
        {0x80000003u, L"Cannot communicate with the VQ-K710-HX."},
    };
    // The first row's printer: its model is selected before the test.
    Open();
    // One window serves all three cases, because a failed test leaves it open. The recorded calls
    // are cleared so that each round counts its own message.
    for (const Case& c : cases) {
        messageBox.calls.clear();
        connection.answer = c.result;
        testkit::Click(dlg.Item(IDOK));
        EXPECT_FALSE(dlg.IsEnded());
        ASSERT_EQ(1u, messageBox.calls.size());
        EXPECT_EQ(0x20000, messageBox.calls[0].type);
        EXPECT_EQ(dlg.Handle(), messageBox.calls[0].owner);
        EXPECT_EQ(c.text, messageBox.calls[0].text);
        EXPECT_EQ(c.result, dlg.LastTestResult());
    }
    // None of the failed attempts wrote a choice to the host data.
    EXPECT_EQ(0, dlg.HostData().interfaceType);
}

TEST_F(PrinterSelectDlgTest, InThePrinterDriverModesAFailedTestGoesOn)
{
    // In this mode the buttons for adding and deleting ports and the hint are hidden.
    commandLine.mode = 110;
    connection.answer = 0x80000003u;
    Open();
    EXPECT_FALSE(Shown(dlg.Item(IDC_ADD_PORT)));
    EXPECT_FALSE(Shown(dlg.Item(IDC_DELETE_PORT)));
    EXPECT_FALSE(Shown(dlg.Item(IDC_PRINTER_HINT)));
    testkit::Click(dlg.Item(IDOK));
    // The same result kept the dialog open in the test above. Here it ends the dialog and remains
    // available through LastTestResult.
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(0x80000003u, dlg.LastTestResult());
}

TEST_F(PrinterSelectDlgTest, AnErrorStatusAfterOpeningShowsTheRemedyAndClosesThePort)
{
    // Set before the click so that the status is there when the port has been opened. It belongs
    // to status text STR_3, which becomes the title of the remedy dialog.
    sandbox.SetState("status.auto=0x00002010\n");  // an unrecoverable error
    Open();
    // The remedy runs modally inside the click: end it from outside as a user would.
    std::atomic<bool> seen{false};
    // The click does not return until the remedy dialog has ended, so a second thread has to end
    // it.
    std::thread closer([&] {
        // Tries for at most 400 times 25 ms, or 10 seconds, and stops once the dialog was found.
        for (int i = 0; i < 400 && !seen; ++i) {
            HWND found = ::FindWindowW(L"#32770", L"Unrecoverable error");
            if (found && ::IsWindowVisible(found)) {
                // Marked before the message is posted, so IDOK goes out only once. Posting leaves
                // it to the thread that owns the dialog to handle it.
                seen = true;
                ::PostMessageW(found, WM_COMMAND, IDOK, 0);
            }
            ::Sleep(25);
        }
    });
    testkit::Click(dlg.Item(IDOK));
    // Joined before the checks, so the thread no longer runs when the window is torn down.
    closer.join();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(dlg.IsEnded());
    uint32_t status = 0;
    EXPECT_NE(0u, comm->Functions().VQC_GetStatus(&status));  // closed again
}

TEST_F(PrinterSelectDlgTest, NoRowsLeaveOkAndDeleteDisabled)
{
    // A real port whose device is no known model is left out, and without virtual ports the list
    // is empty.
    sandbox.WriteIni("[Port1]\r\nKind=USB\r\nName=USB001\r\nDeviceName=Nobody\r\n");
    Open();
    EXPECT_EQ(0u, testkit::ListViewRows(List()).size());
    EXPECT_FALSE(testkit::IsEnabled(dlg.Item(IDOK)));
    EXPECT_FALSE(testkit::IsEnabled(dlg.Item(IDC_DELETE_PORT)));
    // A double click outside the rows does nothing.
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = List();
    click.hdr.idFrom = IDC_PRINTER_LIST;
    click.hdr.code = NM_DBLCLK;
    // A list view reports item -1 when the click hits no row.
    click.iItem = -1;
    EXPECT_EQ(-1, ::SendMessageW(dlg.Handle(), WM_NOTIFY, IDC_PRINTER_LIST, reinterpret_cast<LPARAM>(&click)));
    EXPECT_FALSE(dlg.IsEnded());
    // The double click did not even start a connection test.
    EXPECT_TRUE(connection.tested.empty());
}

TEST_F(PrinterSelectDlgTest, DeletePortAsksAndRemovesOnlyOnYes)
{
    Open();
    // No, Escape or the close box (IDCANCEL under Wine) and a box that could not be shown (0)
    // keep the port: nothing reaches the library.
    for (int answer : {IDNO, IDCANCEL, 0}) {
        // Names the answer in the failure text, since three answers run through the same checks.
        SCOPED_TRACE(answer);
        messageBox.calls.clear();
        sandbox.ClearWireLog();
        // Selected again in each round, so that a row is chosen whatever the previous round left
        // behind.
        SelectRow(0);
        messageBox.answers = {answer};
        testkit::Click(dlg.Item(IDC_DELETE_PORT));
        ASSERT_EQ(1u, messageBox.calls.size());
        EXPECT_EQ(0x40000, messageBox.calls[0].type);
        EXPECT_EQ(L"Delete the port?\r\n", messageBox.calls[0].text + L"\r\n");
        EXPECT_EQ(3u, testkit::ListViewRows(List()).size());
        // The list alone would not show a port removed only in the library, so the log is checked
        // as well.
        EXPECT_TRUE(vqtest::Named(sandbox.ReadWireLog(), "VQC_RemovePort").empty());
    }

    sandbox.ClearWireLog();
    SelectRow(0);
    messageBox.answers = {IDYES};
    testkit::Click(dlg.Item(IDC_DELETE_PORT));
    // Exactly one removal for one confirmation.
    EXPECT_EQ(1u, vqtest::Named(sandbox.ReadWireLog(), "VQC_RemovePort").size());
    auto rows = testkit::ListViewRows(List());
    ASSERT_EQ(2u, rows.size());
    // The deleted row was the first, so the network printer moves up to row 0.
    EXPECT_EQ(L"VQ-K710-LN", rows[0][0]);
}

// Runs in place of the add port dialog: fills the record as a user's entries would and answers
// IDOK at once, so no second window is needed. It also checks the caption it is given.
INT_PTR AddNetworkPort(HWND, const wchar_t* caption, IRequestApp*, IMessageBox*, PortRecord* port)
{
    EXPECT_STREQ(L"Add Port", caption);
    std::wcscpy(port->portKind, L"NET");
    std::wcscpy(port->portName, L"10.0.0.5");
    std::wcscpy(port->portPath, L"10.0.0.5");
    std::wcscpy(port->deviceName, L"VQ-K710-HX");
    return IDOK;
}

TEST_F(PrinterSelectDlgTest, AnAddedPortIsListedAndSelected)
{
    // Has to be installed before the button is clicked; TearDown takes it out again.
    SetAddPortDialogRunner(&AddNetworkPort);
    Open();
    testkit::Click(dlg.Item(IDC_ADD_PORT));
    auto rows = testkit::ListViewRows(List());
    ASSERT_EQ(4u, rows.size());
    // The new port goes in at index 2, after the two known printers and before the virtual port,
    // which moves to index 3. The selection follows the new row.
    EXPECT_EQ(L"10.0.0.5", rows[2][2]);
    EXPECT_EQ(2, winkit::ListView(List()).GetSelectedItem());
}

TEST_F(PrinterSelectDlgTest, CancelStoresTheLanguageChosenMeanwhile)
{
    // The new language needs a file of its own, or the fallback would apply. Its texts are the
    // same English ones, so the change shows only in the ids and in the language name.
    lang.WriteFile(L"0411.DAT", kEnglish);
    Open();
    // The language dialog runs modally: choose the second language from outside.
    std::atomic<bool> chosen{false};
    // The click on the language button blocks while that dialog runs, so the choice is made from a
    // second thread.
    std::thread chooser([&] {
        for (int i = 0; i < 400 && !chosen; ++i) {
            HWND found = ::FindWindowW(L"#32770", L"Select Language");
            if (found && ::IsWindowVisible(found)) {
                HWND combo = ::GetDlgItem(found, IDC_LANGUAGE_LIST);
                ::SendMessageW(combo, CB_SETCURSEL, 1, 0);
                // CB_SETCURSEL was sent, not posted, so index 1, Japanese, is already selected
                // when IDOK arrives.
                chosen = true;
                ::PostMessageW(found, WM_COMMAND, IDOK, 0);
            }
            ::Sleep(25);
        }
    });
    testkit::Click(dlg.Item(IDC_SELECT_LANGUAGE));
    chooser.join();
    ASSERT_TRUE(chosen);
    // The choice reaches the localize manager as well as the host data, and the number and the
    // code there change together.
    EXPECT_EQ(0x411u, requestApp.localize.langId);
    EXPECT_EQ(0x411, dlg.HostData().langId);
    EXPECT_STREQ(L"0411", dlg.HostData().langCode);
    EXPECT_EQ(L"Language: Japanese", testkit::ItemText(dlg.Handle(), IDC_CURRENT_LANGUAGE));
    testkit::Click(dlg.Item(IDCANCEL));
    EXPECT_EQ(IDCANCEL, dlg.Result());
    // Cancelling gives up the printer choice but not the language, which had already been taken
    // over.
    EXPECT_EQ(L"0411", SettingLanguage());
}

TEST_F(PrinterSelectDlgTest, AMissingLanguageFallsBackToEnglishOrEndsTheDialog)
{
    // Starts from the data set in SetUp and asks for a language that has no file. This must happen
    // before Open, which loads the texts.
    HostDataBlock host = dlg.HostData();
    host.langId = 0x411;
    std::wcscpy(host.langCode, L"0411");
    dlg.SetHostData(host);
    Open();
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Could not find the required files.\nDisplaying the screen in English.", messageBox.calls[0].text);
    EXPECT_EQ(nullptr, messageBox.calls[0].owner);
    // Id and code are both set back to English, so the host data matches the texts on screen.
    EXPECT_EQ(0x409, dlg.HostData().langId);
    EXPECT_STREQ(L"0409", dlg.HostData().langCode);
    EXPECT_FALSE(dlg.IsEnded());
    dlg.Destroy();

    ::DeleteFileW(lang.File(L"0409.DAT").c_str());
    messageBox.calls.clear();
    // Has only the message box and the program data, because this start ends before the other
    // services are needed. Its host block still asks for 0x411, and now the English file is gone
    // too.
    CPrinterSelectDlg second;
    second.SetHostData(host);
    PrinterSelectServices services;
    services.messageBox = &messageBox;
    services.appInfo = &appInfo;
    second.SetServices(services);
    // Creating the window succeeds even though the dialog has already ended by the time the call
    // returns.
    ASSERT_TRUE(second.CreateModeless(nullptr));
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Could not find the required files.\nClosing application.", messageBox.calls[0].text);
    EXPECT_EQ(0x20000, messageBox.calls[0].type);
    EXPECT_TRUE(second.IsEnded());
    EXPECT_EQ(IDCANCEL, second.Result());
    // Stored by the second dialog, with the language it was asked for; the first one had switched
    // to 0409.
    EXPECT_EQ(L"0411", SettingLanguage());
    second.Destroy();
}

TEST_F(PrinterSelectDlgTest, CommandLinePortOperations)
{
    // These calls work without a window. The search goes by the driver port in the path, not by
    // the port name USB001, and sets the interface type as a side effect.
    PortRecord* found = dlg.FindPortRecord(L"KSDPRT1");
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ(L"USB001", found->portName);
    EXPECT_EQ(3, dlg.HostData().interfaceType);
    // Part of a driver port name is not enough for a match.
    EXPECT_EQ(nullptr, dlg.FindPortRecord(L"KSDPRT"));
    wchar_t queue[260];
    EXPECT_FALSE(dlg.GetSelectedQueueName(queue));  // no printer queues without the driver
    EXPECT_FALSE(dlg.GetSelectedQueueName(nullptr));

    // A null record is refused with its own code, which also becomes the last test result.
    EXPECT_EQ(0x80000001u, dlg.TestPort(nullptr));
    EXPECT_EQ(0x80000001u, dlg.LastTestResult());
    // The 0 is the preset answer of the fake connection.
    EXPECT_EQ(0u, dlg.TestPort(found));
    EXPECT_EQ(0x80000001u, dlg.OpenChosenPort(nullptr));
    EXPECT_EQ(0u, dlg.OpenChosenPort(found));
    EXPECT_EQ(0u, dlg.OpenChosenPort(found));  // already open: opened all the same

    // A record built from the r option.
    PortRecord remote = {};
    remote.cmdLineC = 1;
    remote.cmdLineA = remote.cmdLineB = -1;
    std::wcscpy(remote.portPath, L"XYZ");
    // Copies the record, but its port kind is empty, so the type 3 left by FindPortRecord is kept.
    dlg.StoreChosenPort(&remote);
    EXPECT_STREQ(L"XYZ", dlg.HostData().port.portPath);
    EXPECT_EQ(3, dlg.HostData().interfaceType);  // no kind: the type stays
}

// No services are set, so there is no library. That gives 0x80000000 even for a proper record,
// unlike the 0x80000001 for a null record above, and a search finds nothing.
TEST(PrinterSelectWithoutLibrary, OperationsAnswerNoLibrary)
{
    CPrinterSelectDlg dlg;
    PortRecord record = {};
    EXPECT_EQ(0x80000000u, dlg.TestPort(&record));
    EXPECT_EQ(0x80000000u, dlg.OpenChosenPort(&record));
    EXPECT_EQ(nullptr, dlg.FindPortRecord(L"KSDPRT1"));
}

} // namespace
