/*
 * These tests feed the settings parser replies built by hand or by the packet builder and check
 * what ends up in the ReaderConfig. A good reply may start with a lead byte, then has STX, 'S',
 * items, ETX and a check byte; the parser resets the model's settings and stores the items one
 * after another. Items with odd lengths are passed over by fixed rules, and the tests fix where
 * reading goes on after them. Replies that are cut short, padded or given false lengths have to
 * fail without a read past their end.
 */
#include "stripetuner/ReaderPacket.h"
#include "stripetuner/SettingsPackets.h"
#include "stripetuner/SettingsReply.h"

#include <gtest/gtest.h>

#include <vector>

using namespace stripetuner;

namespace {

// A lead of 0 means none. The check byte is worked out from STX on, so the lead byte is not part
// of it.
std::vector<uint8_t> Frame(std::vector<uint8_t> items, uint8_t lead = 0) {
    std::vector<uint8_t> p;
    if (lead) p.push_back(lead);
    size_t stx = p.size();
    p.push_back(0x02);
    p.push_back(0x53);
    p.insert(p.end(), items.begin(), items.end());
    p.push_back(0x03);
    p.push_back(ComputeLrc(p.data() + stx, p.size() - stx));
    return p;
}

bool Parse(const std::vector<uint8_t>& r, ReaderConfig& c) { return ParseSettingsReply(r.data(), r.size(), &c); }

}  // namespace

TEST(SettingsReply, StoresItemsWithOrWithoutALeadingAcknowledgement) {
    // The 0x4E item is kept as it came, all ten bytes: the count 9 lands in serialNumber[0] and
    // the last character '7' in serialNumber[9].
    std::vector<uint8_t> items = {0x11, 1, '0', 0x14, 1, 7, 0x7E, 1, '3', 0x34, 3, 2, 'A', 'B', 0x4E, 10, 9,
                                  'S', 'N', '1', '2', '3', '4', '5', '6', '7'};
    // 0xFA is also the id of the added-fields block. In front of STX it is taken as a lead byte,
    // so its place decides what it means.
    for (uint8_t lead : {0, 0x06, 0xFA}) {
        ReaderConfig c;
        c.Set(kTrackSelect, '5');  // reset by the parse
        ASSERT_TRUE(Parse(Frame(items, lead), c)) << int(lead);
        EXPECT_EQ('0', c.Get(kBeepVolume));
        EXPECT_EQ(7, c.Get(kPollingInterval));
        // One 0x14 item fills two places, the setting and the separate lastPollingInterval.
        EXPECT_EQ(7, c.lastPollingInterval);
        EXPECT_EQ('3', c.Get(kSecurityLevel));
        EXPECT_EQ((Bytes{'A', 'B'}), c.GetString(kTrack1Prefix));
        EXPECT_EQ(9, c.serialNumber[0]);
        EXPECT_EQ('7', c.serialNumber[9]);
        EXPECT_EQ('0', c.Get(kTrackSelect));
    }
}

TEST(SettingsReply, RejectsABadStartOrABadLrc) {
    ReaderConfig c;
    std::vector<uint8_t> good = Frame({0x11, 1, '0'}, 0x06);
    std::vector<uint8_t> badLead = good;
    // Only the lead byte changes, and the check byte does not cover it, so the refusal is due to
    // the lead itself.
    badLead[0] = 0x15;
    EXPECT_FALSE(Parse(badLead, c));
    std::vector<uint8_t> badLrc = good;
    badLrc.back() ^= 1;
    EXPECT_FALSE(Parse(badLrc, c));
    EXPECT_FALSE(Parse({}, c));
    EXPECT_FALSE(Parse({0x06}, c));
    // The length says 4 bytes, so the null pointer has to be caught by itself and not through a
    // length of zero.
    EXPECT_FALSE(ParseSettingsReply(nullptr, 4, &c));
    EXPECT_FALSE(ParseSettingsReply(good.data(), good.size(), nullptr));
}

