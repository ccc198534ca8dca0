// Every NCF function against the simulated interface on 127.0.0.1.
#include "TestBytes.h"
#include "WireFixture.h"

#include <cstring>
#include <functional>
#include <string>

using namespace ncftest;

namespace {

const char* const kDevice = "addr=127.0.0.1";
const uint32_t kLocal = 0x0100007F;
// The MAC the simulated interface reports when its settings name none; it turns up in the sequence
// requests below.
const uint8_t kMac[6] = {0x00, 0x26, 0xAB, 0x12, 0x34, 0x56};

// Hex as the interface logs it.
std::string W(const std::string& spaced)
{
    // Expected requests are written in spaced groups for reading; dropping the spaces and raising
    // the case makes them comparable with the log.
    std::string s;
    for (char c : spaced)
        if (c != ' ') s += char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TextHex(const std::string& t)
{
    std::string s;
    char buf[3];
    // The unsigned type matters: a negative char would be widened and print more than two digits.
    for (unsigned char c : t) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        s += buf;
    }
    return s;
}

// The command of a logged request.
std::string CommandOf(const std::string& hex)
{
    // Skips the five leading bytes (10 hex digits), then takes the letter byte and the four
    // command bytes: "4B4F525641 53 00000064 ..." gives "5300000064".
    return hex.substr(10, 2) + hex.substr(12, 8);
}

std::vector<std::string> Commands(const NetifProcess& dev)
{
    std::vector<std::string> c;
    for (const std::string& h : dev.Received()) c.push_back(CommandOf(h));
    return c;
}

// Searches the library's own send buffer, all of it, because a leftover password could sit behind
// a shorter later request. The secret must not be empty, or it would match at once.
bool SendBufferHolds(const std::string& secret)
{
    const uint8_t* b = ncf::Client().send;
    for (size_t i = 0; i + secret.size() <= sizeof ncf::Client().send; ++i)
        if (std::memcmp(b + i, secret.data(), secret.size()) == 0) return true;
    return false;
}

NcfTcpIpSettings Fixed(const char* ip, const char* mask, const char* gw)
{
    NcfTcpIpSettings t;
    // Fields not set below, such as the serial, must be zero instead of stack contents.
    std::memset(&t, 0, sizeof t);
    t.mode = NCF_MODE_FIXED;
    t.address = Addr(ip);
    t.mask = Addr(mask);
    t.gateway = Addr(gw);
    return t;
}

class Loopback : public WireTest {};

}  // namespace

TEST_F(Loopback, InterfaceInformationAndSettings)
{
    NetifProcess dev({kDevice, "name=QJ-W710", "hw=0x2105", "sw=0x0231", "ip=192.168.0.50", "mask=255.255.255.0",
                      "gateway=192.168.0.1", "serial=K710-000777"});
    ASSERT_TRUE(dev.Ready());

    NcfNicInfo nic;
    ASSERT_EQ(NCF_OK, NCFGetNICInfo(kLocal, &nic));
    EXPECT_EQ(0, std::memcmp(nic.mac, kMac, 6));
    EXPECT_EQ(kLocal, nic.address);
    EXPECT_EQ(0x2105, nic.hardwareVersion);
    EXPECT_EQ(0x0231, nic.softwareVersion);
    EXPECT_EQ(0, nic.wireless);

    NcfTcpIpSettings tcp;
    NcfWirelessSettings wl;
    // Filled with a non-zero pattern first, so the zero check below proves that the call cleared
    // the structure.
    std::memset(&wl, 0xCC, sizeof wl);
    ASSERT_EQ(NCF_OK, NCFGetSettingsByIP(kLocal, &tcp, &wl));
    EXPECT_EQ(NCF_MODE_FIXED, tcp.mode);
    EXPECT_EQ(Addr("192.168.0.50"), tcp.address);
    EXPECT_EQ(Addr("255.255.255.0"), tcp.mask);
    EXPECT_EQ(Addr("192.168.0.1"), tcp.gateway);
    EXPECT_STREQ("K710-000777", tcp.serial);
    EXPECT_EQ(1, tcp.newHardware);
    const NcfWirelessSettings zero{};
    EXPECT_EQ(0, std::memcmp(&zero, &wl, sizeof wl));  // a wired interface leaves it zero

    const std::vector<std::string> rx = dev.Received();
    // The first request belongs to NCFGetNICInfo; the other three are NCFGetSettingsByIP asking
    // for device information, TCP/IP settings and serial number.
    ASSERT_EQ(4u, rx.size());
    EXPECT_EQ(W("4B4F525641 51 00000000 0000 0000"), rx[0]);
    EXPECT_EQ(W("4B4F525641 51 00000000 0000 0000"), rx[1]);
    EXPECT_EQ(W("4B4F525641 51 00000010 0000 0000"), rx[2]);
    EXPECT_EQ(W("4B4F525641 51 03000003 0000 0000"), rx[3]);
}

