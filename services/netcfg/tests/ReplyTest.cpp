// Reading every reply, and refusing replies shorter than the fields read.
#include "netcfg/NcfBytes.h"
#include "netcfg/NcfReplies.h"
#include "TestBytes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

using namespace ncf;
using namespace ncftest;

namespace {

// Builds device replies byte by byte and hands them to the readers, checking the fields they
// deliver and the length at which they start to refuse. Reply lays down the common 14-byte header
// over zeros: a five-letter mark, the letter at 5, the command at 6, the status at 10 and the
// count of bytes after the header at 12. A 35-byte reply thus announces 21. The length must be at
// least 14, or that count would wrap. Tests then write their own fields behind the header and
// often call a reader again with one byte less.
std::vector<uint8_t> Reply(char letter, uint32_t command, uint16_t status, size_t length)
{
    std::vector<uint8_t> r(length, 0);
    std::memcpy(r.data(), "KORVA", 5);
    r[5] = uint8_t(letter);
    PutU32(&r[6], command);
    PutU16(&r[10], status);
    PutU16(&r[12], uint16_t(length - 14));
    return r;
}

// Adds the device information fields to a 'q' reply for command 0. The numbers differ from field
// to field, so a value read from a wrong offset shows up in the comparisons.
std::vector<uint8_t> DeviceInfoReply(uint16_t status, const char* name, uint8_t hwMajor, size_t length)
{
    std::vector<uint8_t> r = Reply('q', 0, status, length);
    // The terminator is not copied; the zeros already in the reply end the name.
    std::memcpy(&r[14], name, std::strlen(name));
    PutU32(&r[46], 0x01020304);
    r[50] = hwMajor;
    r[51] = 0x05;
    r[52] = 0x02;
    r[53] = 0x31;
    const uint8_t mac[6] = {0x00, 0x26, 0xAB, 0x12, 0x34, 0x56};
    std::memcpy(&r[54], mac, 6);
    PutU32(&r[60], 0x11111111);
    PutU32(&r[64], 0x22222222);
    // The extended part, bytes 68 to 75, is written only when it fits whole. A 70-byte reply can
    // therefore carry the extended status without the data that belongs to it.
    if (length >= 76) {
        r[68] = 0xA0;
        r[69] = 2;
        PutU32(&r[72], 4);
    }
    return r;
}

// Holds a reply against the end of a readable page, with a page that cannot be read behind it:
// a reader that looks past the reply's length stops the test with an access violation.
class FencedReply {
public:
    // Takes at most one page of bytes. They are placed so that the last one ends the first page:
    // with 4096-byte pages, 11 bytes start at offset 4085. An empty reply starts right on the
    // closed page, so reading even one byte of it faults.
    explicit FencedReply(const std::vector<uint8_t>& bytes)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        // VirtualProtect fails without a place for the old protection, even though nobody reads it
        // here.
        DWORD old;
        VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
        data_ = base_ + page_ - bytes.size();
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    }
    // MEM_RELEASE wants the address VirtualAlloc returned and a size of 0, which is why base_ is
    // kept besides data_.
    ~FencedReply() { VirtualFree(base_, 0, MEM_RELEASE); }
    // A copy would release the same pages a second time.
    FencedReply(const FencedReply&) = delete;
    FencedReply& operator=(const FencedReply&) = delete;

    const uint8_t* data() const { return data_; }

private:
    size_t page_ = 0;
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
};

}  // namespace

TEST(NcfReplies, ShortRepliesAreNotReadPastTheirEnd)
{
    // Every reader refuses a reply cut before its status (bytes 10-11) without reading it.
    for (int length = 0; length <= 11; ++length) {
        // The reply is cut from a complete one, so its mark, letter and command are right as far
        // as they arrive.
        const std::vector<uint8_t> full = Reply('q', 0x61, 0, 64);
        const FencedReply r(std::vector<uint8_t>(full.begin(), full.begin() + length));
        NcfWiFiStatus ws{};
        uint8_t asb[12];
        uint32_t first = 0, second = 0, address = 0;
        EXPECT_EQ(NCF_ERR_REPLY, ReadWiFiStatus(r.data(), length, ws)) << length;
        EXPECT_EQ(NCF_ERR_REPLY, ReadAsb(r.data(), length, asb)) << length;
        EXPECT_EQ(NCF_ERR_REPLY, ReadBufferSize(r.data(), length, &first, &second)) << length;
        EXPECT_EQ(NCF_ERR_REPLY, ReadConnectionIp(r.data(), length, &address)) << length;
        // The readers that answer yes or no have no error code; false is their refusal.
        EXPECT_FALSE(ReadDigestMode(r.data(), length)) << length;
        DeviceInfo info{};
        EXPECT_EQ(NCF_ERR_REPLY, ReadDeviceInfo(r.data(), length, info)) << length;
        EXPECT_FALSE(IsReplyTo(r.data(), length, 'Q', 0x61)) << length;
    }
}

