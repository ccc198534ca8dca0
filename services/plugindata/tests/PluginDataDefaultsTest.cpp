// The default contents of the shared plug-in data blocks.
#include "services/PluginDataDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// FillDefaultPluginData is given no buffer size, so each id gets room for the largest block; a
// smaller buffer could be overrun.
const size_t kBlock = 144448;  // the largest block

// The background shows which bytes the call wrote: one that still holds it was left alone,
// provided the expected default differs from it.
std::vector<uint8_t> Filled(uint32_t id, uint8_t background, int* result)
{
    std::vector<uint8_t> block(kBlock, background);
    *result = FillDefaultPluginData(id, block.data());
    return block;
}

// Copied with memcpy, so the offset needs no alignment; the caller keeps offset + 4 within the
// block.
int32_t I32(const std::vector<uint8_t>& b, size_t offset)
{
    int32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t offset)
{
    uint16_t v;
    std::memcpy(&v, b.data() + offset, 2);
    return v;
}

// One expected field. The offset counts from the start of the block, header included, so no case
// lies below 32.
struct Int32Case {
    uint32_t id;
    size_t offset;
    int32_t value;
};

}  // namespace

TEST(PluginDataDefaults, NamedInt32Fields)
{
    // An expected 0 is a real check too: a field left unwritten would read as 0xAAAAAAAA, not 0.
    const Int32Case cases[] = {
        {0x10001, 976, 0}, {0x10001, 984, 80}, {0x10001, 988, 180}, {0x10001, 932, 0},
        {0x10002, 44, 0},
        {0x10003, 36, 1}, {0x10003, 44, 0},
        {0x10004, 40, 38400}, {0x10004, 304, 1}, {0x10004, 308, 1},
        {0x10005, 32, 6}, {0x10005, 40, 100}, {0x10005, 44, 13}, {0x10005, 76, 20}, {0x10005, 96, 1523},
        {0x10005, 104, 360}, {0x10005, 112, 1523}, {0x10005, 168, 1000}, {0x10005, 180, 1},
        {0x10005, 256, 1}, {0x10005, 272, 3000}, {0x10005, 296, 0},
        {0x1000D, 32, 6}, {0x1000D, 76, 20}, {0x1000D, 88, 360}, {0x1000D, 96, 1523}, {0x1000D, 188, 0},
        {0x1000D, 272, 3000},
        {0x10006, 48, 0}, {0x10006, 52, 255}, {0x10006, 56, 0},
        {0x10007, 48, 1}, {0x10007, 56, 1}, {0x10007, 60, 1}, {0x10007, 64, 0},
        {0x1000A, 60, 0},
        {0x1000B, 32, 6}, {0x1000B, 64, 1}, {0x1000B, 68, 1}, {0x1000B, 88, 1}, {0x1000B, 176, 1},
        {0x1000B, 36, 0}, {0x1000B, 40, 0}, {0x1000B, 56, 0}, {0x1000B, 140, 0}, {0x1000B, 192, 0},
        {0x1000C, 36, 0},
        {0x10011, 36, 0},
        {0x10012, 32, 0}, {0x10012, 128, 9600}, {0x10012, 132, 8}, {0x10012, 136, 0},
    };
    for (const Int32Case& c : cases) {
        int r = -99;
        std::vector<uint8_t> b = Filled(c.id, 0xAA, &r);
        EXPECT_EQ(0, r) << std::hex << c.id;
        EXPECT_EQ(c.value, I32(b, c.offset)) << std::hex << c.id << " at " << std::dec << c.offset;
    }
}

