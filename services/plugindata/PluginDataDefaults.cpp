/*
 * Fills a caller's raw memory block with the default values that belong to one data id.
 * FillDefaultPluginData chooses the layout by id: short layouts are written in its switch, longer
 * ones by a function each, and every write goes through one BlockWriter. Offsets count bytes from
 * the start of the block and none is below 32, so the first 32 bytes keep what the caller put
 * there. Gaps between the written fields keep their old contents too.
 */
#include "services/PluginDataDefaults.h"

#include <cstring>
#include <initializer_list>

namespace {

// Holds a bare pointer without a size, so no write is checked against the end: the block must
// reach past the highest offset its layout uses.
class BlockWriter {
public:
    explicit BlockWriter(void* block) : bytes_(static_cast<uint8_t*>(block)) {}
    // Copying bytes allows an offset of any alignment; the value lands in the machine's own byte
    // order.
    void I32(size_t offset, int32_t value) { std::memcpy(bytes_ + offset, &value, 4); }
    void U16(size_t offset, uint16_t value) { std::memcpy(bytes_ + offset, &value, 2); }
    void Byte(size_t offset, uint8_t value) { bytes_[offset] = value; }
    // Bytes first to last, both included.
    void Fill(size_t first, size_t last, uint8_t value) { std::memset(bytes_ + first, value, last - first + 1); }
    void Zeros(std::initializer_list<size_t> offsets)
    {
        for (size_t offset : offsets)
            I32(offset, 0);
    }

private:
    uint8_t* bytes_;
};

void PrinterSetting(BlockWriter& w)
{
    w.Fill(32, 931, 0);  // the five texts
    // Eleven integers, at 932 to 972.
    for (size_t offset = 932; offset < 976; offset += 4)
        w.I32(offset, 0);
    w.I32(976, 0);
    w.I32(980, 0);
    w.I32(984, 80);
    w.I32(988, 180);
    w.Fill(992, 1171, 0);  // model name
}

void Communication(BlockWriter& w)
{
    w.I32(32, 0);
    w.Byte(36, 1);
    w.I32(40, 38400);
    w.Byte(44, '0');
    w.Byte(45, '0');
    w.Byte(46, '8');
    w.U16(48, 32);
    w.Fill(50, 296, 0);
    // Stored as character codes without the closing NUL: seven bytes, 297 to 303, right up to the
    // integer at 304.
    const char digits[] = "4100100";
    for (size_t i = 0; i < 7; ++i)
        w.Byte(297 + i, static_cast<uint8_t>(digits[i]));
    w.I32(304, 1);
    w.I32(308, 1);
    w.Fill(312, 321, 0);
}

void DeviceSettings(BlockWriter& w)
{
    // No entry covers 116 to 151 or 276 to 287, so those bytes stay as they were; 192 to 255 is
    // left to the Fill below.
    const struct {
        size_t offset;
        int32_t value;
    } values[] = {
        {32, 6}, {36, 2}, {40, 100}, {44, 13}, {48, 1}, {52, 2}, {56, 6}, {60, 0}, {64, 0}, {68, 0},
        {72, 0}, {76, 20}, {80, 0}, {84, 0}, {88, 360}, {92, 0}, {96, 1523}, {100, 0}, {104, 360},
        {108, 0}, {112, 1523}, {152, 1}, {156, 1}, {160, 2}, {164, 2}, {168, 1000}, {172, 0}, {176, 0},
        {180, 1}, {184, 0}, {188, 0}, {256, 1}, {260, 0}, {264, 0}, {268, 0}, {272, 3000}, {288, 0},
        {292, 0}, {296, 0},
    };
    for (const auto& v : values)
        w.I32(v.offset, v.value);
    w.Fill(192, 255, 2);
}

void MemorySwitches(BlockWriter& w)
{
    w.I32(32, 6);
    w.I32(64, 1);
    w.I32(68, 1);
    w.I32(88, 1);
    w.I32(176, 1);
    // Offsets 60, 72, 108, 112 and 128 are not set here or above.
    w.Zeros({36, 40, 44, 48, 52, 56, 76, 80, 84, 92, 96, 100, 104, 116, 120, 124, 132, 136, 140, 144,
             148, 152, 156, 160, 164, 168, 172, 180, 184, 188, 192});
}

void Peripheral(BlockWriter& w)
{
    w.I32(32, 0);
    struct Group {
        uint8_t number;
        uint8_t bits[8];
    } groups[] = {
        {9, {0, 0, 0, 0, 0, 0, 0, 0}},
        {10, {0, 0, 0, 0, 0, 0, 0, 0}},
        {11, {0, 0, 0, 0, 0, 0, 0, 0}},
        {12, {0, 0, 1, 0, 0, 0, 0, 0}},
        {14, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Groups lie nine bytes apart, at 36, 45, 54, 63 and 72, so the third flag of the fourth is at
    // 63 + 1 + 2 = 66. The offset ends at 81, where the Fill starts: a sixth group would be zeroed
    // by it.
    size_t offset = 36;
    for (const Group& g : groups) {
        w.Byte(offset, g.number);
        for (size_t i = 0; i < 8; ++i)
            w.Byte(offset + 1 + i, g.bits[i]);
        offset += 9;
    }
    w.Fill(81, 125, 0);
    w.I32(128, 9600);
    w.I32(132, 8);
    w.I32(136, 0);
}

}  // namespace

int FillDefaultPluginData(uint32_t id, void* block)
{
    // Tested before the id, so a null block gives this error even with an unknown id.
    if (!block)
        return PDD_E_NULL_BLOCK;
    BlockWriter w(block);
    switch (id) {
    case 0x10001:
        PrinterSetting(w);
        break;
    case 0x10002:
        w.Zeros({32, 36, 40, 44});
        // The last byte written is 144447, so this block needs at least 144448 bytes.
        w.Fill(48, 48 + 144400 - 1, 0);
        break;
    case 0x10003:
        w.I32(32, 0);
        w.I32(36, 1);
        w.I32(40, 0);
        w.I32(44, 0);
        break;
    case 0x10004:
        Communication(w);
        break;
    case 0x10005:
    case 0x1000D:
        DeviceSettings(w);
        break;
    case 0x10006:
        w.Zeros({32, 36, 40, 44, 48});
        w.I32(52, 255);
        w.I32(56, 0);
        break;
    case 0x10007:
        w.I32(32, 0);
        w.I32(36, 0);
        w.U16(40, 0);
        w.Byte(42, 0);
        w.I32(44, 0);
        w.I32(48, 1);
        w.I32(52, 0);
        w.I32(56, 1);
        w.I32(60, 1);
        w.I32(64, 0);
        break;
    // These ids are known but write nothing, and still return PDD_OK.
    case 0x10008:
    case 0x10009:
    case 0x1000E:
        break;
    case 0x1000A: {
        const uint16_t pairs[12] = {0, 0xFFFF, 1, 1, 1, 1, 2, 1, 1, 2, 0xFFFF, 4};
        // Twelve 16-bit values take up 32 to 55; the next field follows at 56.
        for (size_t i = 0; i < 12; ++i)
            w.U16(32 + 2 * i, pairs[i]);
        w.U16(56, 1);
        w.I32(60, 0);
        break;
    }
    case 0x1000B:
        MemorySwitches(w);
        break;
    case 0x1000C:
        w.I32(32, 0);
        w.I32(36, 0);
        break;
    case 0x10010:
        w.Byte(32, 0);
        break;
    case 0x10011:
        w.Byte(32, 1);
        w.I32(36, 0);
        break;
    case 0x10012:
        Peripheral(w);
        break;
    default:  // 0x1000F and every unknown id
        // Nothing has been written on this path, so the block is unchanged.
        return PDD_E_UNKNOWN_ID;
    }
    return PDD_OK;
}