// The counterpart of the wired test: hardware 0x1005 does not count as new, and the wireless
// queries take the place of the serial-number query.
TEST_F(Loopback, WirelessInterfaceAndOlderHardware)
{
    NetifProcess dev({kDevice, "name=QJ-500", "extended=1", "wireless=1", "capability=0", "hw=0x1005", "channel=6",
                      "ssid=shop"});
    ASSERT_TRUE(dev.Ready());
    NcfTcpIpSettings tcp;
    NcfWirelessSettings wl;
    ASSERT_EQ(NCF_OK, NCFGetSettingsByIP(kLocal, &tcp, &wl));
    EXPECT_EQ(0, tcp.newHardware);
    EXPECT_STREQ("", tcp.serial);  // no serial-text capability: not asked
    EXPECT_EQ(6, wl.channel);
    EXPECT_STREQ("shop", wl.ssid);
    EXPECT_EQ(1, wl.keyIndex);
    EXPECT_EQ(0, wl.keyLength);
    // Taken before the calls below add to the log, so these four are the requests of
    // NCFGetSettingsByIP alone.
    EXPECT_EQ((std::vector<std::string>{"5100000000", "5100000010", "5100000051", "5100000064"}), Commands(dev));

    NcfNicInfo nic;
    ASSERT_EQ(NCF_OK, NCFGetNICInfo(kLocal, &nic));
    EXPECT_EQ(1, nic.wireless);
    NcfWiFiStatus st;
    ASSERT_EQ(NCF_OK, NCFGetWiFiStatus(kLocal, &st));
    EXPECT_EQ(1, st.state);
    EXPECT_EQ(0x36, st.value);
    // The raw byte ranges are checked through known settings: channel 6 opens the first range, and
    // the "s" of "shop" opens the second.
    EXPECT_EQ(6, st.bytes23to25[0]);
    EXPECT_EQ('s', st.bytes32to63[0]);
}

TEST_F(Loopback, SettingsChangeWithPlainPassword)
{
    NetifProcess dev({kDevice, "password=abc", "ip=192.168.0.50"});
    ASSERT_TRUE(dev.Ready());
    const NcfTcpIpSettings tcp = Fixed("192.168.0.77", "255.255.0.0", "192.168.0.254");
    ASSERT_EQ(NCF_OK, NCFSetSettingsByIP(kLocal, &tcp, nullptr, "abc"));
    EXPECT_EQ("192.168.0.77", dev.State("ip"));
    EXPECT_EQ("255.255.0.0", dev.State("mask"));
    EXPECT_EQ("192.168.0.254", dev.State("gateway"));
    EXPECT_EQ("1", dev.State("commits"));

    const std::vector<std::string> rx = dev.Received();
    // The whole sequence on the wire: MAC query, digest probe, login, TCP/IP set, commit.
    ASSERT_EQ(5u, rx.size());
    EXPECT_EQ(W("4B4F525641 51 00000100 0000 0000"), rx[0]);
    // The probe's data length is 0x0B = 11: MAC 6, step 1 and two 2-byte numbers, the last being
    // the password length, 0 here.
    EXPECT_EQ(W("4B4F525641 53 00000100 0000 000B 0026AB123456 50 0000 0000"), rx[1]);
    // Three password bytes raise the length to 11 + 3 = 14 = 0x0E; 616263 is "abc".
    EXPECT_EQ(W("4B4F525641 53 00000100 0000 000E 0026AB123456 F0 000A 0003 616263"), rx[2]);
    EXPECT_EQ(W("4B4F525641 53 00000010 0000 0015 01 0026AB123456 8000 C0A8004D FFFF0000 C0A800FE"), rx[3]);
    EXPECT_EQ(W("4B4F525641 53 00000100 0000 000E 0026AB123456 01 0012 0003 616263"), rx[4]);

    // The pause after the commit is ten sleeps of 500, and it moves the progress bar one position
    // a sleep, starting at 110.
    EXPECT_EQ(std::vector<unsigned>(10, 500), sleeps);
    EXPECT_EQ((std::vector<int>{110, 111, 112, 113, 114, 115, 116, 117, 118, 119}), positions);
    // Login and commit both carried the password, so this covers the wipe after the last exchange.
    EXPECT_FALSE(SendBufferHolds("abc"));
}

