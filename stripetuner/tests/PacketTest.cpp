/*
 * Checks the exact bytes of command packets, their closing check byte and the refusal of bad
 * arguments. Most cases go through Build, which also watches for writes past the stated capacity.
 */
#include "stripetuner/ReaderPacket.h"

#include <gtest/gtest.h>

#include <vector>

using namespace stripetuner;

namespace {

// The buffer has four spare bytes filled with 0xEE, and the first of them must survive. size goes
// in as the capacity and comes back as the packet length; a refused packet gives an empty vector.
std::vector<uint8_t> Build(uint8_t id, std::vector<uint8_t> data, size_t capacity = 64) {
    std::vector<uint8_t> out(capacity + 4, 0xEE);
    size_t size = capacity;
    if (!BuildCommandPacket(id, data.size(), data.data(), out.data(), &size)) return {};
    EXPECT_EQ(0xEE, out[capacity]) << "wrote past the capacity";
    out.resize(size);
    return out;
}

}  // namespace

TEST(ReaderPacket, ShortAndDataCommandsHaveTheirExactBytes) {
    struct Case {
        uint8_t id;
        std::vector<uint8_t> data;
        std::vector<uint8_t> expected;
    } cases[] = {
        {0x22, {}, {0x02, 0x52, 0x22, 0x03, 0x71}},
        {0x1F, {}, {0x02, 0x52, 0x1F, 0x03, 0x4C}},
        {0x18, {}, {0x02, 0x53, 0x18, 0x03, 0x4A}},
        {0x70, {0xFF}, {0x02, 0x53, 0x70, 0x01, 0xFF, 0x03, 0xDC}},
        {0x17, {0x00}, {0x02, 0x53, 0x17, 0x01, 0x00, 0x03, 0x44}},
        {0x11, {}, {0x02, 0x53, 0x11, 0x00, 0x03, 0x43}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, Build(c.id, c.data)) << "id " << int(c.id);
    for (const Case& c : cases) {
        // 0x11 is left out because its packet carries a length byte of 0 even without data, unlike
        // the other commands without data.
        if (!c.data.empty() || c.id == 0x11) continue;
        const ShortCommand command(c.id);  // what the ports send
        EXPECT_EQ(c.expected, std::vector<uint8_t>(command.bytes, command.bytes + command.size)) << "id " << int(c.id);
    }
}

TEST(ReaderPacket, LrcIsTheXorOfAllBytes) {
    // These are the bytes of the 0x70 packet above without its last one, so the result is that
    // packet's check byte.
    const uint8_t bytes[] = {0x02, 0x53, 0x70, 0x01, 0xFF, 0x03};
    EXPECT_EQ(0xDC, ComputeLrc(bytes, sizeof bytes));
    EXPECT_EQ(0, ComputeLrc(bytes, 0));
}

TEST(ReaderPacket, RefusesBadArgumentsWithSizeZero) {
    uint8_t out[16];
    const uint8_t data[3] = {1, 2, 3};
    size_t size = 8;  // below count + 6 = 9
    EXPECT_FALSE(BuildCommandPacket(0x34, 3, data, out, &size));
    EXPECT_EQ(0u, size);
    size = 16;
    EXPECT_FALSE(BuildCommandPacket(0x34, 3, data, nullptr, &size));
    EXPECT_EQ(0u, size);
    EXPECT_FALSE(BuildCommandPacket(0x34, 3, data, out, nullptr));
    // The output buffer has room for all 306 bytes, so only the length byte can be the reason for
    // refusal.
    std::vector<uint8_t> big(300, 0x41), out2(400);
    size = out2.size();
    EXPECT_FALSE(BuildCommandPacket(0x34, big.size(), big.data(), out2.data(), &size)) << "length byte cannot say 300";
    EXPECT_EQ(0u, size);
    // Exactly count + 6 is enough: three data bytes plus 0x02, 0x53, id, length, 0x03 and the
    // check byte.
    size = 9;
    EXPECT_TRUE(BuildCommandPacket(0x34, 3, data, out, &size));
    EXPECT_EQ(9u, size);
}
