// The add-port dialog: the pages the application information lists, the port test with the
// printer's own name, the messages, and Enter in a page.
#include "CConnectionManager.h"
#include "PortsFixture.h"
#include "ports/CAddPortDlg.h"
#include "ports/PortMessages.h"
#include "ports/ports_res.h"
#include "testkit/Gui.h"
#include "testkit/Screenshot.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace porttest {
namespace {

// Holds one dialog wired to the fixture's application and message box but not yet opened. Tests
// fill the ini file and appInfo first and then call Open, because the pages and port lists are
// expected to reflect those values from the moment the dialog opens.
class AddPortDlgTest : public PortsFixture {
protected:
    AddPortDlgTest()
    {
        dialog.SetTitle(L"Add Port...");
        dialog.SetRequestApp(&app);
        dialog.SetMessageBox(&messageBox);
    }
    ~AddPortDlgTest() override
    {
        // Runs before the dialog member and the PortsFixture base are destroyed, so the window
        // goes while the objects it was given still exist. Tests that end the dialog themselves
        // need no extra cleanup.
        if (dialog.Handle())
            dialog.Destroy();
    }
    void Open()
    {
        ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    }
    std::vector<std::wstring> Radios()
    {
        std::vector<std::wstring> shown;
        for (int id = IDC_ADDPORT_RADIO1; id <= IDC_ADDPORT_RADIO5; ++id)
            if (GetWindowLongW(dialog.Item(id), GWL_STYLE) & WS_VISIBLE)
                shown.push_back(testkit::Text(dialog.Item(id)));
        return shown;
    }
    CAddPortDlg dialog;
};

// Pages appear in the order of the list, not of their numbers; repeated and unknown numbers are
// dropped. For "2,2,7,0" the second 2 and the 7 go, which leaves USB and Serial port.
TEST_F(AddPortDlgTest, PagesFollowThePortList)
{
    struct Case {
        const wchar_t* list;
        const wchar_t* defaultPort;
        std::vector<std::wstring> radios;
        // Position among the pages shown, not the port kind: with "2,2,7,0" and default 0, the
        // serial page is the second one, so 1. It is -1 when there is no page.
        int current;
    } cases[] = {
        {L"0,1,2,3,4", L"2", {L"Serial port", L"Parallel", L"USB", L"Network", L"Bluetooth"}, 2},
        {L"2,2,7,0", L"0", {L"USB", L"Serial port"}, 1},
        {L"2,0", L"3", {L"USB", L"Serial port"}, 0},  // the default names no listed kind
        {L"2,0", L"", {L"USB", L"Serial port"}, 0},   // no default at all
        {L"", L"", {}, -1},
        // Items that are empty or not numbers read as 0, the serial page; so does the default.
        {L"2,,x3", L"x", {L"USB", L"Serial port"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list);
        appInfo.values[L"Port/PortList"] = c.list;
        appInfo.values[L"Port/DefaultPort"] = c.defaultPort;
        // A new dialog for each case, since the list and the default have just changed. The
        // fixture's own dialog stays unopened here.
        CAddPortDlg d;
        d.SetRequestApp(&app);
        d.SetMessageBox(&messageBox);
        ASSERT_TRUE(d.CreateModeless(parent.Handle()));
        std::vector<std::wstring> shown;
        // Reads each control's own style bit. IsWindowVisible would also depend on the dialog,
        // which this test never shows.
        for (int id = IDC_ADDPORT_RADIO1; id <= IDC_ADDPORT_RADIO5; ++id)
            if (GetWindowLongW(d.Item(id), GWL_STYLE) & WS_VISIBLE)
                shown.push_back(testkit::Text(d.Item(id)));
        EXPECT_EQ(c.radios, shown);
        EXPECT_EQ(c.current, d.CurrentIndex());
        EXPECT_EQ(c.radios.size(), d.ShownPages().size());
        // Without a page there is no port to test or accept, so both buttons must be off.
        if (c.radios.empty()) {
            EXPECT_FALSE(IsWindowEnabled(d.Item(IDOK)));
            EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_ADDPORT_TEST)));
        }
        d.Destroy();
    }
}