TEST_F(Loopback, SettingsChangeWithPasswordDigest)
{
    NetifProcess dev({kDevice, "digest=1", "password=abc"});
    ASSERT_TRUE(dev.Ready());
    const NcfTcpIpSettings tcp = Fixed("192.168.0.77", "255.255.255.0", "0.0.0.0");
    ASSERT_EQ(NCF_OK, NCFSetSettingsByIP(kLocal, &tcp, nullptr, "abc"));
    const std::vector<std::string> rx = dev.Received();
    ASSERT_EQ(5u, rx.size());
    // The digest travels as 32 text characters, not 16 raw bytes, hence TextHex. That makes the
    // password length 0x20 and the data length 11 + 32 = 43 = 0x2B.
    const std::string digest = TextHex("85db273c883121207564222f54b227cc");
    EXPECT_EQ(W("4B4F525641 53 00000100 0000 002B 0026AB123456 F0 000A 0020") + digest, rx[2]);
    // The commit must repeat the digest of the login; a plain password here would go out readable
    // and not match the mode.
    EXPECT_EQ(W("4B4F525641 53 00000100 0000 002B 0026AB123456 01 0012 0020") + digest, rx[4]);
    EXPECT_EQ("85db273c883121207564222f54b227cc", dev.State("credential"));
}

TEST_F(Loopback, WirelessChange)
{
    NetifProcess dev({kDevice, "password=abc", "extended=1", "wireless=1"});
    ASSERT_TRUE(dev.Ready());
    NcfWirelessSettings wl{};
    wl.channel = 3;
    wl.mode = 1;
    wl.encryption = 1;
    wl.keyIndex = 1;
    wl.keyLength = 5;
    // The key entry must be the one keyIndex selects; entry 1 goes with index 1.
    wl.keys[1].present = 1;
    std::memcpy(wl.keys[1].key, "KEY22", 5);
    ASSERT_EQ(NCF_OK, NCFSetSettingsByIP(kLocal, nullptr, &wl, "abc"));
    EXPECT_EQ("1", dev.State("wlmode"));
    EXPECT_EQ("1", dev.State("encryption"));
    EXPECT_EQ("1", dev.State("keyindex"));
    EXPECT_EQ("02000105" + TextHex("KEY22"), dev.State("keys"));

    wl.keys[1].present = 0;  // no key: refused after the mode is set, no commit
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByIP(kLocal, nullptr, &wl, "abc"));
    // Still the one commit of the first change, so the refused one was left uncommitted.
    EXPECT_EQ("1", dev.State("commits"));
    // The mode set (0x64) is the last request logged: neither the key set nor a commit followed
    // it.
    EXPECT_EQ("5300000064", Commands(dev).back());
}

TEST_F(Loopback, RefusedPasswordThenTheSerialNumber)
{
    // No password is configured, so the device accepts its serial number in place of one, and the
    // empty password is refused.
    NetifProcess dev({kDevice, "serial=K710-55"});
    ASSERT_TRUE(dev.Ready());
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetLocation(kLocal, "Hall", ""));
    EXPECT_EQ(NCF_OK, NCFSetLocation(kLocal, "Hall", "K710-55"));
    char text[256];
    ASSERT_EQ(NCF_OK, NCFGetLocation(kLocal, text));
    EXPECT_STREQ("Hall", text);
    EXPECT_EQ("1", dev.State("refused-logins"));
    // One logout for two calls: the refused login ended the first call before its text set and its
    // logout.
    EXPECT_EQ("1", dev.State("logouts"));
    EXPECT_FALSE(SendBufferHolds("K710-55"));
}

