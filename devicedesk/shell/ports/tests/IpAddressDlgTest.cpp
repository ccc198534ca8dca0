// The address dialog against the simulated network interface on 127.0.0.1, in virtual time.
#include "NetifProcess.h"
#include "PortsFixture.h"
#include "netcfg/NcfClient.h"
#include "ports/CIpAddressDlg.h"
#include "services/NcfApi.h"
#include "ports/ports_res.h"
#include "testkit/Gui.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace porttest {
namespace {

std::atomic<unsigned> g_slept{0};
void VirtualSleep(unsigned ms) { g_slept += ms; }
// No lookup by broadcast from this machine's own network.
int NoMacFound(const char*, std::string&) { return 0; }

const char kEnglishIp[] =
    "[ADD_PORT_DLG_CAP]\r\n"
    "CAP_11033=Administrator Password\r\n"
    "[ADD_PORT_DLG_MSG]\r\n"
    "MSG_4=Cannot read\r\n"
    "MSG_8=Continue?\r\n"
    "MSG_9=Settings change.\r\n"
    "MSG_10=Changed\r\n"
    "MSG_11=Failed\r\n";

class IpAddressDlgTest : public PortsFixture {
public:
    IpAddressDlgTest()
    {
        // The interface's files go to a folder of this test's own (their names repeat
        // between runs).
        GetCurrentDirectoryW(MAX_PATH, savedFolder);
        SetCurrentDirectoryW(work.Path().c_str());
        lang.WriteFile(L"0409.DAT", kEnglishIp);
        g_slept = 0;
        ncf::SetSleepHook(&VirtualSleep);
        CIpAddressDlg::SetMacFinder(&NoMacFound);
        dialog.SetRequestApp(&app);
        dialog.SetMessageBox(&messageBox);
        dialog.SetDeviceAddress(L"127.0.0.1");
        dialog.SetTitle(L"Change IP Address");
    }
    ~IpAddressDlgTest() override
    {
        if (dialog.Handle())
            dialog.Destroy();
        ncf::SetSleepHook(nullptr);
        CIpAddressDlg::SetMacFinder(nullptr);
        SetCurrentDirectoryW(savedFolder);
    }
    std::unique_ptr<ncftest::NetifProcess> Device(std::vector<std::string> settings)
    {
        settings.insert(settings.begin(), {"addr=127.0.0.1", "ip=127.0.0.1", "mask=255.0.0.0",
                                           "gateway=127.0.0.254", "mode=fixed", "serial=SER-77",
                                           "location=Shop", "admin=Bob"});
        std::unique_ptr<ncftest::NetifProcess> p(new ncftest::NetifProcess(settings));
        EXPECT_TRUE(p->Ready());
        if (std::find(settings.begin(), settings.end(), "silent=1") != settings.end())
            return p;
        // One answered request with the client's usual time-out: the interface is up.
        char location[256];
        NCFStartup();
        for (int i = 0; i < 5 && NCFGetLocation(inet_addr("127.0.0.1"), location) != NCF_OK; ++i)
            ;
        NCFCleanup();
        return p;
    }
    testkit::TempFolder work;
    wchar_t savedFolder[MAX_PATH] = {};
    CIpAddressDlg dialog;
};

TEST_F(IpAddressDlgTest, OpeningReadsTheSettingsAndUnchangedSettingsEndAtOnce)
{
    auto device = Device({"hw=0x1000", "password=SER-77"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    ASSERT_FALSE(dialog.IsEnded());
    EXPECT_FALSE(dialog.ByMac());
    EXPECT_STREQ("127.0.0.1", dialog.Record().address);
    EXPECT_STREQ("255.0.0.0", dialog.Record().mask);
    EXPECT_STREQ("127.0.0.254", dialog.Record().gateway);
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

    messageBox.answers = {IDNO};
    testkit::Click(dialog.Item(IDOK));
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Settings change.\nContinue?", messageBox.calls[0].text);
    EXPECT_EQ(0x40000, messageBox.calls[0].type);
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_TRUE(IsWindowEnabled(dialog.Item(IDC_IP_LOCATION)));

    messageBox.answers = {IDYES};
    testkit::Click(dialog.Item(IDOK));
    EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDC_IP_LOCATION)));
    EXPECT_FALSE(IsWindowEnabled(dialog.Item(IDCANCEL)));
    ASSERT_TRUE(testkit::PumpUntil([&] { return dialog.IsEnded(); }, 20000));
    EXPECT_EQ(IDOK, dialog.Result());
    ASSERT_EQ(3u, messageBox.calls.size());
    EXPECT_EQ(L"Changed", messageBox.calls[2].text);
    EXPECT_EQ(0x10000, messageBox.calls[2].type);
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

// The password dialog of the worker, answered from the test thread.
HWND FindPasswordDialog()
{
    HWND found = nullptr;
    testkit::PumpUntil([&] {
        found = FindWindowW(L"#32770", L"Administrator Password");
        return found && IsWindowVisible(found);
    }, 10000);
    return found;
}

TEST_F(IpAddressDlgTest, RefusedPasswordAsksUntilTheRightOneIsGiven)
{
    auto device = Device({"hw=0x1000", "password=open-sesame"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Lab");
    std::atomic<int> result{12345};
    std::thread worker([&] { result = dialog.RunChange(); });

    HWND ask = FindPasswordDialog();
    ASSERT_NE(nullptr, ask);
    testkit::SetText(GetDlgItem(ask, IDC_PW_EDIT), L"seventeen-chars-x");  // longer than the device takes
    testkit::Click(GetDlgItem(ask, IDOK));
    testkit::PumpUntil([&] { return !IsWindow(ask); }, 5000);

    HWND again = FindPasswordDialog();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(L"seventeen-chars-x", testkit::ItemText(again, IDC_PW_EDIT));  // the last text entered
    testkit::SetText(GetDlgItem(again, IDC_PW_EDIT), L"open-sesame");
    testkit::Click(GetDlgItem(again, IDOK));
    testkit::PumpUntil([&] { return result != 12345; }, 20000);
    worker.join();
    EXPECT_EQ(IPC_OK, result.load());
    EXPECT_EQ("Lab", device->State("location"));
}

TEST_F(IpAddressDlgTest, CancelledPasswordDialogEndsTheChange)
{
    auto device = Device({"hw=0x1000", "password=open-sesame"});
    ASSERT_TRUE(dialog.CreateModeless(parent.Handle()));
    testkit::SetText(dialog.Item(IDC_IP_LOCATION), L"Lab");
    std::atomic<int> result{12345};
    std::thread worker([&] { result = dialog.RunChange(); });
    HWND ask = FindPasswordDialog();
    ASSERT_NE(nullptr, ask);
    testkit::Click(GetDlgItem(ask, IDCANCEL));
    testkit::PumpUntil([&] { return result != 12345; }, 20000);
    worker.join();
    EXPECT_EQ(IPC_CANCELLED, result.load());
    EXPECT_EQ("Shop", device->State("location"));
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
    if (page.SearchSocketCount() == 0)
        GTEST_SKIP() << "no local IPv4 address to search from";
    HWND list = page.Item(IDC_NET_LIST);
    EXPECT_TRUE(testkit::PumpUntil([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) > 0; }, 5000));
    EXPECT_EQ(L"127.0.0.1", page.AddressText());
    PortRecord record;
    page.GetSelectedPort(&record);
    EXPECT_STREQ(L"127.0.0.1", record.portName);
}

}  // namespace
}  // namespace porttest
