// Exact bytes of every request the client sends.
#include "netcfg/NcfPassword.h"
#include "netcfg/NcfRequests.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace ncf;
using namespace ncftest;

namespace {

// The requests that name a device carry these six bytes as they stand, seen as 0026AB123456 in the
// expected packets.
const uint8_t kMac[6] = {0x00, 0x26, 0xAB, 0x12, 0x34, 0x56};

// Copies the octets in memory order, so the first one sits at the lowest address whatever the byte
// order of the machine. Ip(192, 168, 0, 50) therefore appears in a packet as C0A80032; building
// the value with shifts would reverse it on a little-endian host.
uint32_t Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// One request and the whole packet it must give. build writes into a buffer of kBufferSize bytes
// and returns the length used; name only labels a failure.
struct RequestCase {
    const char* name;
    std::function<size_t(uint8_t*)> build;
    std::vector<uint8_t> expected;
};

NcfDnsSettings SampleDns()
{
    NcfDnsSettings d;
    // Zeroing ends both texts with a NUL and leaves the unused server slots at 0.
    std::memset(&d, 0, sizeof d);
    d.nameFlags[0] = 0x01;
    d.nameFlags[1] = 0x02;
    std::strcpy(d.firstName, "printer1");
    d.nameExtra[0] = 0x77;  // not part of the set request
    std::strcpy(d.secondName, "example.local");
    d.serverFlags[0] = 0x03;
    d.serverFlags[1] = 0x04;
    // Sets how many addresses go out: the servers request has 2 flag bytes, 1 count byte and 2 * 4
    // address bytes, 11 in all, which is its length field 000B.
    d.serverCount = 2;
    d.servers[0] = Ip(10, 0, 0, 53);
    d.servers[1] = Ip(8, 8, 4, 4);
    return d;
}

// Keys 0 and 2 are present, key 1 is absent through the memset and key 3 is absent although it has
// bytes. The WEP request must therefore hold AAAAA and CCCCC only: 6 MAC bytes, 4 more and 2 * 5
// key bytes make 20, or 0014. The channel and the ssid show up in neither wireless request.
NcfWirelessSettings SampleWireless()
{
    NcfWirelessSettings w;
    std::memset(&w, 0, sizeof w);
    w.channel = 6;
    std::strcpy(w.ssid, "shop");
    w.mode = 4;
    w.encryption = 1;
    w.keyIndex = 2;
    w.keyLength = 5;
    w.keys[0].present = 1;
    std::memcpy(w.keys[0].key, "AAAAA", 5);
    w.keys[2].present = 1;
    std::memcpy(w.keys[2].key, "CCCCC", 5);
    w.keys[3].present = 0;
    std::memcpy(w.keys[3].key, "DDDDD", 5);  // absent keys are not sent
    return w;
}

// Every expected packet begins with these 5 bytes, then a type letter, a 4-byte command, 2 zero
// bytes and a 2-byte length, high byte first: 14 bytes of header.
const std::string kHdr = "4B4F525641";  // "KORVA"

// The text requests have a fixed size: the location set announces 0100, or 256 data bytes, and is
// padded to 14 + 256 = 270 however short the text is. The names set puts its first text at 16,
// behind the header and two flags, and its second at 79; it ends at 331, and 331 - 14 = 317 is the
// 013D in its header.
std::vector<RequestCase> Cases()
{
    // The lambdas capture these samples by value because they run after Cases() has returned; a
    // reference capture would dangle.
    const NcfDnsSettings dns = SampleDns();
    const NcfWirelessSettings w = SampleWireless();
    // In a sequence request the password follows its own 2-byte count. The data is then 6 + 1 + 2
    // + 2 + 2 = 13 bytes, the 000D of the login, commit, logout and reset cases.
    const uint8_t pw[] = {'p', 'w'};
    return {
        {"device info query", [](uint8_t* b) { return BuildQuery(b, kCmdDeviceInfo); },
         Hex(kHdr + "51 00000000 0000 0000")},
        {"discovery", [](uint8_t* b) { return BuildDiscovery(b); }, Hex(kHdr + "50 00000000 0000 0000")},
        {"serial text query", [](uint8_t* b) { return BuildQuery(b, kCmdSerialText); },
         Hex(kHdr + "51 03000003 0000 0000")},
        {"reset control", [](uint8_t* b) { const uint8_t one = 1; return BuildControl(b, kCmdReset, &one, 1); },
         Hex(kHdr + "43 03000012 0000 0001 01")},
        {"clear buffer control", [](uint8_t* b) { return BuildControl(b, kCmdClearBuffer, nullptr, 0); },
         Hex(kHdr + "43 03000013 0000 0000")},
        {"force send control",
         [](uint8_t* b) { const uint8_t v = 0x5A; return BuildControl(b, kCmdForceSend, &v, 1); },
         Hex(kHdr + "43 03000015 0000 0001 5A")},
        {"location set", [](uint8_t* b) { return BuildSetText(b, kCmdLocation, "Lab 2"); },
         PadTo(Concat(Hex(kHdr + "53 00000003 0000 0100"), Text("Lab 2")), 270)},
        {"administrator set", [](uint8_t* b) { return BuildSetText(b, kCmdAdmin, "Ann"); },
         PadTo(Concat(Hex(kHdr + "53 00000004 0000 0100"), Text("Ann")), 270)},
        {"tcp/ip set",
         [](uint8_t* b) {
             // The data is 1 leading byte, 6 for the MAC, 2 for 0x8000 and three addresses of 4,
             // so 21 bytes, or 0015.
             return BuildSetTcpIp(b, kMac, 0x8000, Ip(192, 168, 0, 50), Ip(255, 255, 255, 0), Ip(192, 168, 0, 1));
         },
         Hex(kHdr + "53 00000010 0000 0015 01 0026AB123456 8000 C0A80032 FFFFFF00 C0A80001")},
        {"names set", [dns](uint8_t* b) { return BuildSetNames(b, dns); },
         PadTo(Concat(PadTo(Concat(Hex(kHdr + "53 00000011 0000 013D 01 02"), Text("printer1")), 79),
                      Text("example.local")),
               331)},
        {"dns servers set", [dns](uint8_t* b) { return BuildSetDnsServers(b, dns); },
         Hex(kHdr + "53 00000012 0000 000B 03 04 02 0A000035 08080404")},
        {"wireless mode set", [w](uint8_t* b) { return BuildSetWirelessMode(b, kMac, w); },
         Hex(kHdr + "53 00000064 0000 0009 0026AB123456 04 01 02")},
        {"wep keys set", [w](uint8_t* b) { return BuildSetWepKeys(b, kMac, w); },
         Concat(Hex(kHdr + "53 00000052 0000 0014 0026AB123456 05 00 02 05"), Text("AAAAACCCCC"))},
        {"sequence query", [](uint8_t* b) { return BuildQuery(b, kCmdSequence); },
         Hex(kHdr + "51 00000100 0000 0000")},
        {"digest probe", [](uint8_t* b) { return BuildSequence(b, kMac, kStepDigestProbe, nullptr, 0); },
         Hex(kHdr + "53 00000100 0000 000B 0026AB123456 50 0000 0000")},
        {"login", [pw](uint8_t* b) { return BuildSequence(b, kMac, kStepLogin, pw, 2); },
         Hex(kHdr + "53 00000100 0000 000D 0026AB123456 F0 000A 0002 7077")},
        {"commit", [pw](uint8_t* b) { return BuildSequence(b, kMac, kStepCommit, pw, 2); },
         Hex(kHdr + "53 00000100 0000 000D 0026AB123456 01 0012 0002 7077")},
        {"logout", [pw](uint8_t* b) { return BuildSequence(b, kMac, kStepLogout, pw, 2); },
         Hex(kHdr + "53 00000100 0000 000D 0026AB123456 00 0000 0002 7077")},
        {"factory reset", [pw](uint8_t* b) { return BuildSequence(b, kMac, kStepReset, pw, 2); },
         Hex(kHdr + "53 00000100 0000 000D 0026AB123456 FE 0101 0002 7077")},
        {"login with digest",
         [](uint8_t* b) {
             // In digest mode PutPassword turns the six characters into 32 lowercase hex digits
             // and returns 32. The count becomes 0020 and the data 11 + 32 = 43 bytes, or 002B.
             uint8_t field[kPasswordMax];
             const int n = PutPassword("secret", true, kMac, field);
             return BuildSequence(b, kMac, kStepLogin, field, size_t(n));
         },
         Concat(Hex(kHdr + "53 00000100 0000 002B 0026AB123456 F0 000A 0020"),
                Text("fc5c7db7f149eca4fee73480208ccd80"))},
        {"login with empty password in digest mode",
         [](uint8_t* b) {
             // An empty password is not digested: PutPassword returns 0, the count is 0000 and
             // only the 11 fixed bytes remain.
             uint8_t field[kPasswordMax];
             const int n = PutPassword("", true, kMac, field);
             return BuildSequence(b, kMac, kStepLogin, field, size_t(n));
         },
         Hex(kHdr + "53 00000100 0000 000B 0026AB123456 F0 000A 0000")},
    };
}

}  // namespace

