// The port settings pages: the library's ports of each kind, the serial parameters, the
// record handed back, and the network page's search replies and address.
#include "PortsFixture.h"
#include "ports/CPortSettingsBluetooth.h"
#include "ports/CPortSettingsCOM.h"
#include "ports/CPortSettingsNetwork.h"
#include "ports/CPortSettingsParallel.h"
#include "ports/CPortSettingsUSB.h"
#include "ports/ports_res.h"
#include "testkit/Gui.h"

#include <cstring>

#include <shlobj.h>

namespace porttest {
namespace {

using PortPagesTest = PortsFixture;

// Hands over the application information, the communication object and the language tables before
// the window is created. A failed ASSERT_TRUE leaves only this helper, so the calling test would
// still go on.
template <class Page>
void Open(Page& page, PortsFixture& f, CVQCEx* comm, IAppInfo* info)
{
    page.SetParam(info);
    page.SetComm(comm);
    page.SetLangTables(&f.tables);
    ASSERT_TRUE(page.CreatePage(f.parent.Handle(), 11, 91));
}

// Compares raw bytes, so fields, unused array tails and padding must all be zero.
bool AllZero(const PortRecord& r)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        if (b[i])
            return false;
    return true;
}

// Forty serial ports plus one of another kind: the page must list the forty without a cut-off,
// leave the USB entry out and start with the first one selected.
TEST_F(PortPagesTest, MoreThanThirtyTwoPortsAreAllListed)
{
    std::vector<std::pair<std::string, std::string>> ports;
    for (int i = 1; i <= 40; ++i)
        ports.push_back({"COM", "COM" + std::to_string(i)});
    ports.push_back({"USB", "USB001"});
    sandbox.WriteIni(PortList(ports));
    CPortSettingsCOM page;
    Open(page, *this, comm.get(), &appInfo);
    ASSERT_TRUE(page.Refresh());
    EXPECT_EQ(40u, page.Records().size());
    std::vector<std::wstring> items = testkit::ComboItems(page.Item(IDC_COM_PORTS));
    ASSERT_EQ(40u, items.size());
    EXPECT_EQ(L"COM1", items[0]);
    EXPECT_EQ(L"COM40", items[39]);
    EXPECT_EQ(0, page.SelectedIndex());
}

// Three pages share one communication object, and each picks its own kind from the same list. The
// USB page shows USB-USB002 in its list, yet the record carries the bare name USB002.
TEST_F(PortPagesTest, ListEntriesTitlesAndRecordsByKind)
{
    sandbox.WriteIni(PortList({{"USB", "USB002"}, {"BT", "BTCOM7"}, {"LPT", "LPT1"}}));
    CPortSettingsUSB usb;
    CPortSettingsBluetooth bt;
    CPortSettingsParallel lpt;
    Open(usb, *this, comm.get(), &appInfo);
    Open(bt, *this, comm.get(), &appInfo);
    Open(lpt, *this, comm.get(), &appInfo);
    ASSERT_TRUE(usb.Refresh());
    ASSERT_TRUE(bt.Refresh());
    ASSERT_TRUE(lpt.Refresh());
    EXPECT_EQ(std::vector<std::wstring>{L"USB-USB002"}, testkit::ComboItems(usb.Item(IDC_USB_PORTS)));
    EXPECT_EQ(std::vector<std::wstring>{L"LPT1"}, testkit::ComboItems(lpt.Item(IDC_LPT_PORTS)));

    PortRecord record;
    usb.GetSelectedPort(&record);
    EXPECT_STREQ(L"USB002", record.portName);
    bt.GetSelectedPort(&record);
    EXPECT_STREQ(L"BT", record.portKind);
    EXPECT_STREQ(L"BTCOM7", record.portName);

    std::wstring title;
    usb.GetTitle(title);
    EXPECT_EQ(L"USB", title);
    bt.GetTitle(title);
    EXPECT_EQ(L"Bluetooth", title);
    // This page never gets a window: the title needs only the language tables, where STR_1 holds
    // the text expected below.
    CPortSettingsCOM com;
    com.SetLangTables(&tables);
    com.GetTitle(title);
    EXPECT_EQ(L"Serial port", title);  // the language file's text wins
}

// Covers two ways to have no ports: a list without the page's kind, and a page without a
// communication object.
TEST_F(PortPagesTest, EmptyPagesHandBackZeroRecords)
{
    sandbox.WriteIni(PortList({{"USB", "USB001"}}));
    CPortSettingsBluetooth bt;
    Open(bt, *this, comm.get(), &appInfo);
    EXPECT_FALSE(bt.Refresh());
    EXPECT_FALSE(bt.HasPorts());
    CPortSettingsUSB unbound;  // no communication object
    Open(unbound, *this, nullptr, &appInfo);
    EXPECT_FALSE(unbound.Refresh());
    PortRecord record;
    // The 0xCC fill proves that GetSelectedPort clears the whole record when there is nothing to
    // select; a call that merely returned would leave the fill behind.
    std::memset(&record, 0xCC, sizeof record);
    unbound.GetSelectedPort(&record);
    EXPECT_TRUE(AllZero(record));
}

// Follows the comma-separated values and their defaults from the application information into the
// combo boxes, and from there into the record. FakeAppInfo looks the values up as section/key.
TEST_F(PortPagesTest, SerialParametersFromTheApplicationInformation)
{
    sandbox.WriteIni(PortList({{"COM", "COM3"}}));
    appInfo.values[L"Port_COM/Baudrate"] = L"9600,19200,38400";
    appInfo.values[L"Port_COM/BaudrateDefault"] = L"38400";
    appInfo.values[L"Port_COM/Parity"] = L"0,1,2";
    appInfo.values[L"Port_COM/ParityDefault"] = L"7";  // matches nothing: the first entry
    appInfo.values[L"Port_COM/DataBit"] = L"7,8";
    appInfo.values[L"Port_COM/DataBitDefault"] = L"8";
    appInfo.values[L"Port_COM/StopBit"] = L"1,2";
    appInfo.values[L"Port_COM/StopBitDefault"] = L"2";
    // FlowControl missing: list and label hidden
    CPortSettingsCOM page;
    Open(page, *this, comm.get(), &appInfo);
    ASSERT_TRUE(page.Refresh());

    // The language file has texts for 9600 and 38400 only. 19200 therefore shows an empty text but
    // keeps its place and its item data, so the number can still be selected.
    EXPECT_EQ((std::vector<std::wstring>{L"9600 bps", L"", L"38400 bps"}), testkit::ComboItems(page.Item(IDC_COM_BAUD)));
    EXPECT_EQ((std::vector<LPARAM>{9600, 19200, 38400}), testkit::ComboItemData(page.Item(IDC_COM_BAUD)));
    // The default is matched by value: 38400 is the third entry, hence index 2.
    EXPECT_EQ(2, testkit::ComboSelection(page.Item(IDC_COM_BAUD)));
    EXPECT_EQ(0, testkit::ComboSelection(page.Item(IDC_COM_PARITY)));
    // Reads the control's own style bit, because IsWindowVisible would also depend on every parent
    // window being visible.
    EXPECT_FALSE(GetWindowLongW(page.Item(IDC_COM_FLOW), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongW(page.Item(IDC_COM_LABEL_FLOW), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongW(page.Item(IDC_COM_STOPBIT), GWL_STYLE) & WS_VISIBLE);

    PortRecord record;
    std::memset(&record, 0, sizeof record);
    page.GetSelectedPort(&record);
    EXPECT_STREQ(L"COM3", record.portName);
    // The slots checked here are 0 for the baud rate, 1 for parity, 2 for data bits and 3 for flow
    // control. Parity is 0 because its default 7 is not in the list and the first entry, 0, was
    // taken.
    EXPECT_EQ(38400, record.serialParam[0]);
    EXPECT_EQ(0, record.serialParam[1]);
    EXPECT_EQ(8, record.serialParam[2]);
    EXPECT_EQ(0, record.serialParam[3]);  // hidden flow control: not stored

    // The record follows the combo box at the time of the call: after choosing entry 0 the same
    // page hands back 9600 without another Refresh.
    testkit::SelectCombo(page.Item(IDC_COM_BAUD), 0);
    page.GetSelectedPort(&record);
    EXPECT_EQ(9600, record.serialParam[0]);
}

// A parent that counts the pages' requests.
class RecordingParent : public winkit::Window {
public:
    // Counts the message and still passes it on, so the base window's handling stays unchanged.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == 0x5C2)
            ++chosen;
        return winkit::Window::WindowProc(msg, wp, lp);
    }
    int chosen = 0;
};

// Uses its own parent instead of the fixture's so that the request can be counted. The page gets
// no application information or language tables, so Enter has to work without them.
TEST_F(PortPagesTest, EnterInAPageAsksTheParentForOk)
{
    RecordingParent owner;
    RECT r{0, 0, 300, 300};
    ASSERT_TRUE(owner.Create(L"PortsTestParent", L"Owner", WS_OVERLAPPEDWINDOW, 0, r, nullptr));
    CPortSettingsUSB page;
    page.SetComm(comm.get());
    ASSERT_TRUE(page.CreatePage(owner.Handle(), 11, 91));
    page.Refresh();
    // The key is only posted, so nothing happens until PumpUntil runs the message loop; it gives
    // up after 3000 ms.
    testkit::PostKey(page.Item(IDC_USB_PORTS), VK_RETURN);
    EXPECT_TRUE(testkit::PumpUntil([&] { return owner.chosen > 0; }, 3000));
    // The page goes first, because destroying the owner would also destroy its child windows while
    // the page object still exists.
    page.Destroy();
    owner.Destroy();
}

// Network page.

std::vector<uint8_t> Reply(uint8_t status, const std::vector<uint8_t>& body)
{
    // Builds a 14-byte header followed by the body. Byte 10 is the status, and bytes 12 and 13 are
    // the body length with the high byte first: a 62-byte body gives 0x00, 0x3E.
    std::vector<uint8_t> d = {'K', 'O', 'R', 'V', 'A', 'p', 0, 0, 0, 0, status, 0,
                              static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
    d.insert(d.end(), body.begin(), body.end());
    return d;
}

// The table varies status and body; the checks after it start from a reply that qualifies and
// spoil one header byte each, so a refusal can only come from that byte.
TEST(NetworkSearchReply, OnlyQualifiedRepliesCount)
{
    std::vector<uint8_t> name = {'Q', 'J', '-', 'W', 'X', 'Y'};
    std::vector<uint8_t> extended(62, 0);
    // The capability is bit 0x04 of byte 75 of the whole reply. Less the 14 header bytes that is
    // body index 61, the last byte of this 62-byte body.
    extended[75 - 14] = 0x04;
    std::vector<uint8_t> noBit(62, 0);
    // 0x03 sets the two bits below the capability bit, so a test for a nonzero byte would wrongly
    // accept this reply.
    noBit[75 - 14] = 0x03;

    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        bool qualifies;
    } cases[] = {
        {"plain reply of a QJ-W interface", Reply(0x00, name), true},
        {"extended reply with the capability", Reply(0xE0, extended), true},
        {"extended reply without it", Reply(0xE0, noBit), false},
        {"other interface name", Reply(0x00, {'Q', 'J', '-', 'M'}), false},
        {"other status", Reply(0x01, name), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.qualifies, CPortSettingsNetwork::IsSearchReply(c.data.data(), static_cast<int>(c.data.size())))
            << c.what;

    std::vector<uint8_t> lengthOff = Reply(0x00, name);
    // The header now announces 7 body bytes while 6 follow; the stated length has to match the
    // received size.
    lengthOff[13] += 1;
    EXPECT_FALSE(CPortSettingsNetwork::IsSearchReply(lengthOff.data(), static_cast<int>(lengthOff.size())));
    std::vector<uint8_t> byte11 = Reply(0x00, name);
    byte11[11] = 1;
    EXPECT_FALSE(CPortSettingsNetwork::IsSearchReply(byte11.data(), static_cast<int>(byte11.size())));
    std::vector<uint8_t> request = Reply(0x00, name);
    // Only the case of this letter differs from a reply, so the signature must be compared
    // case-sensitively.
    request[5] = 'P';
    EXPECT_FALSE(CPortSettingsNetwork::IsSearchReply(request.data(), static_cast<int>(request.size())));
    std::vector<uint8_t> otherCommand = Reply(0x00, name);
    otherCommand[9] = 3;
    EXPECT_FALSE(CPortSettingsNetwork::IsSearchReply(otherCommand.data(), static_cast<int>(otherCommand.size())));
    // With an empty body the reply ends at byte 13 and byte 75 does not exist, so it must be
    // refused. The temporary vector lives until the call has returned.
    EXPECT_FALSE(CPortSettingsNetwork::IsSearchReply(Reply(0xE0, {}).data(), 14));
}

// No port list is written here: this page's port is the address in its edit field, which starts
// with the factory default.
TEST_F(PortPagesTest, NetworkPageFoundAddressesAndRecord)
{
    CPortSettingsNetwork page;
    Open(page, *this, comm.get(), &appInfo);
    EXPECT_EQ(CPortSettingsNetwork::FactoryDefaultAddress(), page.AddressText());
    EXPECT_TRUE(page.HasPorts());

    page.AddFoundAddress(L"10.0.0.7");
    page.AddFoundAddress(L"10.0.0.7");  // the same printer on a second network
    HWND list = page.Item(IDC_NET_LIST);
    EXPECT_EQ(1, SendMessageW(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"10.0.0.7", page.AddressText());  // the only printer replaces the default

    page.AddFoundAddress(L"10.0.0.3");
    EXPECT_EQ(2, SendMessageW(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"10.0.0.7", page.AddressText());  // a second one changes nothing

    PortRecord record;
    page.GetSelectedPort(&record);
    EXPECT_STREQ(L"NET", record.portKind);
    EXPECT_STREQ(L"10.0.0.7", record.portName);
    // The record above was built from the address field; unlike the other pages, this one keeps no
    // list of library records.
    EXPECT_TRUE(page.Records().empty());

    // Once the address is blank there is no port to offer, yet Refresh still succeeds, so its
    // result says nothing about HasPorts.
    SendMessageW(page.Item(IDC_NET_ADDRESS), IPM_CLEARADDRESS, 0, 0);
    EXPECT_FALSE(page.HasPorts());
    EXPECT_TRUE(page.Refresh());
}

// The tool button and the change-address button exclude each other, and button A appears only for
// the value 1. FakeAppInfo returns an empty string for a missing key too, so the first row also
// stands for a missing setting.
TEST_F(PortPagesTest, NetworkPageButtonsFollowSimpleAP)
{
    struct Case {
        const wchar_t* value;
        bool buttonA, change, tool;
    } cases[] = {
        {L"", false, false, true},
        {L"2", false, true, false},
        {L"1", true, true, false},
    };
    for (const Case& c : cases) {
        // Set before Open, and with a new page for each row, so every page is created with the
        // value under test.
        appInfo.values[L"Port_Network/SimpleAP"] = c.value;
        CPortSettingsNetwork page;
        Open(page, *this, comm.get(), &appInfo);
        auto visible = [&](int id) { return (GetWindowLongW(page.Item(id), GWL_STYLE) & WS_VISIBLE) != 0; };
        EXPECT_EQ(c.buttonA, visible(IDC_NET_BUTTON_A)) << c.value;
        EXPECT_EQ(c.change, visible(IDC_NET_CHANGE_ADDRESS)) << c.value;
        EXPECT_EQ(c.tool, visible(IDC_NET_TOOL)) << c.value;
        EXPECT_FALSE(IsWindowEnabled(page.Item(IDC_NET_TOOL)));  // the tool is not installed here
    }
}

}  // namespace
}  // namespace porttest

namespace porttest {
namespace {

// Writes under this prefix's machine-wide folders and registry; each test removes what it made.
TEST_F(PortPagesTest, PortAssignmentToolFromAppPaths)
{
    // Creating a key under HKEY_LOCAL_MACHINE needs write access there; without it the test stops
    // at the assertion below.
    const wchar_t key[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KorCa.exe";
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr));
    const wchar_t value[] = L"%SystemRoot%\\KorCa";
    // Stored unexpanded, so the search has to resolve %SystemRoot% itself. The size counts bytes
    // and includes the terminating null.
    RegSetValueExW(k, L"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(k);
    std::wstring found = CPortSettingsVPD::FindPortAssignmentTool();
    // Removed before the result is checked, so a failed expectation leaves no key behind.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
    wchar_t windows[MAX_PATH];
    GetEnvironmentVariableW(L"SystemRoot", windows, MAX_PATH);
    // With SystemRoot set to C:\Windows the expected result is C:\Windows\KorCa.
    EXPECT_EQ(std::wstring(windows) + L"\\KorCa", found);
}

// Two Bluetooth ports are listed and the first is selected after Refresh; the connector's settings
// file names the second, so only reading that file can move the selection to index 1.
TEST_F(PortPagesTest, BluetoothConnectorsPortBecomesTheSelection)
{
    sandbox.WriteIni(PortList({{"BT", "COM8"}, {"BT", "COM9"}}));
    wchar_t data[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, data)));
    std::wstring folder = std::wstring(data) + L"\\KORVA\\VUVUDudovarur";
    // WritePrivateProfileStringW creates a missing file but no missing folders, so the whole path
    // has to exist first.
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    std::wstring file = folder + L"\\VQBTSetting.ini";
    WritePrivateProfileStringW(L"Setting", L"VirtualComPort", L"COM9", file.c_str());

    CPortSettingsBluetooth page;
    Open(page, *this, comm.get(), &appInfo);
    ASSERT_TRUE(page.Refresh());
    EXPECT_EQ(0, page.SelectedIndex());
    page.SelectVirtualComPort();
    // The file is needed only during SelectVirtualComPort; deleting it before the checks cleans up
    // even when one of them fails.
    DeleteFileW(file.c_str());
    EXPECT_EQ(1, page.SelectedIndex());
    // The page's index and the combo box must move together, since a difference would show one
    // port and hand back another.
    EXPECT_EQ(1, testkit::ComboSelection(page.Item(IDC_BT_PORTS)));
    PortRecord record;
    page.GetSelectedPort(&record);
    EXPECT_STREQ(L"COM9", record.portName);
    EXPECT_STREQ(L"BT", record.portKind);
}

}  // namespace
}  // namespace porttest
