/*
 * These tests pin down the bytes that the basic, full and data-edit packet builders make from a
 * ReaderConfig. Expected packets are put together by hand from item lists and framed with STX,
 * 'S', ETX and an LRC, then compared whole; other tests walk the items and ask only which ids are
 * present. The rest covers the size argument, which brings in the capacity and takes out the
 * length, the needed size or zero.
 */
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/SettingsPackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace stripetuner;

namespace {

// The three builders share this signature, so one loop can run the same checks over them. The size
// points to the capacity on entry and to the packet's length after success.
typedef bool (*Builder)(const ReaderConfig&, uint8_t*, size_t*);

// Eight bytes of 0xEE stand behind the capacity the builder is told about, and any of them changed
// means it wrote too far. A failed build comes back as an empty vector, so callers that expect an
// item to be absent should rule that out first.
std::vector<uint8_t> Build(Builder build, const ReaderConfig& c, size_t capacity = 1024) {
    std::vector<uint8_t> out(capacity + 8, 0xEE);
    size_t size = capacity;
    bool ok = build(c, out.data(), &size);
    for (size_t i = capacity; i < out.size(); ++i) EXPECT_EQ(0xEE, out[i]) << "wrote past the capacity";
    if (!ok) return {};
    out.resize(size);
    return out;
}

// STX 'S', the items, ETX and the LRC.
std::vector<uint8_t> Frame(std::vector<uint8_t> items) {
    std::vector<uint8_t> p = {0x02, 0x53};
    p.insert(p.end(), items.begin(), items.end());
    p.push_back(0x03);
    // The LRC runs over STX, 'S', the items and ETX, so it can only be worked out once ETX is in
    // place.
    p.push_back(ComputeLrc(p.data(), p.size()));
    return p;
}

// The ids of the items of a packet, walking the item lengths.
std::vector<uint8_t> ItemIds(const std::vector<uint8_t>& p) {
    std::vector<uint8_t> ids;
    // The walk starts behind STX and 'S' and stops before ETX and the LRC. An item is id, length
    // and data, so 0x11, 1, '2' moves three bytes on and an empty block such as 0xFA, 0 moves two.
    // An empty packet yields no ids.
    for (size_t i = 2; i + 2 < p.size();) {
        ids.push_back(p[i]);
        i += 2 + p[i + 1];
    }
    return ids;
}

bool HasItem(const std::vector<uint8_t>& p, uint8_t id) {
    for (uint8_t i : ItemIds(p))
        if (i == id) return true;
    return false;
}

// Packets are compared byte for byte, so the order here counts as much as the values. An empty
// string is still sent, as one data byte with the count 0: 0xD2, 1, 0.
const std::vector<uint8_t> kHead = {
    0x10, 1, '0', 0x11, 1, '2', 0x12, 1, '0', 0x44, 1, '0', 0x45, 1, '0', 0x41, 1, '5', 0x42, 1, '0',
    0x43, 1, '0', 0x47, 1, 0x11, 0x48, 1, 0x13, 0x13, 1, '0', 0x17, 1, 0x0D, 0x15, 1, '0', 0x16, 1, 0x59,
    0x21, 1, 0x0D, 0x1B, 1, '0', 0x19, 1, '1', 0x1A, 1, '1', 0x1D, 1, '1', 0x60, 1, '0', 0x23, 1, '0',
    0x61, 1, '%', 0x62, 1, '%', 0x63, 1, ';', 0x64, 1, '%', 0x65, 1, ';', 0x66, 1, '%', 0x67, 1, '!',
    0x68, 1, ';', 0xD2, 1, 0, 0xD3, 1, 0};
// The length counts the count byte as well as the text: the empty string has length 1 and count 0,
// while "AB" would have length 3 and count 2.
const std::vector<uint8_t> kStrings = {0x34, 1, 0, 0x35, 1, 0, 0x36, 1, 0, 0x37, 1, 0, 0x38, 1, 0, 0x39, 1, 0};

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> r;
    for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

}  // namespace

TEST(SettingsPackets, BasicPacketOfTheDefaultsHasItsExactBytes) {
    ReaderConfig c;
    std::vector<uint8_t> expected =
        Frame(Join({kHead, {0x69, 1, '?', 0x6A, 1, '?', 0x6B, 1, '?', 0x24, 1, '0', 0x25, 1, 0x40}, kStrings}));
    EXPECT_EQ(expected, Build(BuildBasicSettingsPacket, c));
}