TEST(NcfRequests, EveryRequestHasItsExactBytes)
{
    for (const RequestCase& c : Cases()) {
        uint8_t buf[kBufferSize];
        // With a filler other than zero, padding that a builder forgets to write shows up as EE
        // instead of passing by luck.
        std::memset(buf, 0xEE, sizeof buf);
        const size_t n = c.build(buf);
        // Compared as hex text, so a failure prints readable bytes.
        EXPECT_EQ(ToHex(c.expected), ToHex(std::vector<uint8_t>(buf, buf + n))) << c.name;
        // The length field counts exactly the bytes after the header.
        ASSERT_GE(n, kHeaderSize) << c.name;
        // The length is big-endian: 01 00 in a location set gives 256. The check before it keeps
        // the unsigned subtraction from wrapping when a builder returns 0.
        EXPECT_EQ(n - kHeaderSize, size_t(buf[12] << 8 | buf[13])) << c.name;
    }
}

// A builder reports a refusal by returning length 0, so a caller has to test for it before
// sending.
TEST(NcfRequests, RefusesWhatDoesNotFitInsteadOfCutting)
{
    uint8_t buf[kBufferSize];
    // The text field has 256 bytes including the NUL: 256 characters need 257 and are refused, 255
    // just fit and give 14 + 256 = 270.
    EXPECT_EQ(0u, BuildSetText(buf, kCmdLocation, std::string(256, 'x').c_str()));
    EXPECT_EQ(270u, BuildSetText(buf, kCmdLocation, std::string(255, 'x').c_str()));
    EXPECT_EQ(0, buf[269]);  // the 255-character text keeps its NUL

    NcfDnsSettings dns = SampleDns();
    // Nine servers are more than one request takes; the builder must not send a shortened list.
    dns.serverCount = 9;
    EXPECT_EQ(0u, BuildSetDnsServers(buf, dns));

    NcfWirelessSettings w = SampleWireless();
    // The key bytes stay in place, so the refusal depends on the present flags alone: without a
    // present key there is nothing to send.
    for (NcfWepKey& k : w.keys) k.present = 0;
    EXPECT_EQ(0u, BuildSetWepKeys(buf, kMac, w));

    std::vector<uint8_t> longField(kPasswordMax + 1, 'p');
    EXPECT_EQ(0u, BuildSequence(buf, kMac, kStepLogin, longField.data(), longField.size()));
}