TEST(NcfReplies, HeaderChecks)
{
    const std::vector<uint8_t> r = Reply('q', 0x10, 0, 35);
    // The caller names the letter of its request, 'Q', and the reply must carry the lower-case
    // form, 'q'.
    EXPECT_TRUE(IsReplyTo(r.data(), int(r.size()), 'Q', 0x10));
    EXPECT_FALSE(IsReplyTo(r.data(), int(r.size()), 'Q', 0x11));      // another command
    EXPECT_FALSE(IsReplyTo(r.data(), int(r.size()), 'S', 0x10));      // another letter
    EXPECT_FALSE(IsReplyTo(r.data(), 13, 'Q', 0x10));                 // shorter than a header
    std::vector<uint8_t> upper = r;
    upper[5] = 'Q';
    EXPECT_FALSE(IsReplyTo(upper.data(), int(upper.size()), 'Q', 0x10));  // our own request echoed
    std::vector<uint8_t> bad = r;
    bad[0] = 'X';
    EXPECT_FALSE(IsReplyTo(bad.data(), int(bad.size()), 'Q', 0x10));
}

TEST(NcfReplies, DeviceInformation)
{
    // The three flags count only where the result is NCF_OK; in the refused cases they just fill
    // the row.
    struct Case {
        const char* what;
        std::vector<uint8_t> reply;
        int result;
        bool wireless, newHardware, serialText;
    } cases[] = {
        {"plain wired", DeviceInfoReply(0, "QJ-100", 0x10, 68), NCF_OK, false, false, false},
        {"plain with serial text", DeviceInfoReply(0, "QJ-W710", 0x20, 68), NCF_OK, false, true, true},
        {"extended wireless", DeviceInfoReply(0xE000, "QJ-500", 0x21, 76), NCF_OK, true, true, true},
        {"too short", DeviceInfoReply(0, "QJ-W710", 0x20, 67), NCF_ERR_REPLY, false, false, false},
        {"extended without its extra bytes", DeviceInfoReply(0xE000, "QJ-500", 0x21, 70), NCF_ERR_REPLY, false,
         false, false},
    };
    for (const Case& c : cases) {
        DeviceInfo info{};
        EXPECT_EQ(c.result, ReadDeviceInfo(c.reply.data(), int(c.reply.size()), info)) << c.what;
        if (c.result != NCF_OK) continue;
        EXPECT_EQ(c.wireless, info.wireless) << c.what;
        EXPECT_EQ(c.newHardware, info.newHardware) << c.what;
        EXPECT_EQ(c.serialText, info.serialText) << c.what;
    }
}

TEST(NcfReplies, DeviceRecords)
{
    const uint32_t sender = 0x0A01A8C0;
    NcfDeviceRecord rec;
    std::vector<uint8_t> r = DeviceInfoReply(0xE000, "QJ-500", 0x21, 76);
    // The letter does not decide here: the next reply keeps its 'q' and is accepted as well.
    r[5] = 'p';
    ASSERT_TRUE(ReadDeviceRecord(r.data(), int(r.size()), sender, rec));
    EXPECT_EQ(sender, rec.address);
    EXPECT_EQ(0xE000u, rec.status);
    EXPECT_EQ(1, rec.wireless);
    EXPECT_STREQ("QJ-500", rec.name);
    EXPECT_EQ(0u, rec.zero);
    EXPECT_EQ(0x01020304u, rec.value46);
    // Two version bytes are joined with the first one high: 0x21 and 0x05 give 0x2105.
    EXPECT_EQ(0x2105, rec.hardwareVersion);
    EXPECT_EQ(0x0231, rec.softwareVersion);
    EXPECT_EQ(0x56, rec.mac[5]);
    EXPECT_EQ(0x11111111u, rec.value60);
    EXPECT_EQ(0x22222222u, rec.value64);
    EXPECT_EQ(0xA0, rec.extended[0]);
    EXPECT_EQ(2, rec.extended[1]);
    EXPECT_EQ(4u, rec.capability);

    // rec still holds the extended values of the reply before, so the zeros expected below show
    // that a plain reply clears them.
    r = DeviceInfoReply(0, "QJ-100", 0x10, 68);
    ASSERT_TRUE(ReadDeviceRecord(r.data(), int(r.size()), sender, rec));
    EXPECT_EQ(0u, rec.capability);
    EXPECT_EQ(0, rec.extended[0]);

    r = DeviceInfoReply(0, "XY-100", 0x10, 68);  // not one of the maker's interfaces
    EXPECT_FALSE(ReadDeviceRecord(r.data(), int(r.size()), sender, rec));
    r = DeviceInfoReply(0xE000, "XY-100", 0x10, 76);
    // Replaces the 4 that DeviceInfoReply wrote; 0x03 has the two lower bits set but not that one.
    PutU32(&r[72], 0x03);  // no serial-text capability
    EXPECT_FALSE(ReadDeviceRecord(r.data(), int(r.size()), sender, rec));
    r = DeviceInfoReply(0, "QJ-100", 0x10, 60);
    EXPECT_FALSE(ReadDeviceRecord(r.data(), int(r.size()), sender, rec));
    r = DeviceInfoReply(0x1000, "QJ-100", 0x10, 68);  // other status
    EXPECT_FALSE(ReadDeviceRecord(r.data(), int(r.size()), sender, rec));
}