TEST(SettingsPackets, FullPacketOfTheDefaultsHasItsExactBytes) {
    ReaderConfig c;
    c.family = kFamilyStandard;
    // The full packet puts the data-edit blocks between the head and the tail and adds item 0x14,
    // both missing from the basic packet of the defaults. The 0xFC block is 8 bytes long even
    // without formulas: each of the four lists sends a count of 0 and the end mark 0xFF.
    std::vector<uint8_t> blocks = {0xFA, 0, 0xFB, 0, 0xFC, 8, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
    std::vector<uint8_t> tail = {0x69, 1, '?', 0x6A, 1, '?', 0x6B, 1, '?', 0x14, 1, 1, 0x24, 1, '0', 0x25, 1, 0x40};
    EXPECT_EQ(Frame(Join({kHead, blocks, tail, kStrings})), Build(BuildFullSettingsPacket, c));
}

TEST(SettingsPackets, DataEditBlocksHaveTheirExactBytes) {
    ReaderConfig c;
    c.family = kFamilyStandard;
    c.firmware = 3.40;
    c.addedFields = {{'A', 'B'}, {0x0D}};
    c.customSets[0].lengthLimit[1] = {0xF0, 0x40, 5, 20};
    c.customSets[0].matchString[0] = {0xF1, 0x20, 1, 2, 'X', 'Y'};
    c.customSets[0].rules = {{0xF2, 0x21, 1, 1, '^'}};
    c.customSets[1].rules = {{0xF4, 0x40, 1, 2, 3, 1, '='}};
    c.formulas[0] = {0x22, 0x2A};
    c.formulas[1] = {0x41};
    // Added fields are padded to nine bytes each, a count and eight places, so two make 18. The
    // 0xFB block is 4 + 6 + 5 = 15 bytes: length limits, then match strings, then rules. In 0xFC a
    // count includes the format id, so two entries give 3, 0xE0, 0x22, 0x2A, 0xFF; with 2, 0xE4,
    // 0x41, 0xFF and two empty lists that makes 5 + 4 + 4 = 13.
    std::vector<uint8_t> expected = Frame({
        0xFA, 18, 2, 'A', 'B', 0, 0, 0, 0, 0, 0, 1, 0x0D, 0, 0, 0, 0, 0, 0, 0,
        0xFB, 15, 0xF0, 0x40, 5, 20, 0xF1, 0x20, 1, 2, 'X', 'Y', 0xF2, 0x21, 1, 1, '^',
        0xFC, 13, 3, 0xE0, 0x22, 0x2A, 0xFF, 2, 0xE4, 0x41, 0xFF, 0, 0xFF, 0, 0xFF,
        0xFD, 7, 0xF4, 0x40, 1, 2, 3, 1, '=',
    });
    EXPECT_EQ(expected, Build(BuildDataEditPacket, c));
}

TEST(SettingsPackets, SecondFormatIdAndSet2FollowTheFirmware) {
    ReaderConfig c;
    c.family = kFamilyStandard;
    // One entry gives this list a count of 2, which makes the byte pair 2, 0xE4 that the loops
    // below search for.
    c.formulas[1] = {0x41};
    // The two features start at different versions: 3.32 has the 0xE4 id but not yet the 0xFD
    // block, and 3.33 has both.
    struct { double firmware; bool e4; bool fd; } cases[] = {{3.20, false, false}, {3.32, true, false}, {3.33, true, true}};
    for (auto& k : cases) {
        c.firmware = k.firmware;
        for (Builder b : {BuildFullSettingsPacket, BuildDataEditPacket}) {
            std::vector<uint8_t> p = Build(b, c);
            // A failed build is empty and would pass as having neither feature.
            ASSERT_FALSE(p.empty());
            bool e4 = false;
            // The format id sits inside the 0xFC block, which ItemIds steps over as one item, so
            // the raw bytes are searched.
            for (size_t i = 0; i + 1 < p.size(); ++i)
                if (p[i] == 2 && p[i + 1] == 0xE4) e4 = true;
            EXPECT_EQ(k.e4, e4) << k.firmware;
            EXPECT_EQ(k.fd, HasItem(p, 0xFD)) << k.firmware;
        }
    }
    // The full packet also uses 0xE4 for any family but the standard one.
    c.firmware = 3.0;
    c.family = kFamilyValue;
    std::vector<uint8_t> p = Build(BuildFullSettingsPacket, c);
    bool e4 = false;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i] == 2 && p[i + 1] == 0xE4) e4 = true;
    EXPECT_TRUE(e4);
}

