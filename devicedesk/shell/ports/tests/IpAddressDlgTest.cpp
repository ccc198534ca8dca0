// The address dialog and the network page against the simulated network interface on a
// network of their own: the program runs inside the private network namespaces of
// run-in-netns.sh, the interface on the device side answers at 10.213.0.2 (first test network)
// and 10.213.1.2 (second), and the lookups by MAC address and the page's search broadcast there.
// Waits run in virtual time.
#include "NetifProcess.h"
#include "PortsFixture.h"
#include "netcfg/NcfClient.h"
#include "ports/CInputPasswordDlg.h"
#include "ports/CIpAddressDlg.h"
#include "services/NcfApi.h"
#include "ports/ports_res.h"
#include "testkit/Gui.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace porttest {
namespace {

const wchar_t kDeviceAddress[] = L"10.213.0.2";
const char kDeviceAddressA[] = "10.213.0.2";

std::atomic<unsigned> g_slept{0};
void VirtualSleep(unsigned ms) { g_slept += ms; }
uint32_t VirtualClock() { return g_slept; }

const char kEnglishIp[] =
    "[ADD_PORT_DLG_CAP]\r\n"
    "CAP_11033=Administrator Password\r\n"
    "[ADD_PORT_DLG_MSG]\r\n"
    "MSG_4=Cannot read\r\n"
    "MSG_8=Continue?\r\n"
    "MSG_9=Settings change.\r\n"
    "MSG_10=Changed\r\n"
    "MSG_11=Failed\r\n";

// Requests of one kind (letter and command as logged) that the interface received.
size_t CountReceived(const ncftest::NetifProcess& device, const std::string& letterAndCommand)
{
    size_t n = 0;
    for (const std::string& h : device.Received())
        if (h.compare(10, 10, letterAndCommand) == 0)
            ++n;
    return n;
}

std::vector<std::wstring> ListBoxItems(HWND list)
{
    std::vector<std::wstring> items;
    const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t text[64] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0) < 64)
            SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

class IpAddressDlgTest : public PortsFixture {
public:
    IpAddressDlgTest()
    {
        // The interface's files go to the current folder, a Unix folder that run-in-netns.sh
        // makes afresh and that the device side sees too.
        lang.WriteFile(L"0409.DAT", kEnglishIp);
        g_slept = 0;
        ncf::SetSleepHook(&VirtualSleep);
        ncf::SetClockHook(&VirtualClock);
        // Inside the test's own networks the page searches by broadcast, as in use.
        CPortSettingsNetwork::SetSearchDestination(INADDR_BROADCAST);
        dialog.SetRequestApp(&app);
        dialog.SetMessageBox(&messageBox);
        dialog.SetDeviceAddress(kDeviceAddress);
        dialog.SetTitle(L"Change IP Address");
    }
    ~IpAddressDlgTest() override
    {
        if (dialog.Handle())
            dialog.Destroy();
        ncf::SetSleepHook(nullptr);
        ncf::SetClockHook(nullptr);
        NCFSetMaxTimeout(0);
        NCFSetMaxRetry(0);
    }
    void SetUp() override
    {
        if (!std::getenv("NETCFG_NETNS_NETWORKS"))
            GTEST_SKIP() << "runs only inside the test networks of run-in-netns.sh";
    }
    std::unique_ptr<ncftest::NetifProcess> Device(std::vector<std::string> settings)
    {
        settings.insert(settings.begin(), {"addr=0.0.0.0", "ip=10.213.0.2", "mask=255.255.255.0",
                                           "gateway=10.213.0.254", "mode=fixed", "serial=SER-77",
                                           "location=Shop", "admin=Bob"});
        std::unique_ptr<ncftest::NetifProcess> p(
            new ncftest::NetifProcess(settings, ncftest::NetifProcess::kDeviceNetwork));
        EXPECT_TRUE(p->Ready());
        if (std::find(settings.begin(), settings.end(), "silent=1") != settings.end())
            return p;
        // One answered request with the client's usual time-out: the interface is up.
        char location[256];
        NCFStartup();
        for (int i = 0; i < 5 && NCFGetLocation(inet_addr(kDeviceAddressA), location) != NCF_OK; ++i)
            ;
        NCFCleanup();
        return p;
    }
    void SetAddress(int id, const char* dotted)
    {
        unsigned a = 0, b = 0, c = 0, d = 0;
        ASSERT_EQ(4, std::sscanf(dotted, "%u.%u.%u.%u", &a, &b, &c, &d));
        SendMessageW(dialog.Item(id), IPM_SETADDRESS, 0, MAKEIPADDRESS(a, b, c, d));
    }
    CIpAddressDlg dialog;
};