TEST(NcfReplies, SequenceReplies)
{
    // The address ends at byte 19, yet the reader wants the whole 25 bytes: 24 are refused
    // although they contain all of it.
    std::vector<uint8_t> r = Reply('q', 0x100, 0, 25);
    r[14] = 0xAA;
    r[19] = 0xBB;
    uint8_t mac[6] = {};
    EXPECT_EQ(NCF_OK, ReadMacAddress(r.data(), 25, mac));
    EXPECT_EQ(0xAA, mac[0]);
    EXPECT_EQ(0xBB, mac[5]);
    EXPECT_EQ(NCF_ERR_REPLY, ReadMacAddress(r.data(), 24, mac));

    std::vector<uint8_t> d = Reply('s', 0x100, 0xE000, 41);
    // Byte 40 is the last of the 41, so a reply one byte shorter has lost the flag. Only the value
    // 1 is taken as digest mode; 2 is not.
    d[40] = 1;
    EXPECT_TRUE(ReadDigestMode(d.data(), 41));
    EXPECT_FALSE(ReadDigestMode(d.data(), 40));
    d[40] = 2;
    EXPECT_FALSE(ReadDigestMode(d.data(), 41));
    // The flag is set back to 1 first, so that the status alone makes the last check fail.
    d[40] = 1;
    PutU16(&d[10], 0);
    EXPECT_FALSE(ReadDigestMode(d.data(), 41));
}

TEST(NcfReplies, TcpIpAndSerialText)
{
    std::vector<uint8_t> r = Reply('q', 0x10, 0, 35);
    PutU16(&r[21], 0);  // a device value 0 reads as a fixed address
    const uint8_t addr[12] = {192, 168, 0, 50, 255, 255, 255, 0, 192, 168, 0, 1};
    // Address, mask and gateway stand one after another from byte 23 to 34 in network order and
    // arrive in the settings with their bytes unchanged.
    std::memcpy(&r[23], addr, 12);
    NcfTcpIpSettings t{};
    ASSERT_EQ(NCF_OK, ReadTcpIp(r.data(), 35, t));
    EXPECT_EQ(NCF_MODE_FIXED, t.mode);
    EXPECT_EQ(0, std::memcmp(&t.address, addr, 4));
    EXPECT_EQ(0, std::memcmp(&t.mask, addr + 4, 4));
    EXPECT_EQ(0, std::memcmp(&t.gateway, addr + 8, 4));
    PutU16(&r[21], 4);
    ASSERT_EQ(NCF_OK, ReadTcpIp(r.data(), 35, t));
    EXPECT_EQ(NCF_MODE_DHCP, t.mode);
    EXPECT_EQ(NCF_ERR_REPLY, ReadTcpIp(r.data(), 34, t));

    std::vector<uint8_t> s = Reply('q', 0x03000003, 0, 40);
    // Eight bytes are the seven characters and their terminator. The text starts at byte 20, so a
    // length of 24 leaves four characters, "SN12", and a length of 20 leaves none, which is an
    // error.
    std::memcpy(&s[20], "SN12345", 8);
    char serial[80];
    ASSERT_EQ(NCF_OK, ReadSerialText(s.data(), 40, serial));
    EXPECT_STREQ("SN12345", serial);
    // A text cut by the end of the datagram ends there; a long one is held to 79 characters.
    ASSERT_EQ(NCF_OK, ReadSerialText(s.data(), 24, serial));
    EXPECT_STREQ("SN12", serial);
    std::vector<uint8_t> longText = Reply('q', 0x03000003, 0, 200);
    // 150 characters without an end are more than serial can hold: 79 and the terminator fill its
    // 80 bytes.
    std::memset(&longText[20], 'Z', 150);
    ASSERT_EQ(NCF_OK, ReadSerialText(longText.data(), 200, serial));
    EXPECT_EQ(79u, std::strlen(serial));
    EXPECT_EQ(NCF_ERR_REPLY, ReadSerialText(s.data(), 20, serial));
}