TEST(NcfRequests, NameTextsThatFillTheirFieldStayTerminated)
{
    NcfDnsSettings dns;
    // Fills the whole structure, so neither text has a NUL and the builder has to stop at its own
    // limits.
    std::memset(&dns, 'n', sizeof dns);
    // Left uninitialised, so the zeros expected below have to be written by the builder.
    uint8_t buf[kBufferSize];
    ASSERT_EQ(331u, BuildSetNames(buf, dns));
    EXPECT_EQ('n', buf[16 + 59]);
    EXPECT_EQ(0, buf[16 + 60]);  // 60 bytes copied, room to 78 stays zero
    EXPECT_EQ(0, buf[78]);
    // The second text starts at 79, so its 251st byte is at 329 and the last byte of the request,
    // 330, is left for the NUL.
    EXPECT_EQ('n', buf[79 + 250]);
    EXPECT_EQ(0, buf[330]);  // at most 251 bytes of the second text
}

// Queries (Q) and sets (S) get another type letter when broadcast, while C and P come back
// unchanged. P is also the type byte of the discovery request, 50 in hex.
TEST(NcfRequests, BroadcastLetters)
{
    EXPECT_EQ('P', ToBroadcastType('Q'));
    EXPECT_EQ('I', ToBroadcastType('S'));
    EXPECT_EQ('C', ToBroadcastType('C'));
    EXPECT_EQ('P', ToBroadcastType('P'));
}