// Communication Test and OK are usable exactly when the page shown lists a port, from the
// moment the dialog opens.
TEST_F(AddPortDlgTest, OpeningTakesTheTitleCaptionsAndEnablesOkWhenAPortIsListed)
{
    // The list is "2" in both cases, so only the USB page exists. With just a COM port in the ini
    // file that page stays empty, and the buttons must be off.
    const struct {
        const char* ports;
        bool enabled;
    } cases[] = {{"USB", true}, {"COM", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ports);
        sandbox.WriteIni(PortList({{c.ports, std::string(c.ports) + "001"}}));
        appInfo.values[L"Port/PortList"] = L"2";
        CAddPortDlg d;
        d.SetTitle(L"Add Port...");
        d.SetRequestApp(&app);
        d.SetMessageBox(&messageBox);
        ASSERT_TRUE(d.CreateModeless(parent.Handle()));
        EXPECT_EQ(L"Add Port...", testkit::Text(d.Handle()));
        EXPECT_EQ(L"Communication Test", testkit::ItemText(d.Handle(), IDC_ADDPORT_TEST));
        // Radio buttons are filled in list order, so the USB page, being the only one, takes the
        // first.
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d.Handle(), IDC_ADDPORT_RADIO1));
        EXPECT_EQ(c.enabled, IsWindowEnabled(d.Item(IDOK)) != FALSE);
        EXPECT_EQ(c.enabled, IsWindowEnabled(d.Item(IDC_ADDPORT_TEST)) != FALSE);
        if (c.enabled) {
            d.Show(SW_SHOW);
            testkit::Pump();
            testkit::TakeScreenshot(L"add_port_opened.png");
        }
        // Selecting the page already shown must leave the buttons in the same state as opening
        // did.
        d.SelectPage(0);
        EXPECT_EQ(c.enabled, IsWindowEnabled(d.Item(IDOK)) != FALSE);
        EXPECT_EQ(c.enabled, IsWindowEnabled(d.Item(IDC_ADDPORT_TEST)) != FALSE);
        d.Destroy();
    }
}

// Lists all five kinds and selects each in turn, because a caption can only be checked properly
// while its page is the one shown.
TEST_F(AddPortDlgTest, EveryCaptionOfTheDialogAndItsPagesShowsWhole)
{
    appInfo.values[L"Port/PortList"] = L"0,1,2,3,4";
    appInfo.values[L"Port_Network/SimpleAP"] = L"1";
    Open();
    for (int page = 0; page < static_cast<int>(dialog.ShownPages().size()); ++page) {
        dialog.SelectPage(page);
        // Comparing with an empty vector, rather than testing for emptiness, makes a failure print
        // the clipped captions.
        EXPECT_EQ(std::vector<std::wstring>(), testkit::ClippedTexts(dialog.Handle())) << "page " << page;
    }
}

TEST_F(AddPortDlgTest, SearchWithoutPortsWarns)
{
    // The ini file holds only a USB port while the dialog shows only page 4, Bluetooth, so the
    // search has nothing to list.
    sandbox.WriteIni(PortList({{"USB", "USB001"}}));
    appInfo.values[L"Port/PortList"] = L"4";
    Open();
    dialog.OnSearch();
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"No port", messageBox.calls[0].text);
    // The same type that PortTestOutcomes expects for its failures; a passed test uses 0x10000.
    EXPECT_EQ(0x20000, messageBox.calls[0].type);
    EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDOK)));
}

