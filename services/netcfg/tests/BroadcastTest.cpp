// Discovery and requests by MAC address. These broadcast, so they run only inside the private
// network namespaces that run-in-netns.sh makes (it sets NETCFG_NETNS_NETWORKS); anywhere else
// they are skipped. The simulated interfaces share the device side of the two test networks, so
// each answers from 10.213.0.2 on the first network and from 10.213.1.2 on the second; they
// tell apart by MAC address.
#include "WireFixture.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

using namespace ncftest;

namespace {

const uint8_t kMac1[6] = {0x00, 0x26, 0xAB, 0x00, 0x00, 0x01};
const uint8_t kMac2[6] = {0x00, 0x26, 0xAB, 0x00, 0x00, 0x02};
const uint8_t kMacNone[6] = {0x00, 0x26, 0xAB, 0x00, 0x00, 0x99};
const uint32_t kAnyDevice = 0xFFFFFFFF;

bool DeviceSide(uint32_t address)
{
    return address == Addr("10.213.0.2") || address == Addr("10.213.1.2");
}

class Broadcast : public WireTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("NETCFG_NETNS_NETWORKS")) GTEST_SKIP() << "broadcasts run only in the test's own namespace";
        WireTest::SetUp();
    }
};

// Requests of one kind (letter and command as logged) that a device received.
size_t CountReceived(const NetifProcess& dev, const std::string& letterAndCommand)
{
    size_t n = 0;
    for (const std::string& h : dev.Received())
        if (h.compare(10, 10, letterAndCommand) == 0) ++n;
    return n;
}

}  // namespace

TEST_F(Broadcast, DiscoveryListsTheMakersInterfacesOncePerAnswer)
{
    NetifProcess d1({"addr=0.0.0.0", "mac=0026AB000001", "name=QJ-W710", "hw=0x2105"}, NetifProcess::kDeviceNetwork);
    NetifProcess d2({"addr=0.0.0.0", "mac=0026AB000002", "name=XR-500", "extended=1",
                     "wireless=1", "capability=4"}, NetifProcess::kDeviceNetwork);
    NetifProcess other({"addr=0.0.0.0", "mac=0026AB000003", "name=ZZ-1"}, NetifProcess::kDeviceNetwork);
    ASSERT_TRUE(d1.Ready() && d2.Ready() && other.Ready());

    const int count = NCFListUp(kAnyDevice, 2);
    const size_t asked1 = CountReceived(d1, "5000000000"), asked2 = CountReceived(d2, "5000000000");
    EXPECT_GE(asked1, 1u);
    EXPECT_EQ(asked1, CountReceived(other, "5000000000"));
    ASSERT_EQ(int(asked1 + asked2), count);  // one record per answer, the third device left out

    std::set<uint32_t> addresses;
    int seen1 = 0, seen2 = 0;
    for (int i = 0; i < count; ++i) {
        NcfNicInfo nic;
        ASSERT_EQ(NCF_OK, NCFGetNIC(i, &nic));
        EXPECT_TRUE(DeviceSide(nic.address));
        addresses.insert(nic.address);
        if (std::memcmp(nic.mac, kMac1, 6) == 0) {
            ++seen1;
            EXPECT_EQ(0x2105, nic.hardwareVersion);
            EXPECT_EQ(0, nic.wireless);
        } else {
            ++seen2;
            EXPECT_EQ(0, std::memcmp(nic.mac, kMac2, 6));
            EXPECT_EQ(1, nic.wireless);
        }
    }
    EXPECT_EQ(int(asked1), seen1);
    EXPECT_EQ(int(asked2), seen2);
    EXPECT_EQ(2u, addresses.size());  // both local networks answered
    NcfNicInfo nic;
    EXPECT_EQ(NCF_ERR_INDEX, NCFGetNIC(count, &nic));
}

TEST_F(Broadcast, DiscoveryWithAnAddressFilter)
{
    NetifProcess d1({"addr=0.0.0.0", "mac=0026AB000001"}, NetifProcess::kDeviceNetwork);
    NetifProcess d2({"addr=0.0.0.0", "mac=0026AB000002"}, NetifProcess::kDeviceNetwork);
    ASSERT_TRUE(d1.Ready() && d2.Ready());
    // Ends at the first reply from the address asked.
    EXPECT_EQ(1, NCFListUp(Addr("10.213.1.2"), 3));
    NcfNicInfo nic;
    ASSERT_EQ(NCF_OK, NCFGetNIC(0, &nic));
    EXPECT_EQ(Addr("10.213.1.2"), nic.address);
    EXPECT_EQ(0, NCFListUp(Addr("10.213.0.77"), 1));
}

TEST_F(Broadcast, DiscoveryHearsNothingFromASilentDevice)
{
    NetifProcess d1({"addr=0.0.0.0", "silent=1"}, NetifProcess::kDeviceNetwork);
    ASSERT_TRUE(d1.Ready());
    EXPECT_EQ(0, NCFListUp(kAnyDevice, 1));
    EXPECT_GE(d1.Received().size(), 1u);
}