TEST(SettingsPackets, FamilyAndInterfaceDecideWhichItemsGoOut) {
    // In the basic packet 0x1B goes out for the standard family only, 0x14 for interface 3, and
    // 0x23 unless omitHidFormat is set. The secure family adds 0x49 to 0x4B, and 0x4C as well when
    // the encryption is not '0' and the level is not '4'.
    struct Case {
        int family, iface;
        uint8_t level, encryption;
        int omit;
        bool b1b, b23, b14, sec, enc;
    } cases[] = {
        {kFamilyStandard, 1, '1', '0', 0, true, true, false, false, false},
        {kFamilyStandard, 3, '1', '0', 0, true, true, true, false, false},
        {kFamilyStandard, 3, '1', '0', 1, true, false, true, false, false},
        {kFamilyValue, 1, '1', '0', 0, false, true, false, false, false},
        {kFamilySecure, 1, '1', '0', 0, false, true, false, true, false},
        {kFamilySecure, 1, '4', '1', 0, false, true, false, true, false},
        {kFamilySecure, 1, '2', '0', 0, false, true, false, true, false},
        {kFamilySecure, 1, '2', '1', 0, false, true, false, true, true},
        {kFamilySecure, 1, '3', '1', 0, false, true, false, true, true},
        {kFamilySecure, 1, '0', '1', 0, false, true, false, true, true},
    };
    for (const Case& k : cases) {
        ReaderConfig c(k.iface);
        c.family = k.family;
        c.omitHidFormat = k.omit;
        c.Set(kSecurityLevel, k.level);
        c.Set(kEncryption, k.encryption);
        std::vector<uint8_t> p = Build(BuildBasicSettingsPacket, c);
        SCOPED_TRACE(testing::Message() << "family " << k.family << " iface " << k.iface << " level " << k.level);
        EXPECT_EQ(k.b1b, HasItem(p, 0x1B));
        EXPECT_EQ(k.b23, HasItem(p, 0x23));
        EXPECT_EQ(k.b14, HasItem(p, 0x14));
        EXPECT_EQ(k.sec, HasItem(p, 0x49) && HasItem(p, 0x4A) && HasItem(p, 0x4B));
        EXPECT_EQ(k.enc, HasItem(p, 0x4C));
        std::vector<uint8_t> full = Build(BuildFullSettingsPacket, c);
        EXPECT_TRUE(HasItem(full, 0x23)) << "the full packet always carries the HID format";
        EXPECT_TRUE(HasItem(full, 0x14));
        // Level 4 keeps the encryption in the full packet.
        EXPECT_EQ(k.family == kFamilySecure && (k.enc || k.level == '4'), HasItem(full, 0x4C));
    }
}

TEST(SettingsPackets, StringsGoOutUpToTheirFirstNul) {
    ReaderConfig c;
    c.SetString(kTrack1Prefix, std::vector<uint8_t>{'A', 'B', 0, 'C'});
    std::vector<uint8_t> p = Build(BuildBasicSettingsPacket, c);
    // The trailing 0x35 is the id of the next item. It shows that the 'C' behind the NUL was
    // dropped and not sent after the counted text.
    const uint8_t item[] = {0x34, 3, 2, 'A', 'B', 0x35};
    EXPECT_NE(p.end(), std::search(p.begin(), p.end(), item, item + sizeof item));
}

TEST(SettingsPackets, SmallCapacityFailsWithSizeZero) {
    ReaderConfig c;
    for (Builder b : {BuildBasicSettingsPacket, BuildFullSettingsPacket, BuildDataEditPacket}) {
        // The basic packet of the defaults needs just 130 bytes, 42 items of three and four of
        // frame, yet 620 is refused: the builders ask for a minimum capacity whatever the model
        // needs.
        uint8_t out[620];
        size_t size = 620;
        EXPECT_FALSE(b(c, out, &size));
        EXPECT_EQ(0u, size);
        // The capacity is set back to 1024, so the null buffer alone makes the next call fail.
        size = 1024;
        EXPECT_FALSE(b(c, nullptr, &size));
        EXPECT_EQ(0u, size);
        EXPECT_FALSE(b(c, out, nullptr));
    }
}

TEST(SettingsPackets, ModelTooLargeForTheBufferFailsAndReportsTheNeededSize) {
    ReaderConfig c;
    for (uint8_t id : {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xD2, 0xD3})
        c.SetString(id, std::vector<uint8_t>(200, 'x'));
    std::vector<uint8_t> out(1024 + 8, 0xEE);
    // Eight strings of 200 take 8 * 203 = 1624 bytes in place of 24, which lifts the default 130
    // to 1730. The capacity passes the minimum, so this failure reports the needed size instead of
    // zero.
    size_t size = 1024;
    EXPECT_FALSE(BuildBasicSettingsPacket(c, out.data(), &size));
    EXPECT_GT(size, 1024u);
    for (size_t i = 1024; i < out.size(); ++i) ASSERT_EQ(0xEE, out[i]);
    // A buffer of exactly the reported size must be enough, so a caller can allocate it and try
    // again.
    std::vector<uint8_t> big(size);
    size_t bigSize = big.size();
    EXPECT_TRUE(BuildBasicSettingsPacket(c, big.data(), &bigSize));
    EXPECT_EQ(size, bigSize);
}

TEST(SettingsPackets, CountsAboveALengthByteFail) {
    ReaderConfig c;
    c.SetString(kPreamble, std::vector<uint8_t>(255, 'x'));  // 256 with the count byte
    // The buffer has room to spare, so what fails is the one-byte length of an item. No larger
    // buffer would help, and the size comes back as zero.
    std::vector<uint8_t> out(2048);
    size_t size = out.size();
    EXPECT_FALSE(BuildBasicSettingsPacket(c, out.data(), &size));
    EXPECT_EQ(0u, size);

    ReaderConfig d;
    d.customSets[0].rules.assign(40, std::vector<uint8_t>{0xF2, 0x21, 1, 3, 'a', 'b', 'c'});  // 280 bytes
    size = out.size();
    EXPECT_FALSE(BuildFullSettingsPacket(d, out.data(), &size));
    EXPECT_EQ(0u, size);
}