TEST_F(Loopback, TextsAndPassword)
{
    NetifProcess dev({kDevice, "password=old"});
    ASSERT_TRUE(dev.Ready());
    // 255 characters is the longest text accepted, and it fills the 256-byte output buffer
    // exactly, with the terminator. One more is refused below.
    const std::string longest(255, 'L');
    ASSERT_EQ(NCF_OK, NCFSetAdminLocation(kLocal, "Ann", longest.c_str(), "old"));
    char text[256];
    ASSERT_EQ(NCF_OK, NCFGetAdmin(kLocal, text));
    EXPECT_STREQ("Ann", text);
    ASSERT_EQ(NCF_OK, NCFGetLocation(kLocal, text));
    EXPECT_EQ(longest, std::string(text));
    // One commit covers both texts, as they share a single login.
    EXPECT_EQ("1", dev.State("commits"));

    const size_t before = dev.Received().size();
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetLocation(kLocal, std::string(256, 'L').c_str(), "old"));
    EXPECT_EQ(before, dev.Received().size());  // refused before anything was sent

    ASSERT_EQ(NCF_OK, NCFSetAdmin(kLocal, "Bob", "old"));
    // 16 characters is the longest new password accepted; ChecksSendNothing shows 17 refused.
    const std::string p16(16, 'n');
    ASSERT_EQ(NCF_OK, NCFChangePasswd(kLocal, "old", p16.c_str()));
    // The old password must stop working at once, and the new one must log in on the next line,
    // which proves the commit stored it.
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetAdmin(kLocal, "Cy", "old"));
    EXPECT_EQ(NCF_OK, NCFSetAdmin(kLocal, "Cy", p16.c_str()));
    ASSERT_EQ(NCF_OK, NCFGetAdmin(kLocal, text));
    EXPECT_STREQ("Cy", text);
}

TEST_F(Loopback, NamesAndDnsServers)
{
    NetifProcess dev({kDevice, "password=abc"});
    ASSERT_TRUE(dev.Ready());
    NcfDnsSettings dns{};
    dns.nameFlags[0] = 1;
    std::strcpy(dns.firstName, "till-3");
    std::strcpy(dns.secondName, "shop.example");
    dns.serverFlags[1] = 2;
    dns.serverCount = 2;
    dns.servers[0] = Addr("10.0.0.53");
    dns.servers[1] = Addr("10.0.0.54");
    ASSERT_EQ(NCF_OK, NCFSetDNS(kLocal, &dns, "abc"));
    EXPECT_EQ(std::vector<unsigned>(10, 500), sleeps);
    // The DNS change waits as long as a settings change but reports no progress, because its pause
    // is given -1 as position.
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ("10.0.0.53,10.0.0.54", dev.State("dns"));

    // Left uninitialised on purpose of the round trip: the values compared below can only come
    // from the reply.
    NcfDnsSettings back;
    ASSERT_EQ(NCF_OK, NCFGetDNS(kLocal, &back));
    EXPECT_EQ(1, back.nameFlags[0]);
    EXPECT_STREQ("till-3", back.firstName);
    EXPECT_STREQ("shop.example", back.secondName);
    EXPECT_EQ(2, back.serverFlags[1]);
    EXPECT_EQ(2, back.serverCount);
    EXPECT_EQ(Addr("10.0.0.54"), back.servers[1]);

    const size_t before = dev.Received().size();
    // One past the limit of eight. The request count must not move, as the check precedes the
    // login.
    dns.serverCount = 9;
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetDNS(kLocal, &dns, "abc"));
    EXPECT_EQ(before, dev.Received().size());
}