TEST_F(Broadcast, SettingsByMacComeFromTheDeviceWithThatMac)
{
    NetifProcess d1({"addr=0.0.0.0", "mac=0026AB000001", "ip=192.168.5.1", "mute=0x03000003"}, NetifProcess::kDeviceNetwork);
    NetifProcess d2({"addr=0.0.0.0", "mac=0026AB000002", "ip=192.168.5.2", "serial=SN-TWO",
                     "busy=1"}, NetifProcess::kDeviceNetwork);
    ASSERT_TRUE(d1.Ready() && d2.Ready());
    NcfTcpIpSettings tcp;
    uint32_t responder = 0;
    ASSERT_EQ(NCF_OK, NCFGetSettingsByMAC(kMac2, kAnyDevice, &tcp, nullptr, &responder));
    EXPECT_TRUE(DeviceSide(responder));
    EXPECT_EQ(Addr("192.168.5.2"), tcp.address);
    EXPECT_STREQ("SN-TWO", tcp.serial);  // asked at the broadcast address

    EXPECT_EQ(NCF_ERR_TIMEOUT, NCFGetSettingsByMAC(kMacNone, kAnyDevice, &tcp, nullptr, &responder));
    const NcfTcpIpSettings zero{};
    EXPECT_EQ(0, std::memcmp(&zero, &tcp, sizeof tcp));
}

TEST_F(Broadcast, RequestsToASubnetBroadcastTakeThatSubnetsReplies)
{
    // By MAC, the serial-number and wireless queries go to the address given: here the
    // broadcast address of the second test network, answered from 10.213.1.2.
    NetifProcess d2({"addr=0.0.0.0", "mac=0026AB000002", "serial=SN-TWO", "extended=1", "wireless=1",
                     "capability=4", "ssid=backroom"}, NetifProcess::kDeviceNetwork);
    ASSERT_TRUE(d2.Ready());
    NcfTcpIpSettings tcp;
    NcfWirelessSettings wireless;
    ASSERT_EQ(NCF_OK, NCFGetSettingsByMAC(kMac2, Addr("10.213.1.255"), &tcp, &wireless, nullptr));
    EXPECT_STREQ("SN-TWO", tcp.serial);
    EXPECT_STREQ("backroom", wireless.ssid);
}

TEST_F(Broadcast, ChangesByMacReachOnlyThatDevice)
{
    NetifProcess d1({"addr=0.0.0.0", "mac=0026AB000001", "password=one", "ip=192.168.5.1"}, NetifProcess::kDeviceNetwork);
    NetifProcess d2({"addr=0.0.0.0", "mac=0026AB000002", "password=two", "ip=192.168.5.2"}, NetifProcess::kDeviceNetwork);
    ASSERT_TRUE(d1.Ready() && d2.Ready());
    NcfTcpIpSettings tcp{};
    tcp.mode = NCF_MODE_FIXED;
    tcp.address = Addr("172.16.0.10");
    tcp.mask = Addr("255.255.0.0");
    ASSERT_EQ(NCF_OK, NCFSetSettingsByMAC(kMac2, kAnyDevice, &tcp, nullptr, "two"));
    EXPECT_EQ("172.16.0.10", d2.State("ip"));
    EXPECT_EQ("192.168.5.1", d1.State("ip"));
    EXPECT_EQ("1", d2.State("commits"));
    EXPECT_EQ("", d1.State("logins"));
    // The set went out on both local networks; the device took it from each.
    EXPECT_EQ(2u, CountReceived(d2, "4900000010"));
    EXPECT_EQ(0u, CountReceived(d1, "5300000010"));
    EXPECT_EQ((std::vector<int>{110, 111, 112, 113, 114, 115, 116, 117, 118, 119}), positions);

    ASSERT_EQ(NCF_OK, NCFInitByMAC(kMac1, kAnyDevice, "one"));
    EXPECT_NE("", d1.State("factory-resets"));
    EXPECT_NE("", d1.State("commits"));
    EXPECT_EQ("192.168.192.168", d1.State("ip"));
    EXPECT_EQ("", d2.State("factory-resets"));
}

TEST_F(Broadcast, ChecksByMacSendNothing)
{
    NetifProcess d1({"addr=0.0.0.0", "mac=0026AB000001"}, NetifProcess::kDeviceNetwork);
    ASSERT_TRUE(d1.Ready());
    NcfTcpIpSettings badMask{};
    badMask.address = Addr("192.168.0.5");
    badMask.mask = Addr("0.255.255.0");
    NcfTcpIpSettings good{};
    good.address = Addr("192.168.0.5");
    good.mask = Addr("255.255.255.0");
    const std::string p17(17, 'p'), p256(256, 'p');
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByMAC(kMac1, kAnyDevice, &badMask, nullptr, ""));
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByMAC(nullptr, kAnyDevice, nullptr, nullptr, ""));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetSettingsByMAC(kMac1, kAnyDevice, &good, nullptr, p17.c_str()));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFInitByMAC(kMac1, kAnyDevice, p256.c_str()));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetSettingsByMAC(nullptr, kAnyDevice, &good, nullptr, nullptr));
    EXPECT_TRUE(d1.Received().empty());
}