// Runs every outcome in one open dialog, so the order of the cases matters: the failures come
// after two passes and must clear the record those left.
TEST_F(AddPortDlgTest, PortTestOutcomes)
{
    sandbox.WriteIni(PortList({{"USB", "USB007"}}));
    appInfo.values[L"Port/PortList"] = L"2";
    struct Case {
        const char* what;
        uint32_t testResult;
        // A known name here is enough, as the first case passes with no printer name. "VQ Device"
        // is not, and then the printer's own name decides.
        const wchar_t* libraryName;  // device name the library reports in the record
        const wchar_t* printerName;  // what the printer says
        bool passes;
        const wchar_t* message;
        // Null when the test fails and no port may be left in the dialog's record.
        const wchar_t* resultName;
    } cases[] = {
        {"known device name", 0, L"VQ-K710-HX", L"", true, L"Passed", L"VQ-K710-HX"},
        {"printer names itself", 0, L"VQ Device", L"VQ-K710-LN", true, L"Passed", L"VQ-K710-LN"},
        {"no answer", 0x80000001u, L"", L"", false, L"No answer", nullptr},
        {"no name", 0, L"VQ Device", L"", false, L"No answer", nullptr},
        {"unknown model", 0, L"VQ Device", L"TM-T88", false, L"Unknown model", nullptr},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the message of the case before, so that the count below is for this case alone.
        messageBox.calls.clear();
        connection.testResult = c.testResult;
        connection.reportedDeviceName = c.libraryName;
        connection.printerName = c.printerName;
        dialog.OnCommunicationTest();
        ASSERT_EQ(1u, messageBox.calls.size());
        EXPECT_EQ(c.message, messageBox.calls[0].text);
        EXPECT_EQ(c.passes ? 0x10000 : 0x20000, messageBox.calls[0].type);
        EXPECT_EQ(dialog.Handle(), messageBox.calls[0].owner);
        if (c.resultName) {
            EXPECT_STREQ(c.resultName, dialog.GetPortRecord().deviceName);
            EXPECT_STREQ(L"USB007", dialog.GetPortRecord().portName);
        } else {
            // After "printer names itself" the record held USB007; an empty port name shows that
            // the failed test removed it.
            EXPECT_EQ(0, dialog.GetPortRecord().portName[0]);
        }
    }
    EXPECT_EQ(L"VQ-K710", model.selected);  // the application's model
    ASSERT_FALSE(connection.tested.empty());
    // The last case fails, yet its port was still the one handed to the connection.
    EXPECT_STREQ(L"USB007", connection.tested.back().portName);
}

TEST_F(AddPortDlgTest, EnterInThePageListEndsWithTheTestedPort)
{
    sandbox.WriteIni(PortList({{"USB", "USB003"}}));
    appInfo.values[L"Port/PortList"] = L"2";
    connection.reportedDeviceName = L"VQ-K710-HX";
    Open();
    // Page takes the port kind, here 2 for USB, whereas SelectPage takes the position, which would
    // be 0.
    CPortSettingsBase* usb = dialog.Page(2);
    ShowWindow(dialog.Handle(), SW_SHOW);
    SetForegroundWindow(dialog.Handle());
    // The key must start in the page's list, not in a control of the dialog itself, to show that
    // Enter is passed on from a page.
    SetFocus(usb->Item(IDC_USB_PORTS));
    // The key is only posted, so it takes effect while PumpUntil runs the message loop.
    testkit::PostKey(usb->Item(IDC_USB_PORTS), VK_RETURN);
    EXPECT_TRUE(testkit::PumpUntil([&] { return dialog.IsEnded(); }, 5000));
    EXPECT_EQ(IDOK, dialog.Result());
    EXPECT_STREQ(L"USB003", dialog.GetPortRecord().portName);
    // Unlike the Communication Test button, which reports "Passed", accepting a port that passes
    // its test shows no message.
    EXPECT_TRUE(messageBox.calls.empty());
}