TEST_F(Loopback, FactoryResetByAddress)
{
    NetifProcess dev({kDevice, "password=abc", "location=Hall", "ip=10.1.1.1"});
    ASSERT_TRUE(dev.Ready());
    ASSERT_EQ(NCF_OK, NCFInitByIP(kLocal, "abc"));
    EXPECT_EQ("1", dev.State("factory-resets"));
    EXPECT_EQ("", dev.State("location"));
    EXPECT_EQ("192.168.192.168", dev.State("ip"));
    EXPECT_EQ(std::vector<unsigned>(10, 500), sleeps);
    // By address the last request is a sequence step, the reset itself; the commit after a reset
    // is sent only by MAC.
    EXPECT_EQ("5300000100", Commands(dev).back());
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFInitByIP(kLocal, "wrong"));
}

TEST_F(Loopback, PrinterControls)
{
    NetifProcess dev({kDevice, "connection=192.168.0.9", "bufferfirst=4096", "buffersecond=0x10000"});
    ASSERT_TRUE(dev.Ready());
    uint8_t asb[12];
    ASSERT_EQ(NCF_OK, NCFGetASB(kLocal, asb));
    EXPECT_EQ(0x10, asb[0]);
    EXPECT_EQ(8, asb[11]);
    EXPECT_EQ(NCF_OK, NCFReset(kLocal));
    EXPECT_EQ(NCF_OK, NCFClearBuffer(kLocal));
    uint32_t first = 0, second = 0;
    // The second size, 0x10000, does not fit in 16 bits, so a reader that truncated it would give
    // 0.
    ASSERT_EQ(NCF_OK, NCFGetBufferSize(kLocal, &first, &second));
    EXPECT_EQ(4096u, first);
    EXPECT_EQ(0x10000u, second);
    EXPECT_EQ(NCF_OK, NCFForceSend(kLocal, 0x5A));
    EXPECT_EQ(NCF_OK, NCFClearTimeout(kLocal));
    uint32_t conn = 0;
    ASSERT_EQ(NCF_OK, NCFGetConnectionIP(kLocal, &conn));
    EXPECT_EQ(Addr("192.168.0.9"), conn);
    EXPECT_EQ("1", dev.State("printer-resets"));
    EXPECT_EQ("1", dev.State("buffer-clears"));
    EXPECT_EQ("1", dev.State("force-sends"));
    // The simulator logs the byte in decimal: 0x5A = 90.
    EXPECT_EQ("90", dev.State("force-send-byte"));
    EXPECT_EQ("1", dev.State("timeout-clears"));
    const std::vector<std::string> rx = dev.Received();
    // The log follows the calls: index 0 is the status query, 1 the reset, 2 the buffer clear, 3
    // the size query and 4 the forced send.
    EXPECT_EQ(W("4B4F525641 43 03000012 0000 0001 01"), rx[1]);
    EXPECT_EQ(W("4B4F525641 43 03000015 0000 0001 5A"), rx[4]);
}

TEST_F(Loopback, SelfTestRequest)
{
    // The outer length 0x2E = 46 is 41 plus the five community characters. The last byte, 02, is
    // the value given to NCFSelfTest.
    const std::string expected =
        W("302E 020100 0405 71656C766F A322 0203001122 020100 020100 3015 3013 060E 2B06010401819D570101020A0100 020102");
    {
        NetifProcess sink({kDevice, "snmp=1"});
        ASSERT_TRUE(sink.Ready());
        // The call succeeds without an answer, so NCF_OK says only that the request was sent.
        EXPECT_EQ(NCF_OK, NCFSelfTest(kLocal, 2));
        const std::vector<std::string> got = sink.Log("snmp");
        ASSERT_EQ(2u, got.size());  // nothing answered: sent once per send
        // The datagram is the last word of the log line, so the text after the final space is
        // compared.
        EXPECT_EQ(expected, got[0].substr(got[0].rfind(' ') + 1));
        EXPECT_EQ(expected, got[1].substr(got[1].rfind(' ') + 1));
    }
    {
        NetifProcess sink({kDevice, "snmp=1", "snmpanswer=1"});
        ASSERT_TRUE(sink.Ready());
        ncf::SetSnmpCommunity("private");
        EXPECT_EQ(NCF_OK, NCFSelfTest(kLocal, 7));
        ncf::SetSnmpCommunity(nullptr);
        const std::vector<std::string> got = sink.Log("snmp");
        // The fixture allows two sends; an answer to the first makes the second unnecessary.
        ASSERT_EQ(1u, got.size());  // the answer ended the wait
        EXPECT_NE(std::string::npos, got[0].find(TextHex("private")));
    }
}

