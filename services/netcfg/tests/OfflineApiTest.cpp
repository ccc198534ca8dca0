// Settings of the API and the argument checks that end a call before any socket is made.
// Only calls to 127.0.0.1 here: checks of the calls by MAC address, which would broadcast, are
// tested inside the test namespaces (BroadcastTest.cpp).
#include "services/NcfApi.h"
#include "netcfg/NcfClient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const uint32_t kLoopback = 0x0100007F;

class NcfOffline : public ::testing::Test {
protected:
    // A failed startup is fatal: the test body is skipped, though TearDown still runs.
    void SetUp() override { ASSERT_EQ(0, NCFStartup()); }
    void TearDown() override
    {
        // 0 asks for the default, not for a limit of zero; SettingsAndVersion relies on finding
        // the defaults at its start.
        NCFSetMaxTimeout(0);
        NCFSetMaxRetry(0);
        NCFCleanup();
    }
};

NcfTcpIpSettings Tcp(uint32_t address, uint32_t mask)
{
    // Zeroing first leaves the gateway, which no caller passes, at 0.
    NcfTcpIpSettings t;
    std::memset(&t, 0, sizeof t);
    t.mode = NCF_MODE_FIXED;
    t.address = address;
    t.mask = mask;
    return t;
}

}  // namespace

TEST_F(NcfOffline, SettingsAndVersion)
{
    EXPECT_EQ(0x310, NCFGetVersion());
    EXPECT_EQ(6, NCFGetMaxTimeout());
    EXPECT_EQ(2, NCFGetMaxRetry());
    // A setter returns the value now in force, so 1 gives 1 while 0 gives the default 6.
    EXPECT_EQ(1, NCFSetMaxTimeout(1));
    EXPECT_EQ(1, NCFGetMaxTimeout());
    EXPECT_EQ(6, NCFSetMaxTimeout(0));
    EXPECT_EQ(3, NCFSetMaxRetry(3));
    EXPECT_EQ(3, NCFGetMaxRetry());
    EXPECT_EQ(2, NCFSetMaxRetry(0));
}

TEST_F(NcfOffline, NullOutputsAreRefused)
{
    uint32_t a = 0, b = 0;
    // The null check must come before the index check, since index 0 is itself out of range when
    // the list is empty.
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetNIC(0, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetNICInfo(kLoopback, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetSettingsByIP(kLoopback, nullptr, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetLocation(kLoopback, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetAdmin(kLoopback, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetDNS(kLoopback, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetDNS(kLoopback, nullptr, ""));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetWiFiStatus(kLoopback, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetASB(kLoopback, nullptr));
    // Each output is null in turn, so a check of only one of them would fail here.
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetBufferSize(kLoopback, &a, nullptr));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetBufferSize(kLoopback, nullptr, &b));
    EXPECT_EQ(NCF_ERR_PARAM, NCFGetConnectionIP(kLoopback, nullptr));
}

TEST_F(NcfOffline, GetNicPastTheListGivesIndexErrorAndZeros)
{
    NcfNicInfo info;
    // The 0xCC fill proves that the zeros found below were written by the call.
    std::memset(&info, 0xCC, sizeof info);
    // The count is also the first index past the end, whatever the list holds, even nothing.
    const int count = int(ncf::Client().devices.size());
    EXPECT_EQ(NCF_ERR_INDEX, NCFGetNIC(count, &info));
    const NcfNicInfo zero{};
    EXPECT_EQ(0, std::memcmp(&zero, &info, sizeof info));
    EXPECT_EQ(NCF_ERR_INDEX, NCFGetNIC(-1, &info));
}

TEST_F(NcfOffline, SettingsChecks)
{
    const uint32_t good = 0x3200A8C0, mask = 0x00FFFFFF;  // 192.168.0.50 / 255.255.255.0
    NcfTcpIpSettings loop = Tcp(kLoopback, mask), bcast = Tcp(0xFFFFFFFF, mask), badMask = Tcp(good, 0x00FFFFFE);
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByIP(kLoopback, &loop, nullptr, ""));
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByIP(kLoopback, &bcast, nullptr, ""));
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByIP(kLoopback, &badMask, nullptr, ""));

    // Each case spoils one field and keeps the others at plain values, so the error can be put
    // down to that field.
    struct WirelessCase {
        const char* what;
        uint8_t channel, mode, encryption, keyIndex, keyLength;
    } bad[] = {
        {"channel 0", 0, 0, 0, 0, 0},   {"channel 12", 12, 0, 0, 0, 0}, {"mode 2", 1, 2, 0, 0, 0},
        {"mode 6", 1, 6, 0, 0, 0},      {"encryption 4", 1, 0, 4, 0, 0}, {"key index 4", 1, 0, 0, 4, 0},
        {"key length 6", 1, 0, 1, 0, 6},
    };
    for (const WirelessCase& c : bad) {
        NcfWirelessSettings w{};
        w.channel = c.channel;
        w.mode = c.mode;
        w.encryption = c.encryption;
        w.keyIndex = c.keyIndex;
        w.keyLength = c.keyLength;
        EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByIP(kLoopback, nullptr, &w, "")) << c.what;
    }
}

TEST_F(NcfOffline, PasswordsLongerThanSixteenAreRefusedFirst)
{
    // One character past the limit of sixteen.
    const std::string p17(17, 'p');
    const char* pw = p17.c_str();
    NcfDnsSettings dns{};
    // Valid settings, so the password is the only reason left for an error.
    const NcfTcpIpSettings tcp = Tcp(0x3200A8C0, 0x00FFFFFF);
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetSettingsByIP(kLoopback, &tcp, nullptr, pw));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFChangePasswd(kLoopback, pw, ""));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFChangePasswd(kLoopback, "", pw));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetLocation(kLoopback, "x", pw));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetAdmin(kLoopback, "x", pw));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetAdminLocation(kLoopback, "x", "y", pw));
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetDNS(kLoopback, &dns, pw));
}

TEST_F(NcfOffline, PasswordsThatDoNotFitTheRequestAreRefusedEvenWhereLengthIsNotChecked)
{
    // The factory reset takes passwords of any length up to the request's field.
    const std::string tooLong(256, 'p');
    // The same call with null gives the parameter error instead: a missing password and one that
    // does not fit are told apart.
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFInitByIP(kLoopback, tooLong.c_str()));
    EXPECT_EQ(NCF_ERR_PARAM, NCFInitByIP(kLoopback, nullptr));
}