TEST(NcfReplies, Wireless)
{
    std::vector<uint8_t> info = Reply('q', 0x51, 0, 80);
    info[21] = 11;
    // The name uses all 32 bytes and has no terminator among them, so ssid must have a zero behind
    // them for strlen to give 32.
    std::memset(&info[22], 'S', 32);
    NcfWirelessSettings w{};
    ASSERT_EQ(NCF_OK, ReadWirelessInfo(info.data(), 80, w));
    EXPECT_EQ(11, w.channel);
    EXPECT_EQ(32u, std::strlen(w.ssid));
    EXPECT_EQ(NCF_ERR_REPLY, ReadWirelessInfo(info.data(), 79, w));

    std::vector<uint8_t> mode = Reply('q', 0x64, 0, 34);
    // The reply carries no key length; the reader derives it from the encryption value: none for
    // 0, 5 for 1, and 13 for 2 and 3.
    const struct { uint8_t enc; uint8_t keyLength; } lengths[] = {{0, 0}, {1, 5}, {2, 13}, {3, 13}};
    for (const auto& l : lengths) {
        mode[20] = 5;
        mode[21] = l.enc;
        mode[22] = 2;
        ASSERT_EQ(NCF_OK, ReadWirelessMode(mode.data(), 34, w));
        EXPECT_EQ(5, w.mode);
        EXPECT_EQ(l.enc, w.encryption);
        // The reply holds 2 in byte 22 and the settings get 3: the reader adds one.
        EXPECT_EQ(3, w.keyIndex);
        EXPECT_EQ(l.keyLength, w.keyLength);
    }
    EXPECT_EQ(NCF_ERR_REPLY, ReadWirelessMode(mode.data(), 33, w));

    std::vector<uint8_t> st = Reply('q', 0x61, 0, 64);
    st[20] = 7;
    // Bytes 21 and 22 form one number with the high byte first, 0x1234.
    st[21] = 0x12;
    st[22] = 0x34;
    st[23] = 1; st[24] = 2; st[25] = 3;
    // Marks at the first and last byte of a group show where it begins and ends.
    st[26] = 4; st[29] = 5;
    st[30] = 6; st[31] = 8;
    st[32] = 'x'; st[63] = 'y';
    NcfWiFiStatus ws{};
    ASSERT_EQ(NCF_OK, ReadWiFiStatus(st.data(), 64, ws));
    EXPECT_EQ(7, ws.state);
    EXPECT_EQ(0x1234, ws.value);
    EXPECT_EQ(3, ws.bytes23to25[2]);
    EXPECT_EQ(5, ws.bytes26to29[3]);
    EXPECT_EQ(8, ws.bytes30to31[1]);
    EXPECT_EQ('x', ws.bytes32to63[0]);
    EXPECT_EQ('y', ws.bytes32to63[31]);
    EXPECT_EQ(NCF_ERR_REPLY, ReadWiFiStatus(st.data(), 63, ws));
    // The length is right again, so the refusal comes from the status.
    PutU16(&st[10], 0x1000);
    EXPECT_EQ(NCF_ERR_REPLY, ReadWiFiStatus(st.data(), 64, ws));
}