TEST_F(Loopback, SilenceIsATimeOutAfterEverySend)
{
    NetifProcess dev({kDevice, "silent=1"});
    ASSERT_TRUE(dev.Ready());
    NcfNicInfo nic;
    EXPECT_EQ(NCF_ERR_TIMEOUT, NCFGetNICInfo(kLocal, &nic));
    // The limit counts sends in total, not repeats after the first: two allowed, two received.
    EXPECT_EQ(2u, dev.Received().size());
    NCFSetMaxRetry(3);
    // Starts non-empty, so the empty string below shows that a timed-out call clears its output.
    char text[256] = "x";
    EXPECT_EQ(NCF_ERR_TIMEOUT, NCFGetLocation(kLocal, text));
    // Two from the first query plus three under the new limit.
    EXPECT_EQ(5u, dev.Received().size());
    EXPECT_STREQ("", text);
}

TEST_F(Loopback, NegativeTimeOutOrSendsAreRefusedAndRequestsStillWait)
{
    NetifProcess dev({kDevice, "location=Hall"});
    ASSERT_TRUE(dev.Ready());
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetMaxTimeout(-1));
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetMaxRetry(-3));
    // A refused value must not replace the earlier one; the query afterwards shows that requests
    // still wait for their reply.
    EXPECT_EQ(2, NCFGetMaxTimeout());  // as the fixture set them
    EXPECT_EQ(2, NCFGetMaxRetry());
    char text[256];
    ASSERT_EQ(NCF_OK, NCFGetLocation(kLocal, text));
    EXPECT_STREQ("Hall", text);
}

TEST_F(Loopback, BusyRepliesEachRestartTheWait)
{
    // Three busy replies 0.8 s apart: longer than one time-out (2 s) in all, within one each.
    NetifProcess dev({kDevice, "busy=3", "busydelay=800"});
    ASSERT_TRUE(dev.Ready());
    NcfNicInfo nic;
    ASSERT_EQ(NCF_OK, NCFGetNICInfo(kLocal, &nic));
    // A busy reply extends the wait without using up a send: 3 * 0.8 s = 2.4 s passes the 2 s
    // time-out, yet one request is enough.
    EXPECT_EQ(1u, dev.Received().size());  // no resend
    // Three busy replies and the real one.
    EXPECT_EQ(4u, dev.Log("tx").size());
    // The final reply's status replaces the busy status, so callers reading lastStatus do not see
    // the earlier one.
    EXPECT_EQ(0, ncf::Client().lastStatus);
}

TEST_F(Loopback, RepliesFromAnotherAddressAreIgnored)
{
    // Asked at 127.0.0.2, an interface listening on every address answers from 127.0.0.1.
    NetifProcess dev({"addr=0.0.0.0"});
    ASSERT_TRUE(dev.Ready());
    NcfNicInfo nic;
    EXPECT_EQ(NCF_ERR_TIMEOUT, NCFGetNICInfo(Addr("127.0.0.2"), &nic));
    EXPECT_EQ(2u, dev.Received().size());
    // Both sends were answered, so the time-out comes from dropping replies with the wrong source
    // address, not from silence.
    EXPECT_EQ(2u, dev.Log("tx").size());
    EXPECT_EQ(NCF_OK, NCFGetNICInfo(kLocal, &nic));  // asked where it answers from
}

TEST_F(Loopback, StrayDatagramsNeitherCompleteNorCountAsSends)
{
    NetifProcess dev({kDevice, "stray=1", "location=Hall"});
    ASSERT_TRUE(dev.Ready());
    char text[256];
    ASSERT_EQ(NCF_OK, NCFGetLocation(kLocal, text));
    EXPECT_STREQ("Hall", text);
    EXPECT_EQ(1u, dev.Received().size());
    // Of the three datagrams sent by the device, one is the answer. The two stray ones are passed
    // over without a resend.
    EXPECT_EQ(3u, dev.Log("tx").size());
}