TEST_F(IpAddressDlgTest, OpeningReadsTheSettingsAndUnchangedSettingsEndAtOnce)
{
    auto device = Device({"hw=0x1000", "password=SER-77"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    ASSERT_FALSE(dialog.IsEnded());
    EXPECT_FALSE(dialog.ByMac());
    EXPECT_STREQ("10.213.0.2", dialog.Record().address);
    EXPECT_STREQ("255.255.255.0", dialog.Record().mask);
    EXPECT_STREQ("10.213.0.254", dialog.Record().gateway);
    EXPECT_STREQ("SER-77", dialog.Record().serial);
    EXPECT_EQ(L"Shop", testkit::ItemText(dialog.Handle(), IDC_IP_LOCATION));
    EXPECT_EQ(L"Bob", testkit::ItemText(dialog.Handle(), IDC_IP_ADMIN));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog.Handle(), IDC_IP_DHCP));
    EXPECT_EQ(6, NCFGetMaxTimeout());
    EXPECT_EQ(2, NCFGetMaxRetry());

    EXPECT_EQ(IPC_OK, dialog.RunChange());
    EXPECT_EQ(0u, g_slept.load());
    testkit::Pump();
    EXPECT_EQ(1000, SendDlgItemMessageW(dialog.Handle(), IDC_IP_PROGRESS, PBM_GETPOS, 0, 0));
    EXPECT_EQ("Shop", device->State("location"));
}

TEST_F(IpAddressDlgTest, OlderHardwareChangesTextsOneAfterAnotherWithTheSerialNumber)
{
    auto device = Device({"hw=0x1000", "password=SER-77"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Back office");
    testkit::SetText(dialog.Item(IDC_IP_ADMIN), L"Alice");
    EXPECT_EQ(IPC_OK, dialog.RunChange());
    EXPECT_EQ("Back office", device->State("location"));
    EXPECT_EQ("Alice", device->State("admin"));
    EXPECT_TRUE(messageBox.calls.empty());  // no password dialog, no message yet
}

TEST_F(IpAddressDlgTest, ConfirmedOkRunsTheWorkerAndReportsTheResult)
{
    auto device = Device({"hw=0x1000", "password=SER-77"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Front desk");

    // No, Escape or the close box (IDCANCEL) and a box that could not be shown (0) change nothing.
    for (int answer : {IDNO, IDCANCEL, 0}) {
        SCOPED_TRACE(answer);
        messageBox.calls.clear();
        messageBox.answers = {answer};
        testkit::Click(dialog.Item(IDOK));
        ASSERT_EQ(1u, messageBox.calls.size());
        EXPECT_EQ(L"Settings change.\nContinue?", messageBox.calls[0].text);
        EXPECT_EQ(0x40000, messageBox.calls[0].type);
        EXPECT_FALSE(dialog.IsEnded());
        EXPECT_TRUE(IsWindowEnabled(dialog.Item(IDC_IP_LOCATION)));
        EXPECT_TRUE(IsWindowEnabled(dialog.Item(IDOK)));
    }
    EXPECT_EQ("Shop", device->State("location"));

    messageBox.calls.clear();
    messageBox.answers = {IDYES};
    testkit::Click(dialog.Item(IDOK));
    EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDC_IP_LOCATION)));
    EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDCANCEL)));
    ASSERT_TRUE(testkit::PumpUntil([&] { return dialog.IsEnded(); }, 20000));
    EXPECT_EQ(IDOK, dialog.Result());
    ASSERT_EQ(2u, messageBox.calls.size());
    EXPECT_EQ(L"Changed", messageBox.calls[1].text);
    EXPECT_EQ(0x10000, messageBox.calls[1].type);
    EXPECT_EQ("Front desk", device->State("location"));
}