// Uses a real CConnectionManager with one port already open and chooses another. The result must
// be the port chosen on the page, not the one that was open.
TEST_F(AddPortDlgTest, ThePortChosenOnThePageIsTheResultWithTheProgramsConnectionManager)
{
    sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\n[Port2]\nKind=USB\nName=USB003\n");
    appInfo.values[L"Port/PortList"] = L"2";
    CConnectionManager real;
    real.SetRequestApp(&app);
    // Replaces the fixture's connection service before the dialog opens, so that its requests
    // reach `real`.
    app.services[REQ_CONNECTION_MANAGER] = static_cast<IConnectionManager*>(&real);
    ASSERT_EQ(0u, real.Open(nullptr, 0));  // USB001, the library's first port, is open
    Open();
    CPortSettingsBase* usb = dialog.Page(2);
    HWND ports = usb->Item(IDC_USB_PORTS);
    // Index 1 is USB003 only if both ports are listed. CB_SETCURSEL sends no CBN_SELCHANGE, so the
    // notification a user's choice would cause is sent to the page by hand.
    ASSERT_EQ(2, ::SendMessageW(ports, CB_GETCOUNT, 0, 0));
    ::SendMessageW(ports, CB_SETCURSEL, 1, 0);
    ::SendMessageW(usb->Handle(), WM_COMMAND, MAKEWPARAM(IDC_USB_PORTS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(ports));
    testkit::Click(dialog.Item(IDOK));
    ASSERT_TRUE(dialog.IsEnded());
    EXPECT_EQ(IDOK, dialog.Result());
    EXPECT_STREQ(L"USB", dialog.GetPortRecord().portKind);
    EXPECT_STREQ(L"USB003", dialog.GetPortRecord().portName);
    EXPECT_STREQ(L"VQ-K710-HX", dialog.GetPortRecord().deviceName);
    EXPECT_TRUE(messageBox.calls.empty());
    real.Close();
}

// The control of the dialog or of a page that holds `focus`: a field of an address control
// counts as the address control.
HWND TabStop(HWND focus)
{
    HWND parent = GetParent(focus);
    wchar_t name[32] = {};
    // Focus inside an address control lies on one of its edit fields, whose parent is the control.
    // Other controls have the dialog or a page as parent and are returned unchanged.
    if (parent && GetClassNameW(parent, name, 32) && lstrcmpiW(name, WC_IPADDRESSW) == 0)
        return parent;
    return focus;
}

// The stops that Tab (or Shift+Tab) visits from `start` until it comes back to it.
std::vector<HWND> TabRound(HWND start, bool back)
{
    SetFocus(start);
    std::vector<HWND> stops{start};
    // The limit stops the loop if Tab never returns to `start`; the round expected below has only
    // seven stops.
    for (int i = 0; i < 20; ++i) {
        HWND at = TabStop(testkit::PressKey(VK_TAB, back));
        if (at == start)
            return stops;
        stops.push_back(at);
    }
    ADD_FAILURE() << "Tab does not come back";
    return stops;
}

TEST_F(AddPortDlgTest, TabVisitsThePageBetweenTheRadiosAndTheButtonsBothWays)
{
    // Two pages are listed, so the test also shows that the serial page, which is not selected,
    // adds no stops. The default 3 selects the network page, whose radio button is the first.
    appInfo.values[L"Port/PortList"] = L"3,0";
    appInfo.values[L"Port/DefaultPort"] = L"3";
    Open();
    dialog.Show(SW_SHOW);
    SetForegroundWindow(dialog.Handle());
    CPortSettingsBase* network = dialog.Page(3);
    HWND radio = dialog.Item(IDC_ADDPORT_RADIO1);
    // The radio buttons form one stop: the second one, for the serial page, is missing here on
    // purpose.
    const std::vector<HWND> expected{radio,
                                     network->Item(IDC_NET_ADDRESS),
                                     network->Item(IDC_NET_LIST),
                                     dialog.Item(IDC_ADDPORT_SEARCH),
                                     dialog.Item(IDC_ADDPORT_TEST),  // the page holds an address
                                     dialog.Item(IDOK),
                                     dialog.Item(IDCANCEL)};
    EXPECT_EQ(expected, TabRound(radio, false));
    std::vector<HWND> back = TabRound(radio, true);
    // Backwards the round is radio, Cancel, OK and so on to the address. Reversing all but the
    // start gives the forward order, so one expected list serves both directions.
    std::reverse(back.begin() + 1, back.end());
    EXPECT_EQ(expected, back);
}

// Works with real key presses from the radio button on, so the typed address has to get from the
// control into the result without any other action on the page.
TEST_F(AddPortDlgTest, AnAddressTypedAfterTabbingToItIsTheResultOfEnter)
{
    appInfo.values[L"Port/PortList"] = L"3";
    connection.reportedDeviceName = L"VQ-K710-HX";
    Open();
    dialog.Show(SW_SHOW);
    SetForegroundWindow(dialog.Handle());
    SetFocus(dialog.Item(IDC_ADDPORT_RADIO1));
    HWND address = dialog.Page(3)->Item(IDC_NET_ADDRESS);
    // Presses Tab at most three times; the assertion after the loop reports an address control
    // that was not reached.
    for (int i = 0; i < 3 && TabStop(GetFocus()) != address; ++i)
        testkit::PressKey(VK_TAB);
    ASSERT_EQ(address, TabStop(GetFocus()));
    // Each point moves the address control on to its next field, so the whole text can be typed in
    // one go.
    testkit::TypeText(L"10.0.0.77");
    testkit::PressKey(VK_RETURN);
    ASSERT_TRUE(dialog.IsEnded());
    EXPECT_EQ(IDOK, dialog.Result());
    EXPECT_STREQ(L"10.0.0.77", dialog.GetPortRecord().portName);
    EXPECT_STREQ(L"NET", dialog.GetPortRecord().portKind);
    EXPECT_TRUE(messageBox.calls.empty());
}

}  // namespace
}  // namespace porttest