TEST_F(Loopback, ShortAndRefusedReplies)
{
    // One misbehaving device: the simulator settings that cause it, the call made against it, and
    // the result expected. The calls capture the outputs declared below by reference, so those
    // must outlive the table.
    struct Case {
        const char* what;
        std::vector<std::string> settings;
        std::function<int()> call;
        int expected;
    };
    NcfTcpIpSettings tcp;
    NcfNicInfo nic;
    char text[256];
    NcfWiFiStatus wifi;
    uint8_t asb[12];
    NcfWirelessSettings wl{};
    wl.channel = 1;
    wl.keyLength = 5;
    wl.keys[0].present = 1;
    const NcfTcpIpSettings newTcp = Fixed("192.168.0.77", "255.255.255.0", "0.0.0.0");
    // Settings read "short=command:length", "refuse=command:status" and "refusestep=step:status".
    // Sequence and TCP/IP set replies are cut one byte below their minimum, 24 of 25 and 36 of 37.
    // The refusals show how one status maps differently: 0x1000 is NCF_ERR_PARAM for a wireless
    // set but NCF_ERR_REPLY for a text set.
    const std::vector<Case> cases = {
        {"short device information", {"short=0:67"}, [&] { return NCFGetNICInfo(kLocal, &nic); }, NCF_ERR_REPLY},
        {"short tcp/ip reply", {"short=0x10:34"}, [&] { return NCFGetSettingsByIP(kLocal, &tcp, nullptr); },
         NCF_ERR_REPLY},
        {"short text reply", {"short=3:100"}, [&] { return NCFGetLocation(kLocal, text); }, NCF_ERR_REPLY},
        {"short sequence reply", {"short=0x100:24"}, [&] { return NCFSetLocation(kLocal, "x", ""); }, NCF_ERR_REPLY},
        {"short tcp/ip set reply", {"short=0x10:36", "password=p"},
         [&] { return NCFSetSettingsByIP(kLocal, &newTcp, nullptr, "p"); }, NCF_ERR_REPLY},
        {"short buffer size", {"short=0x03000010:21"},
         [&] { uint32_t a, b; return NCFGetBufferSize(kLocal, &a, &b); }, NCF_ERR_REPLY},
        {"login refused", {"refusestep=0xF0:0x3000"}, [&] { return NCFSetLocation(kLocal, "x", ""); },
         NCF_ERR_REFUSED},
        {"commit refused", {"refusestep=0x01:0x3000", "password=p"},
         [&] { return NCFSetAdminLocation(kLocal, "a", "b", "p"); }, NCF_ERR_REFUSED},
        {"logout refused", {"refusestep=0x00:0x3000", "password=p"},
         [&] { return NCFSetLocation(kLocal, "x", "p"); }, NCF_ERR_REFUSED},
        {"text set refused", {"refuse=3:0x1000", "password=p"}, [&] { return NCFSetLocation(kLocal, "x", "p"); },
         NCF_ERR_REPLY},
        {"wireless set refused as argument", {"refuse=0x64:0x1000", "password=p"},
         [&] { return NCFSetSettingsByIP(kLocal, nullptr, &wl, "p"); }, NCF_ERR_PARAM},
        {"wireless set refused", {"refuse=0x52:0x3000", "password=p"},
         [&] { return NCFSetSettingsByIP(kLocal, nullptr, &wl, "p"); }, NCF_ERR_STATUS},
        {"wifi status refused", {"refuse=0x61:0x1000"}, [&] { return NCFGetWiFiStatus(kLocal, &wifi); },
         NCF_ERR_REPLY},
        {"asb refused", {"refuse=0x03000014:1"}, [&] { return NCFGetASB(kLocal, asb); }, NCF_ERR_REPLY},
        {"control refused", {"refuse=0x03000013:1"}, [&] { return NCFClearBuffer(kLocal); }, NCF_ERR_REPLY},
        {"dns servers beyond the block", {"dns=1.1.1.1,1.1.1.2,1.1.1.3,1.1.1.4,1.1.1.5,1.1.1.6,1.1.1.7,1.1.1.8,1.1.1.9"},
         [&] { NcfDnsSettings d; return NCFGetDNS(kLocal, &d); }, NCF_ERR_STATUS},
    };
    for (const Case& c : cases) {
        // The receive buffer holds a long reply of another device first: it must not leak in.
        {
            NetifProcess full({kDevice, "location=STALE"});
            ASSERT_TRUE(full.Ready());
            ASSERT_EQ(NCF_OK, NCFGetLocation(kLocal, text));
        }
        std::vector<std::string> settings = {kDevice};
        settings.insert(settings.end(), c.settings.begin(), c.settings.end());
        // The stale device's block has closed by now, so its process is gone and this one can take
        // over the same address.
        NetifProcess dev(settings);
        ASSERT_TRUE(dev.Ready()) << c.what;
        EXPECT_EQ(c.expected, c.call()) << c.what;
    }
    // Outputs of refused queries stay zero, and nothing of the longer reply before stays in the
    // receive buffer behind a short one.
    {
        NetifProcess full({kDevice, "location=STALE"});
        ASSERT_TRUE(full.Ready());
        ASSERT_EQ(NCF_OK, NCFGetLocation(kLocal, text));
    }
    {
        NetifProcess dev({kDevice, "short=3:100"});
        ASSERT_TRUE(dev.Ready());
        // Filled without a terminator, so the empty string expected below has to be written by the
        // failing call.
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(NCF_ERR_REPLY, NCFGetLocation(kLocal, text));
        EXPECT_STREQ("", text);
        const uint8_t* buffer = ncf::Client().receive;
        EXPECT_EQ(0, buffer[14]);
        // The short reply ends at byte 100; what lies beyond must have been cleared. ASSERT stops
        // at the first leftover byte instead of reporting the whole tail.
        for (size_t i = 100; i < sizeof ncf::Client().receive; ++i) ASSERT_EQ(0, buffer[i]) << i;
    }
    {
        NetifProcess dev({kDevice, "short=0x10:34"});
        ASSERT_TRUE(dev.Ready());
        EXPECT_EQ(NCF_ERR_REPLY, NCFGetSettingsByIP(kLocal, &tcp, nullptr));
        const NcfTcpIpSettings zero{};
        // Compares the whole structure, so a partly decoded reply would show as well.
        EXPECT_EQ(0, std::memcmp(&zero, &tcp, sizeof tcp));
    }
}