TEST_F(IpAddressDlgTest, DhcpTurnsTheAddressControlsOff)
{
    auto device = Device({});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::Click(dialog.Item(IDC_IP_DHCP));
    for (int id : {IDC_IP_ADDRESS, IDC_IP_MASK, IDC_IP_GATEWAY, IDC_IP_LABEL_ADDRESS, IDC_IP_LABEL_MASK,
                   IDC_IP_LABEL_GATEWAY})
        EXPECT_FALSE(IsWindowEnabled(dialog.Item(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(dialog.Item(IDC_IP_LOCATION)));
    testkit::Click(dialog.Item(IDC_IP_DHCP));
    EXPECT_TRUE(IsWindowEnabled(dialog.Item(IDC_IP_MASK)));
}

TEST_F(IpAddressDlgTest, NewerHardwareChangesBothTextsAtOnce)
{
    auto device = Device({"hw=0x2105", "password=SER-77"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::SetText(dialog.Item(IDC_IP_ADMIN), L"Carol");
    EXPECT_EQ(IPC_OK, dialog.RunChange());
    EXPECT_EQ("Carol", device->State("admin"));
    EXPECT_EQ("Shop", device->State("location"));
    EXPECT_GE(g_slept.load(), 30000u);  // the combined change's wait
}

TEST_F(IpAddressDlgTest, UnreadablePrinterWarnsAndCancels)
{
    auto device = Device({"silent=1"});
    ASSERT_FALSE(dialog.CreateModeless(parent.Handle()) && !dialog.IsEnded());
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(IDCANCEL, dialog.Result());
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Cannot read", messageBox.calls[0].text);
    EXPECT_EQ(0x20000, messageBox.calls[0].type);
    EXPECT_EQ(6, NCFGetMaxTimeout());
    EXPECT_EQ(2, NCFGetMaxRetry());
}

// Answers the password dialogs that a change run on this thread shows, one answer each, and
// cancels once the answers are used up. A timer of the thread's own fires inside the dialog's
// message loop, so the test talks to the dialog on its own thread, as the user's input would.
class PasswordAnswerer {
public:
    explicit PasswordAnswerer(std::vector<std::wstring> answers) : answers_(std::move(answers))
    {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, kPollMs, &PasswordAnswerer::OnTimer);
    }
    ~PasswordAnswerer()
    {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    // The password field's text as each dialog showed.
    std::vector<std::wstring> shown;

private:
    static const UINT kPollMs = 20;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (current_)
            current_->Answer();
    }
    void Answer()
    {
        HWND ask = FindWindowW(L"#32770", L"Administrator Password");
        if (!ask || !IsWindowVisible(ask) || ask == answered_)
            return;  // none yet, or the one answered has not gone yet
        answered_ = ask;
        shown.push_back(testkit::ItemText(ask, IDC_PW_EDIT));
        if (next_ >= answers_.size()) {
            testkit::Click(GetDlgItem(ask, IDCANCEL));
            return;
        }
        testkit::SetText(GetDlgItem(ask, IDC_PW_EDIT), answers_[next_++]);
        testkit::Click(GetDlgItem(ask, IDOK));
    }
    static PasswordAnswerer* current_;
    std::vector<std::wstring> answers_;
    size_t next_ = 0;
    HWND answered_ = nullptr;
    UINT_PTR timer_ = 0;
};
PasswordAnswerer* PasswordAnswerer::current_ = nullptr;

TEST_F(IpAddressDlgTest, RefusedPasswordAsksUntilTheRightOneIsGiven)
{
    auto device = Device({"hw=0x1000", "password=open-sesame"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Lab");
    // The first is longer than the device takes.
    PasswordAnswerer answers({L"seventeen-chars-x", L"open-sesame"});
    EXPECT_EQ(IPC_OK, dialog.RunChange());
    // The second dialog shows the last text entered.
    ASSERT_EQ(2u, answers.shown.size());
    EXPECT_EQ(L"seventeen-chars-x", answers.shown[1]);
    EXPECT_EQ("Lab", device->State("location"));
}

TEST_F(IpAddressDlgTest, CancelledPasswordDialogEndsTheChange)
{
    auto device = Device({"hw=0x1000", "password=open-sesame"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Lab");
    PasswordAnswerer answers({});
    EXPECT_EQ(IPC_CANCELLED, dialog.RunChange());
    EXPECT_EQ(1u, answers.shown.size());
    EXPECT_EQ("Shop", device->State("location"));
}

// A change of the address settings that the printer refuses ends where it was refused: the
// progress bar shows no stage after the change, by address or by MAC address.
TEST_F(IpAddressDlgTest, RefusedAddressChangeShowsNoLaterProgress)
{
    const struct {
        const char* what;
        std::vector<std::string> device;
        bool byMac;
        int progress;
    } cases[] = {
        {"by address", {"hw=0x1000", "password=open-sesame"}, false, 120},
        {"by MAC address", {"mac=0026AB0000C1", "hw=0x1000", "password=open-sesame", "mute=QSC:0"}, true, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = Device(c.device);
        CIpAddressDlg d;
        d.SetRequestApp(&app);
        d.SetMessageBox(&messageBox);
        d.SetDeviceAddress(kDeviceAddress);
        ASSERT_TRUE(d.CreateModeless(parent.Handle()));
        ASSERT_EQ(c.byMac, d.ByMac());
        SendMessageW(d.Item(IDC_IP_MASK), IPM_SETADDRESS, 0, MAKEIPADDRESS(255, 255, 255, 128));
        PasswordAnswerer answers({});  // the password is not known: cancelled
        EXPECT_EQ(IPC_CANCELLED, d.RunChange());
        testkit::Pump();
        EXPECT_EQ(c.progress, SendDlgItemMessageW(d.Handle(), IDC_IP_PROGRESS, PBM_GETPOS, 0, 0));
        EXPECT_EQ("255.255.255.0", device->State("mask"));
        d.Destroy();
    }
}

TEST_F(IpAddressDlgTest, AddressMaskAndGatewayChangeIsVerifiedAtTheNewAddress)
{
    auto device = Device({"hw=0x1000", "password=SER-77"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    SetAddress(IDC_IP_ADDRESS, "10.213.1.2");  // where the interface answers on the second network
    SetAddress(IDC_IP_MASK, "255.255.255.128");
    SetAddress(IDC_IP_GATEWAY, "10.213.1.126");
    EXPECT_EQ(IPC_OK, dialog.RunChange());
    EXPECT_EQ("10.213.1.2", device->State("ip"));
    EXPECT_EQ("255.255.255.128", device->State("mask"));
    EXPECT_EQ("10.213.1.126", device->State("gateway"));
    EXPECT_EQ("32768", device->State("mode"));
    EXPECT_GE(g_slept.load(), 20000u + 5000u);  // the wait after the change and the closing one
    testkit::Pump();
    EXPECT_EQ(1000, SendDlgItemMessageW(dialog.Handle(), IDC_IP_PROGRESS, PBM_GETPOS, 0, 0));
}

TEST_F(IpAddressDlgTest, SwitchToDhcpFindsThePrinterByMacAddress)
{
    auto device = Device({"hw=0x1000", "password=SER-77"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::Click(dialog.Item(IDC_IP_DHCP));
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Dock");
    const size_t lookupsBefore = CountReceived(*device, "5000000010");
    EXPECT_EQ(IPC_OK, dialog.RunChange());
    EXPECT_EQ("4", device->State("mode"));
    EXPECT_EQ("Dock", device->State("location"));
    EXPECT_GT(CountReceived(*device, "5000000010"), lookupsBefore);  // looked up by MAC address
}

TEST_F(IpAddressDlgTest, SearchAfterDhcpIsBoundedByTime)
{
    // The printer takes the switch but is never found by MAC address: the search ends after
    // its 120 seconds (here every lookup uses up a whole default time-out of 12 seconds), and
    // the change goes on at the old address.
    auto device = Device({"hw=0x1000", "password=SER-77", "mute=PI:0"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    ncf::SetClockHook([]() -> uint32_t {
        static uint32_t lookups = 0;
        return g_slept + 12000 * ++lookups;
    });
    NCFSetMaxTimeout(1);  // the real wait of a lookup that gets no answer
    NCFSetMaxRetry(1);
    testkit::Click(dialog.Item(IDC_IP_DHCP));
    EXPECT_EQ(IPC_OK, dialog.RunChange());
    EXPECT_EQ("4", device->State("mode"));
    const size_t lookups = CountReceived(*device, "5000000000") / 2;  // each on both networks
    EXPECT_GE(lookups, 1u);
    EXPECT_LE(lookups, 10u);
}

TEST_F(IpAddressDlgTest, PrinterThatAnswersOnlyByMacIsReadAndChangedByMac)
{
    // Direct queries of its device information get no answer; by MAC address it answers.
    auto device = Device({"mac=0026AB0000C1", "hw=0x1000", "password=", "mute=QSC:0"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    ASSERT_FALSE(dialog.IsEnded());
    EXPECT_TRUE(dialog.ByMac());
    EXPECT_EQ("0026AB0000C1", dialog.Mac());
    EXPECT_STREQ("10.213.0.2", dialog.Record().address);
    EXPECT_STREQ("SER-77", dialog.Record().serial);
    EXPECT_EQ(L"", testkit::ItemText(dialog.Handle(), IDC_IP_LOCATION));
    EXPECT_EQ(L"", testkit::ItemText(dialog.Handle(), IDC_IP_ADMIN));

    // A fixed address: after the change the printer is reached at the address given, without
    // a further lookup by MAC address.
    SetAddress(IDC_IP_ADDRESS, "10.213.1.2");
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Lab");
    const size_t lookupsBefore = CountReceived(*device, "5000000010");
    EXPECT_EQ(IPC_OK, dialog.RunChange());
    EXPECT_EQ("10.213.1.2", device->State("ip"));
    EXPECT_EQ("Lab", device->State("location"));
    // Only the settings read before the change, on both networks.
    EXPECT_EQ(lookupsBefore + 2, CountReceived(*device, "5000000010"));
}

TEST_F(IpAddressDlgTest, AChangeByMacKeepsThePrintersTextsThatTheDialogNeverHad)
{
    // Read by MAC address, the location and administrator fields start empty: the printer's
    // texts were never read. A field left empty stays the printer's; the text typed into the
    // other is written, on older hardware one after another, on newer in one change.
    const struct {
        int typed;
        const char* location;
        const char* admin;
    } cases[] = {{IDC_IP_ADMIN, "Shop", "Dora"}, {IDC_IP_LOCATION, "Dora", "Bob"}};
    for (const char* hardware : {"hw=0x1000", "hw=0x2105"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(hardware) + (c.typed == IDC_IP_ADMIN ? " admin typed" : " location typed"));
            auto device = Device({"mac=0026AB0000C1", hardware, "password=", "mute=QSC:0"});
            CIpAddressDlg byMac;
            byMac.SetRequestApp(&app);
            byMac.SetMessageBox(&messageBox);
            byMac.SetDeviceAddress(kDeviceAddress);
            byMac.SetTitle(L"Change IP Address");
            ASSERT_TRUE(byMac.CreateModeless(parent.Handle()));
            ASSERT_TRUE(byMac.ByMac());
            EXPECT_EQ(L"", testkit::ItemText(byMac.Handle(), IDC_IP_LOCATION));
            EXPECT_EQ(L"", testkit::ItemText(byMac.Handle(), IDC_IP_ADMIN));
            testkit::SetText(byMac.Item(c.typed), L"Dora");
            EXPECT_EQ(IPC_OK, byMac.RunChange());
            EXPECT_EQ(c.location, device->State("location"));
            EXPECT_EQ(c.admin, device->State("admin"));
            byMac.Destroy();
        }
    }
}

TEST(IpAddressDlgText, PasswordDialogWipesThePasswordItHolds)
{
    alignas(CInputPasswordDlg) unsigned char storage[sizeof(CInputPasswordDlg)];
    auto* ask = new (storage) CInputPasswordDlg;
    ask->SetPassword(L"pw42");
    ask->~CInputPasswordDlg();
    const wchar_t secret[] = L"pw42";
    for (size_t i = 0; i + sizeof secret - sizeof(wchar_t) <= sizeof storage; ++i)
        ASSERT_NE(0, std::memcmp(storage + i, secret, sizeof secret - sizeof(wchar_t))) << i;
}

TEST(IpAddressDlgText, TextsAreCutBetweenCharacters)
{
    // In a double-byte code page (932), 127 two-byte characters after one single-byte one.
    std::wstring text = L"a" + std::wstring(127, L'\x65E5');
    char out[CIpAddressDlg::kTextMax + 1];
    EXPECT_EQ(253u, CIpAddressDlg::ToAnsi(text.c_str(), CIpAddressDlg::kTextMax, out, 932));
    EXPECT_EQ(253u, std::strlen(out));
    EXPECT_EQ(3u, CIpAddressDlg::ToAnsi(L"abc", CIpAddressDlg::kTextMax, out, 932));
    EXPECT_STREQ("abc", out);
}

TEST(IpAddressDlgHex, ParseHexByte)
{
    EXPECT_EQ(0x00, CIpAddressDlg::ParseHexByte("00"));
    EXPECT_EQ(0xAB, CIpAddressDlg::ParseHexByte("AB"));
    EXPECT_EQ(0x2F, CIpAddressDlg::ParseHexByte("2f"));
}

}  // namespace
}  // namespace porttest

namespace porttest {
namespace {

TEST_F(IpAddressDlgTest, NetworkPageSearchListsThePrinterThatAnswers)
{
    auto device = Device({});
    CPortSettingsNetwork page;
    page.SetParam(&appInfo);
    page.SetLangTables(&tables);
    ASSERT_TRUE(page.CreatePage(parent.Handle(), 11, 91));
    ASSERT_EQ(2, page.SearchSocketCount());  // one per test network
    HWND list = page.Item(IDC_NET_LIST);
    // The printer answers on both networks: one entry each, and the first one found fills the
    // address control.
    EXPECT_TRUE(testkit::PumpUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }, 5000));
    EXPECT_EQ((std::vector<std::wstring>{L"10.213.0.2", L"10.213.1.2"}), ListBoxItems(list));
    const std::wstring chosen = page.AddressText();
    EXPECT_TRUE(chosen == L"10.213.0.2" || chosen == L"10.213.1.2") << chosen;
    PortRecord record;
    page.GetSelectedPort(&record);
    EXPECT_EQ(chosen, record.portName);
}

TEST_F(IpAddressDlgTest, BlankAddressOnThePageReachesNoPrinter)
{
    auto device = Device({});
    appInfo.values[L"Port_Network/SimpleAP"] = L"2";  // the change button shown
    CPortSettingsNetwork page;
    page.SetParam(&appInfo);
    page.SetLangTables(&tables);
    page.SetRequestApp(&app);
    page.SetMessageBox(&messageBox);
    ASSERT_TRUE(page.CreatePage(parent.Handle(), 11, 91));
    HWND list = page.Item(IDC_NET_LIST);
    testkit::PumpUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }, 5000);
    SendMessageW(page.Item(IDC_NET_ADDRESS), IPM_CLEARADDRESS, 0, 0);
    ASSERT_TRUE(page.AddressText().empty());

    // An address dialog that opened anyway (on whichever printer answered) is closed again.
    std::atomic<bool> opened{false}, done{false};
    std::thread watch([&] {
        while (!done) {
            HWND d = FindWindowW(L"#32770", L"Change IP Address");
            if (d && IsWindowVisible(d)) {
                opened = true;
                PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(50);
        }
    });
    SendMessageW(page.Handle(), WM_COMMAND, MAKEWPARAM(IDC_NET_CHANGE_ADDRESS, BN_CLICKED),
                 reinterpret_cast<LPARAM>(page.Item(IDC_NET_CHANGE_ADDRESS)));
    done = true;
    watch.join();
    EXPECT_FALSE(opened.load());
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Cannot read", messageBox.calls[0].text);
    EXPECT_EQ(0u, CountReceived(*device, "5000000010"));  // no printer's settings were read
}

}  // namespace
}  // namespace porttest