TEST(SettingsReply, OddLengthsAndEmptyStringsKeepDefaults) {
    ReaderConfig c;
    c.SetString(kPreamble, std::string("old"));
    // A byte setting with length 2 moves two bytes on; its data is read as the next items.
    // A string whose length does not match its count moves two bytes on too: its count byte is
    // read as the next item's id.
    ASSERT_TRUE(Parse(Frame({0x11, 2, 0x12, 1, '4', 0xD2, 1, 0, 0x35, 2, 0x13, 1, '7'}), c));
    // Traced through: 0x11, 2 is passed over and the volume stays '2'; 0x12, 1, '4' is then read
    // as an item of its own. For 0x35, 2 the count byte is 0x13, or 19, where a length of 2 allows
    // just 1, so reading goes on at 0x13, 1, '7' and sets the track selection.
    EXPECT_EQ('2', c.Get(kBeepVolume));
    EXPECT_EQ('4', c.Get(kInterCharDelay));
    EXPECT_TRUE(c.GetString(kPreamble).empty());
    EXPECT_TRUE(c.GetString(kTrack2Prefix).empty()) << "length does not match the count";
    EXPECT_EQ('7', c.Get(kTrackSelect));
}

TEST(SettingsReply, DataEditBlocksComeBackAsBuilt) {
    ReaderConfig c;
    c.family = kFamilyStandard;
    // Firmware 3.40 makes the builder send the second custom set, without which customSets[1]
    // would come back empty.
    c.firmware = 3.40;
    c.addedFields = {{'A', 'B'}, {0x0D, 0x0A, 1, 2, 3, 4, 5, 6}};
    c.customSets[0].lengthLimit[2] = {0xF0, 0x60, 5, 20};
    c.customSets[0].matchString[0] = {0xF1, 0x20, 1, 2, 'X', 'Y'};
    // Records in a block carry no length of their own, so the parser has to know the layout of
    // each kind from 0xF2 to 0xF5 to find the next one. One rule of each kind in a row shows a
    // wrong size in any of them.
    c.customSets[0].rules = {{0xF2, 0x21, 1, 1, '^'},
                             {0xF3, 0x22, 1, 1, '^', 2, 2, '=', '='},
                             {0xF4, 0x23, 1, 2, 3, 1, '='},
                             {0xF5, 0x24, 1, 1, 'a', 1, 2, 'b', 'c', 4, 5}};
    // This rule ends in a text of length 0, the shortest a rule can have.
    c.customSets[1].rules = {{0xF2, 0x41, 3, 0}};
    c.formulas[0] = {0x21, 0x22};
    // The 0x00 must survive: a formula list is measured by its count, unlike the string settings,
    // which the builder ends at the first NUL.
    c.formulas[1] = {0x41, 0x00};
    c.formulas[3] = {0x25};
    c.Set(kDataEditing, '3');
    uint8_t packet[1024];
    size_t size = sizeof packet;
    ASSERT_TRUE(BuildFullSettingsPacket(c, packet, &size));
    // This model keeps its default family and firmware, so the parser must take the blocks from
    // the packet alone.
    ReaderConfig back;
    ASSERT_TRUE(ParseSettingsReply(packet, size, &back));
    EXPECT_EQ(c.addedFields, back.addedFields);
    for (int s = 0; s < 2; ++s) {
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(c.customSets[s].lengthLimit[t], back.customSets[s].lengthLimit[t]);
            EXPECT_EQ(c.customSets[s].matchString[t], back.customSets[s].matchString[t]);
        }
        EXPECT_EQ(c.customSets[s].rules, back.customSets[s].rules);
    }
    for (int f = 0; f < 4; ++f) EXPECT_EQ(c.formulas[f], back.formulas[f]) << f;
    EXPECT_EQ('3', back.Get(kDataEditing));
}

TEST(SettingsReply, TrackRecordsOutsideTracks1To3AreDropped) {
    ReaderConfig c;
    // The top three bits of a record's second byte are its track: 0x20 is track 1 and index 0,
    // 0x60 is track 3 and index 2. Here 0x00 gives track 0 and 0xE0 gives 7, which have no slot.
    // Both records are still stepped over at their full four bytes, so the 0x11 item behind them
    // is found.
    ASSERT_TRUE(Parse(Frame({0xFB, 8, 0xF0, 0x00, 1, 2, 0xF0, 0xE0, 3, 4, 0x11, 1, '4'}), c));
    for (int t = 0; t < 3; ++t) EXPECT_TRUE(c.customSets[0].lengthLimit[t].empty());
    EXPECT_EQ('4', c.Get(kBeepVolume));
}