TEST_F(Loopback, SerialTextThatDoesNotComeLeavesTheFieldEmpty)
{
    // Only the serial query goes unanswered. It is optional: its time-out must not fail the
    // settings call or leave a status behind.
    NetifProcess dev({kDevice, "name=QJ-W710", "mute=0x03000003"});
    ASSERT_TRUE(dev.Ready());
    NcfTcpIpSettings tcp;
    ASSERT_EQ(NCF_OK, NCFGetSettingsByIP(kLocal, &tcp, nullptr));
    EXPECT_STREQ("", tcp.serial);
    EXPECT_EQ(0, ncf::Client().lastStatus);
}

TEST_F(Loopback, ChecksSendNothing)
{
    NetifProcess dev({kDevice});
    ASSERT_TRUE(dev.Ready());
    // Neither is usable on an interface: the first has a loopback address, the second a mask whose
    // one bits do not start at the top.
    const NcfTcpIpSettings loop = Fixed("127.0.0.1", "255.255.255.0", "0.0.0.0");
    const NcfTcpIpSettings mask = Fixed("192.168.0.5", "0.255.255.0", "0.0.0.0");
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByIP(kLocal, &loop, nullptr, ""));
    EXPECT_EQ(NCF_ERR_PARAM, NCFSetSettingsByIP(kLocal, &mask, nullptr, ""));
    const std::string p17(17, 'p');
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFSetLocation(kLocal, "x", p17.c_str()));
    // The old password is acceptable here, so the refusal comes from the new one, before a login
    // with the old.
    EXPECT_EQ(NCF_ERR_PASSWORD, NCFChangePasswd(kLocal, "", p17.c_str()));
    // Checked once at the end, so it covers the four refusals together.
    EXPECT_TRUE(dev.Received().empty());
}