TEST(PluginDataDefaults, BytesAndPairs)
{
    int r = 0;
    std::vector<uint8_t> comm = Filled(0x10004, 0xAA, &r);
    EXPECT_EQ(1, comm[36]);
    EXPECT_EQ(0, std::memcmp(comm.data() + 44, "008", 3));
    EXPECT_EQ(32, U16(comm, 48));
    EXPECT_EQ(0, comm[50]);
    EXPECT_EQ(0, comm[296]);
    // Seven characters fill bytes 297 to 303, right up to the int32 at 304, so there is no room
    // for a closing NUL.
    EXPECT_EQ(0, std::memcmp(comm.data() + 297, "4100100", 7));
    EXPECT_EQ(0, comm[312]);
    EXPECT_EQ(0, comm[321]);
    // Byte 321 is the last one cleared; this one, just after it, must keep the background.
    EXPECT_EQ(0xAA, comm[322]);

    for (uint32_t id : {0x10005u, 0x1000Du}) {
        std::vector<uint8_t> settings = Filled(id, 0xAA, &r);
        EXPECT_EQ(2, settings[192]);
        EXPECT_EQ(2, settings[255]);
        EXPECT_EQ(0xAA, settings[116]);  // not named: kept
        EXPECT_EQ(0xAA, settings[276]);
    }
    // Byte 60 lies between the named fields at 56 and 64 and is left as the caller had it.
    EXPECT_EQ(0xAA, Filled(0x1000B, 0xAA, &r)[60]);

    std::vector<uint8_t> pairs = Filled(0x1000A, 0xAA, &r);
    const uint16_t want[] = {0, 0xFFFF, 1, 1, 1, 1, 2, 1, 1, 2, 0xFFFF, 4, 1};
    // The 13 values lie two bytes apart from offset 32: the first 0xFFFF is at 34 and the last
    // value, 1, at 56.
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(want[i], U16(pairs, 32 + 2 * i)) << i;

    std::vector<uint8_t> peripheral = Filled(0x10012, 0xAA, &r);
    // Five groups of nine bytes, led by 9, 10, 11, 12 and 14. From offset 36 they end at byte 80,
    // so the check of byte 81 starts right behind them.
    const uint8_t groups[45] = {9, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0,
                                11, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 1, 0, 0, 0, 0, 0,
                                14, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(peripheral.data() + 36, groups, sizeof groups));
    EXPECT_EQ(0, peripheral[81]);
    EXPECT_EQ(0, peripheral[125]);

    EXPECT_EQ(1, Filled(0x10011, 0xAA, &r)[32]);
    EXPECT_EQ(0, Filled(0x10010, 0xAA, &r)[32]);
    std::vector<uint8_t> logos = Filled(0x10002, 0xAA, &r);
    EXPECT_EQ(0, logos[48]);
    // The last byte of the largest block, kBlock - 1: the clearing has to reach the very end.
    EXPECT_EQ(0, logos[144447]);

    std::vector<uint8_t> printer = Filled(0x10001, 0xAA, &r);
    EXPECT_EQ(0, printer[32]);
    EXPECT_EQ(0, printer[1171]);
    EXPECT_EQ(0xAA, printer[0]);  // the header is the caller's
}

TEST(PluginDataDefaults, IdsWithoutDefaultsAndNullBlocks)
{
    int r = 0;
    // These ids are accepted with result 0, yet not one byte of the block changes; the whole
    // buffer is compared to prove it.
    for (uint32_t id : {0x10008u, 0x10009u, 0x1000Eu}) {
        std::vector<uint8_t> b = Filled(id, 0xAA, &r);
        EXPECT_EQ(0, r);
        EXPECT_EQ(std::vector<uint8_t>(kBlock, 0xAA), b) << std::hex << id;
    }
    for (uint32_t id : {0x1000Fu, 0x10000u, 0x10013u, 0u})
        EXPECT_EQ(-1, FillDefaultPluginData(id, std::vector<uint8_t>(kBlock).data())) << std::hex << id;
    // The null check comes before the id check: 0x10000, 0x1000F and 0x10013 give -1 with a block
    // but -5 without one.
    for (uint32_t id = 0x10000; id <= 0x10013; ++id)
        EXPECT_EQ(-5, FillDefaultPluginData(id, nullptr)) << std::hex << id;
}
