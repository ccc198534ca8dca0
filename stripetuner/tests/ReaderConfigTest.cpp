/*
 * Checks the default values of a ReaderConfig, what each reset changes or leaves alone, and the
 * flag raised by a new HID format. The tests first move settings away from their defaults, so that
 * a reset which does nothing would be noticed.
 */
#include "stripetuner/ReaderConfig.h"

#include <gtest/gtest.h>

using namespace stripetuner;

TEST(ReaderConfig, DefaultsOfEverySetting) {
    ReaderConfig c;
    // Values in quotes are stored as character codes, so '0' is 0x30, while others such as the 1
    // of 0x14 are plain numbers.
    struct { uint8_t id, value; } expected[] = {
        {0x10, '0'}, {0x11, '2'}, {0x12, '0'}, {0x13, '0'}, {0x14, 1}, {0x15, '0'}, {0x16, 0x59}, {0x17, 0x0D},
        {0x19, '1'}, {0x1A, '1'}, {0x1B, '0'}, {0x1D, '1'}, {0x21, 0x0D}, {0x24, '0'}, {0x25, 0x40},
        {0x41, '5'}, {0x42, '0'}, {0x43, '0'}, {0x44, '0'}, {0x45, '0'}, {0x47, 0x11}, {0x48, 0x13},
        {0x49, 4}, {0x4A, 4}, {0x4B, '*'}, {0x4C, '0'}, {0x60, '0'},
        {0x61, '%'}, {0x62, '%'}, {0x63, ';'}, {0x64, '%'}, {0x65, ';'}, {0x66, '%'}, {0x67, '!'}, {0x68, ';'},
        {0x69, '?'}, {0x6A, '?'}, {0x6B, '?'}, {0x7E, '1'},
    };
    for (auto& e : expected) EXPECT_EQ(e.value, c.Get(e.id)) << "id 0x" << std::hex << int(e.id);
    for (uint8_t id : {0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xD2, 0xD3}) EXPECT_TRUE(c.GetString(id).empty());
    EXPECT_EQ(1, c.lastPollingInterval);
    EXPECT_EQ(0, c.hidFormatChanged);
}

TEST(ReaderConfig, TrackSeparatorDefaultDependsOnTheInterface) {
    EXPECT_EQ(0x0D, ReaderConfig(1).Get(kTrackSeparator));
    EXPECT_EQ(0x00, ReaderConfig(3).Get(kTrackSeparator));
}

TEST(ReaderConfig, EncryptionDefaultFollowsTheSecurityLevel) {
    ReaderConfig c;
    // Levels '1' and '2' lead to '0', levels '3' and '4' to '1'. At level '0' the earlier value
    // stays, which is why before and after are both '2' there.
    struct { uint8_t level, before, after; } cases[] = {
        {'1', '2', '0'}, {'2', '1', '0'}, {'3', '0', '1'}, {'4', '2', '1'}, {'0', '2', '2'},
    };
    for (auto& k : cases) {
        c.Set(kSecurityLevel, k.level);
        c.Set(kEncryption, k.before);
        ResetSecurityDefaults(c);
        EXPECT_EQ(k.after, c.Get(kEncryption)) << "level " << k.level;
    }
}

TEST(ReaderConfig, ResetLeavesHidFormatSecurityLevelAndSerialNumber) {
    ReaderConfig c;
    c.Set(kHidFormat, '8');
    c.Set(kSecurityLevel, '3');
    c.serialNumber[0] = 9;
    c.Set(kBeepVolume, '0');
    // 0x3F differs from the default '1', which is 0x31, so the check below shows that the whole
    // byte is put back and not just some bits.
    c.Set(kSendOutFormat, 0x3F);
    c.addedFields.push_back({'A'});
    c.formulas[2] = {0x21};
    ResetToDefaults(c);
    EXPECT_EQ('8', c.Get(kHidFormat));
    EXPECT_EQ('3', c.Get(kSecurityLevel));
    EXPECT_EQ(9, c.serialNumber[0]);
    EXPECT_EQ('2', c.Get(kBeepVolume));
    EXPECT_EQ('1', c.Get(kSendOutFormat));
    EXPECT_TRUE(c.addedFields.empty());
    EXPECT_TRUE(c.formulas[2].empty());
}

TEST(ReaderConfig, KeyboardDefaultsClearOnlyBit3OfSendOutFormat) {
    ReaderConfig c;
    c.Set(kSendOutFormat, 0x3F);
    ResetKeyboardDefaults(c);
    // Bit 3 is 0x08, and 0x3F without it is 0x37. The full reset above would give 0x31 instead.
    EXPECT_EQ(0x37, c.Get(kSendOutFormat));
}

TEST(ReaderConfig, HidFormatRaisesTheChangedFlag) {
    ReaderConfig c;
    EXPECT_FALSE(IsHidFormatChanged(c));
    // Goes through SetHidFormat because the flag is expected along with the stored value.
    SetHidFormat(c, '8');
    EXPECT_TRUE(IsHidFormatChanged(c));
    EXPECT_EQ('8', c.Get(kHidFormat));
    // The HID format also determines the interface type: '0' belongs to type 5 and '8' to type 3.
    EXPECT_EQ(5, InterfaceTypeForHidFormat('0'));
    EXPECT_EQ(3, InterfaceTypeForHidFormat('8'));
}