TEST(SettingsReply, UnknownRecordEndsTheBlockAndParsingResumesThere) {
    ReaderConfig c;
    // Block length 9 claims the 0x11 item too; the walk stops at 0x11 and reads it as an item.
    ASSERT_TRUE(Parse(Frame({0xFB, 9, 0xF0, 0x20, 1, 2, 0x11, 1, '0', 0x12, 1, '3'}), c));
    // The 9 covers four bytes of record, the three of the 0x11 item and two of the 0x12 item. A
    // jump by the block length would land on the '3' and lose both settings.
    EXPECT_EQ((Bytes{0xF0, 0x20, 1, 2}), c.customSets[0].lengthLimit[0]);
    EXPECT_EQ('0', c.Get(kBeepVolume));
    EXPECT_EQ('3', c.Get(kInterCharDelay));
}

TEST(SettingsReply, AddedFieldsBlockLimits) {
    ReaderConfig c;
    // The 27 bytes are three records of nine, a count and eight places. The counts are 1, 0 and 9,
    // and 9 is more than the eight places can hold.
    std::vector<uint8_t> items = {0xFA, 27, 1, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  9, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    ASSERT_TRUE(Parse(Frame(items), c));
    EXPECT_EQ((std::vector<Bytes>{{'a'}}), c.addedFields) << "an empty record adds nothing, length 9 ends the block";
    std::vector<uint8_t> nine = {0xFA, 81};
    // Nine records, each a count of 1 and eight times 'z'. The list ends up empty instead of
    // keeping the first eight, and the item after the block is still read.
    for (int i = 0; i < 81; ++i) nine.push_back(i % 9 == 0 ? 1 : 'z');
    nine.push_back(0x11);
    nine.push_back(1);
    nine.push_back('3');
    ASSERT_TRUE(Parse(Frame(nine), c));
    EXPECT_TRUE(c.addedFields.empty()) << "nine records are more than the model holds";
    EXPECT_EQ('3', c.Get(kBeepVolume));
}

TEST(SettingsReply, FormulaEntriesWithABadIdEndTheBlock) {
    ReaderConfig c;
    // Entries are stored by their id, not by their position: the second entry has id 0xE2 and goes
    // to formulas[2]. The 10 bytes are 2 + 4 + 4, and the third entry's 0xE9 names no list.
    ASSERT_TRUE(Parse(Frame({0xFC, 10, 0, 0xFF, 2, 0xE2, 0x21, 0xFF, 2, 0xE9, 0x22, 0xFF}), c));
    EXPECT_EQ((Bytes{0x21}), c.formulas[2]);
    EXPECT_TRUE(c.formulas[1].empty());
}

// A reply counts only whole: cut anywhere before its check byte it fails, with or without the
// zero padding that a HID reply brings after the cut (and a copy of exactly the cut bytes
// catches any read past them).
TEST(SettingsReply, EveryCutLengthFails) {
    ReaderConfig full;
    full.family = kFamilyStandard;
    full.firmware = 3.5;
    full.SetString(kPreamble, std::string("PRE"));
    full.addedFields = {{'A'}};
    // Blocks with nested counts give the cuts many places to fall: inside a rule, a formula, a
    // string or between two items.
    full.customSets[1].rules = {{0xF5, 0x24, 1, 1, 'a', 1, 2, 'b', 'c', 4, 5}};
    full.formulas[2] = {0x21, 0x22};
    uint8_t packet[1024];
    size_t size = sizeof packet;
    ASSERT_TRUE(BuildFullSettingsPacket(full, packet, &size));
    ASSERT_NE(0, packet[size - 1]) << "a zero check byte cut off would come back as padding";
    for (uint8_t lead : {0, 0x06, 0xFA}) {
        std::vector<uint8_t> reply;
        if (lead) reply.push_back(lead);
        reply.insert(reply.end(), packet, packet + size);
        for (size_t n = 0; n < reply.size(); ++n) {
            std::vector<uint8_t> cut(reply.begin(), reply.begin() + n);
            cut.shrink_to_fit();
            ReaderConfig c;
            EXPECT_FALSE(ParseSettingsReply(cut.data(), cut.size(), &c)) << "cut at " << n << " after " << int(lead);
            std::vector<uint8_t> padded = cut;
            // The zeros must not complete the packet. For the longest cut, where just the check
            // byte is gone, the first zero stands in its place, which is why the real one was
            // required to be nonzero above.
            padded.resize(n + 63, 0);
            EXPECT_FALSE(ParseSettingsReply(padded.data(), padded.size(), &c)) << "padded cut at " << n;
        }
        ReaderConfig c;
        EXPECT_TRUE(ParseSettingsReply(reply.data(), reply.size(), &c)) << int(lead);
        EXPECT_EQ((Bytes{'P', 'R', 'E'}), c.GetString(kPreamble));
    }
}

TEST(SettingsReply, BytesAfterTheCheckByteAreAllowedInAReplyOnly) {
    std::vector<uint8_t> good = Frame({0xD2, 4, 3, 'P', 'R', 'E'}, 0x06);
    for (std::vector<uint8_t> after : {std::vector<uint8_t>{0, 0, 0, 0}, std::vector<uint8_t>{0x15, 0, 0},
                                        std::vector<uint8_t>{0x55}}) {
        std::vector<uint8_t> r = good;
        r.insert(r.end(), after.begin(), after.end());
        ReaderConfig c;
        EXPECT_TRUE(ParseSettingsReply(r.data(), r.size(), &c)) << after.size();
        EXPECT_EQ((Bytes{'P', 'R', 'E'}), c.GetString(kPreamble));
        // ParseSettingsPacket takes no lead byte, so it is given the data from STX on. The same
        // trailing bytes that a reply may have make it fail.
        EXPECT_FALSE(ParseSettingsPacket(r.data() + 1, r.size() - 1, &c)) << "a file ends at its check byte";
    }
    EXPECT_FALSE(ParseSettingsPacket(good.data() + 1, good.size() - 1, nullptr));
    ReaderConfig c;
    EXPECT_TRUE(ParseSettingsPacket(good.data() + 1, good.size() - 1, &c));
    // The check byte is the one right after ETX, not the reply's last byte.
    std::vector<uint8_t> wrong = good;
    // The byte after ETX is now wrong and the right one follows it as the last byte, so a parser
    // that took its check byte from the end would accept this.
    wrong.back() ^= 0x40;
    wrong.push_back(good.back());
    EXPECT_FALSE(ParseSettingsReply(wrong.data(), wrong.size(), &c));
}

TEST(SettingsReply, CorruptLengthsNeverReadPastTheEnd) {
    // None of these bodies has an ETX, and most give a length or count that goes beyond the data.
    // In 0x34, 200, 199, 'a' the length and the count agree with each other, so only a check
    // against the end of the buffer can stop the read.
    const std::vector<std::vector<uint8_t>> bodies = {
        {0x02, 0x53, 0xFB, 0xFF, 0xF3, 0x20, 1, 200},
        {0x02, 0x53, 0xFB, 0x10, 0xF5, 0x20, 1, 0, 1, 250},
        {0x02, 0x53, 0xFD, 0x05, 0xF4, 0x20, 1, 2, 3, 250},
        {0x02, 0x53, 0xFC, 0xFF, 0x09, 0xE0, 1},
        {0x02, 0x53, 0xFA, 0x48, 8, 'a'},
        {0x02, 0x53, 0x4E, 11, 1, 2},
        {0x02, 0x53, 0x34, 200, 199, 'a'},
        {0x02, 0x53, 0x11},
        {0x02, 0x53, 0x11, 1},
        {0x02, 0x53, 0x99, 0xFF, 1, 2},
    };
    for (const auto& b : bodies) {
        std::vector<uint8_t> r(b);
        // With no spare room behind the data, a memory checker can report even a read of one byte
        // too many.
        r.shrink_to_fit();
        ReaderConfig c;
        EXPECT_FALSE(ParseSettingsReply(r.data(), r.size(), &c)) << "cut inside an item";
    }
}