TEST(NcfReplies, NamesAndDnsServers)
{
    std::vector<uint8_t> n = Reply('q', 0x11, 0, 331);
    n[14] = 1; n[15] = 2;
    // Neither name is copied with its terminator; the zeros of the reply end both.
    std::memcpy(&n[16], "printer1", 8);
    n[76] = 0x76; n[77] = 0x77; n[78] = 0x78;
    std::memcpy(&n[79], "example.local", 13);
    n[330] = 'E';
    NcfDnsSettings d{};
    ASSERT_EQ(NCF_OK, ReadNames(n.data(), 331, d));
    EXPECT_EQ(2, d.nameFlags[1]);
    EXPECT_STREQ("printer1", d.firstName);
    EXPECT_EQ(0x77, d.nameExtra[1]);
    EXPECT_EQ(0x78, d.nameExtraByte);
    EXPECT_STREQ("example.local", d.secondName);
    // The second name starts at byte 79, so the last byte of the reply, 330, is its index 251.
    EXPECT_EQ('E', d.secondName[251]);
    EXPECT_EQ(NCF_ERR_REPLY, ReadNames(n.data(), 330, d));

    std::vector<uint8_t> s = Reply('q', 0x12, 0, 25);
    // Two flag bytes, then the count, then four bytes for each server: 17 + 2 * 4 = 25, the
    // shortest length that holds both.
    s[14] = 3; s[15] = 4; s[16] = 2;
    const uint8_t servers[8] = {10, 0, 0, 53, 8, 8, 4, 4};
    std::memcpy(&s[17], servers, 8);
    ASSERT_EQ(NCF_OK, ReadDnsServers(s.data(), 25, d));
    EXPECT_EQ(3, d.serverFlags[0]);
    EXPECT_EQ(2, d.serverCount);
    EXPECT_EQ(0, std::memcmp(d.servers, servers, 8));
    EXPECT_EQ(NCF_ERR_REPLY, ReadDnsServers(s.data(), 24, d));  // count says more than arrived

    NcfDnsSettings many{};
    s[16] = 9;
    // Room for all nine servers, 17 + 9 * 4 = 53 bytes, so the length cannot be the reason for the
    // error. Flags and count are still delivered, but no address is: the first one in the reply is
    // not zero, while many.servers[0] stays 0.
    s.resize(17 + 36);
    EXPECT_EQ(NCF_ERR_STATUS, ReadDnsServers(s.data(), int(s.size()), many));
    EXPECT_EQ(3, many.serverFlags[0]);
    EXPECT_EQ(9, many.serverCount);
    EXPECT_EQ(0u, many.servers[0]);
}

TEST(NcfReplies, TextsAndPrinterValues)
{
    std::vector<uint8_t> t = Reply('q', 3, 0, 270);
    // The text field runs from byte 14 to 269, 256 bytes in all, and a reply without its last byte
    // is refused even though the text itself is complete.
    std::memcpy(&t[14], "Back office", 11);
    char text[256];
    ASSERT_EQ(NCF_OK, ReadText(t.data(), 270, text));
    EXPECT_STREQ("Back office", text);
    EXPECT_EQ(NCF_ERR_REPLY, ReadText(t.data(), 269, text));

    std::vector<uint8_t> a = Reply('q', 0x03000014, 0, 27);
    // The twelve status bytes begin at 15, not directly behind the header; the rising values, 0x40
    // to 0x4B, would reveal a shift by one.
    for (int i = 0; i < 12; ++i) a[15 + i] = uint8_t(0x40 + i);
    uint8_t asb[12];
    ASSERT_EQ(NCF_OK, ReadAsb(a.data(), 27, asb));
    EXPECT_EQ(0x40, asb[0]);
    EXPECT_EQ(0x4B, asb[11]);
    EXPECT_EQ(NCF_ERR_REPLY, ReadAsb(a.data(), 26, asb));

    std::vector<uint8_t> b = Reply('q', 0x03000010, 0, 22);
    PutU32(&b[14], 4096);
    PutU32(&b[18], 0x10000);
    uint32_t first = 0, second = 0;
    ASSERT_EQ(NCF_OK, ReadBufferSize(b.data(), 22, &first, &second));
    EXPECT_EQ(4096u, first);
    EXPECT_EQ(0x10000u, second);
    EXPECT_EQ(NCF_ERR_REPLY, ReadBufferSize(b.data(), 21, &first, &second));
    // At full length, a status of 1 is enough for a refusal.
    PutU16(&b[10], 1);
    EXPECT_EQ(NCF_ERR_REPLY, ReadBufferSize(b.data(), 22, &first, &second));

    std::vector<uint8_t> c = Reply('q', 0x03000017, 0, 18);
    c[14] = 192; c[15] = 168; c[16] = 0; c[17] = 9;
    uint32_t conn = 0;
    ASSERT_EQ(NCF_OK, ReadConnectionIp(c.data(), 18, &conn));
    // Comparing memory rather than numbers checks that the address keeps its network byte order.
    EXPECT_EQ(0, std::memcmp(&conn, &c[14], 4));
    EXPECT_EQ(NCF_ERR_REPLY, ReadConnectionIp(c.data(), 17, &conn));
}
