// The simulated interface's own rules: passwords, busy replies, silence, requests by MAC.
#include "NetifDevice.h"
#include "NetifMd5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using vqnetif::NetifDevice;

namespace {

// Builds a 14-byte header followed by the data: a five-byte tag, the letter, the command in four
// bytes, two zero bytes where a reply carries its status, and the data length in two bytes.
// Numbers go high byte first, so command 0x100 becomes 00 00 01 00.
std::vector<uint8_t> Request(char letter, uint32_t command, const std::vector<uint8_t>& data = {})
{
    std::vector<uint8_t> r = {'K', 'O', 'R', 'V', 'A', uint8_t(letter), uint8_t(command >> 24), uint8_t(command >> 16),
                              uint8_t(command >> 8), uint8_t(command), 0, 0, uint8_t(data.size() >> 8),
                              uint8_t(data.size())};
    for (uint8_t b : data) r.push_back(b);
    return r;
}

// The data is the MAC, the step, two zero bytes and a two-byte field length, 11 bytes before the
// field itself. With an empty field the whole request is 14 + 11 = 25 bytes.
std::vector<uint8_t> Step(const uint8_t* mac, uint8_t step, const std::string& field, char letter = 'S')
{
    std::vector<uint8_t> d(mac, mac + 6);
    d.push_back(step);
    d.push_back(0);
    d.push_back(0);
    d.push_back(uint8_t(field.size() >> 8));
    d.push_back(uint8_t(field.size()));
    d.insert(d.end(), field.begin(), field.end());
    return Request(letter, 0x100, d);
}

// Needs at least 12 bytes; 0x10 and 0x00 at offsets 10 and 11 give 0x1000.
uint16_t Status(const std::vector<uint8_t>& r) { return uint16_t(r[10] << 8 | r[11]); }

// Busy replies come first, so the last reply holds the real result. 0xFFFF stands for silence.
uint16_t LastStatus(NetifDevice& d, const std::vector<uint8_t>& req)
{
    const auto replies = d.Handle(req.data(), req.size());
    return replies.empty() ? 0xFFFF : Status(replies.back());
}

// Must equal the device's default MAC, since no test configures one.
const uint8_t kMac[6] = {0x00, 0x26, 0xAB, 0x12, 0x34, 0x56};

}  // namespace

TEST(NetifDevice, Md5KnownValues)
{
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", vqnetif::Md5Hex(""));
    // The hashed text is the password followed directly by the MAC in upper-case hexadecimal with
    // colons.
    EXPECT_EQ("fcc67d62c89669ef732a3c20bdf96b68", vqnetif::Md5Hex("secret00:26:AB:12:34:56"));
}

TEST(NetifDevice, SerialNumberIsTheFactoryPasswordPlainOrDigest)
{
    NetifDevice d;
    ASSERT_TRUE(d.Configure("serial=SN-1"));
    EXPECT_EQ(0x1000, LastStatus(d, Step(kMac, 0xF0, "")));
    EXPECT_EQ(0x0000, LastStatus(d, Step(kMac, 0xF0, "SN-1")));
    // Relies on the login just before it; from here on the serial number is refused.
    EXPECT_EQ(0x0000, LastStatus(d, Step(kMac, 0x01, "new")));  // commit keeps "new"
    EXPECT_EQ(0x1000, LastStatus(d, Step(kMac, 0xF0, "SN-1")));
    EXPECT_EQ(0x0000, LastStatus(d, Step(kMac, 0xF0, "new")));

    ASSERT_TRUE(d.Configure("digest=1"));
    EXPECT_EQ(0xE000, LastStatus(d, Step(kMac, 0x50, "")));
    EXPECT_EQ(0x0000, LastStatus(d, Step(kMac, 0xF0, vqnetif::Md5Hex("new00:26:AB:12:34:56"))));
    EXPECT_EQ(0x1000, LastStatus(d, Step(kMac, 0xF0, vqnetif::Md5Hex("old00:26:AB:12:34:56"))));
}

TEST(NetifDevice, SetsNeedALogin)
{
    NetifDevice d;
    std::vector<uint8_t> text(256, 0);
    std::memcpy(text.data(), "Hall", 4);
    EXPECT_EQ(0x1000, LastStatus(d, Request('S', 3, text)));
    // The default serial number serves as the password here.
    ASSERT_EQ(0, LastStatus(d, Step(kMac, 0xF0, "K710-000123")));
    EXPECT_EQ(0, LastStatus(d, Request('S', 3, text)));
    EXPECT_NE(std::string::npos, d.Dump().find("location=Hall\n"));
}

TEST(NetifDevice, BusySilenceAndMacAddressing)
{
    NetifDevice d;
    ASSERT_TRUE(d.Configure("busy=2"));
    auto replies = d.Handle(Request('Q', 0).data(), 14);
    ASSERT_EQ(3u, replies.size());
    EXPECT_EQ(0x2000, Status(replies[0]));
    EXPECT_EQ(0x2000, Status(replies[1]));
    EXPECT_EQ(68u, replies[2].size());
    EXPECT_EQ('q', replies[2][5]);

    const uint8_t other[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(d.Configure("busy=0"));
    // The request vector lives until the end of the full expression, so its pointer stays valid
    // during Handle.
    EXPECT_TRUE(d.Handle(Step(other, 0x50, "", 'I').data(), 25).empty());
    // Exactly one reply, because busy is back to 0.
    EXPECT_EQ(1u, d.Handle(Step(kMac, 0x50, "", 'I').data(), 25).size());

    ASSERT_TRUE(d.Configure("silent=1"));
    EXPECT_TRUE(d.Handle(Request('Q', 0).data(), 14).empty());
}
