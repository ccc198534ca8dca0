/*
 * Checks the parser that turns text such as \x2\x52 into bytes, with a table of accepted and
 * refused texts and with a text at and just past the buffer's capacity.
 */
#include "CommandText.h"

#include <gtest/gtest.h>

#include <vector>

using namespace stripetuner;

namespace {

// For a refused text the bytes stay empty and are not compared.
struct Case {
    const char* text;
    CommandTextResult result;
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST(CommandTextTest, ParsesEscapedHexBytes) {
    const Case cases[] = {
        {"\\x2\\x52\\x22\\x3\\x71", kCommandTextOk, {0x02, 0x52, 0x22, 0x03, 0x71}},
        {"\\X52\\x22", kCommandTextOk, {0x52, 0x22}},
        {"\\x5", kCommandTextOk, {0x05}},
        {"\\xff\\xFa", kCommandTextOk, {0xFF, 0xFA}},
        {"junk\\x41", kCommandTextOk, {0x41}},  // parsing starts at the first backslash
        {"\\xg1", kCommandTextOk, {0x01}},      // a character that is not a digit counts as 0
        {"\\x123", kCommandTextInvalid, {}},
        {"\\x1\\\\x2", kCommandTextInvalid, {}},  // two backslashes in a row
        {"\\y12", kCommandTextInvalid, {}},
        {"\\x", kCommandTextInvalid, {}},
    };
    for (const Case& c : cases) {
        uint8_t bytes[512];
        // The count goes in as the buffer's capacity and comes back as the number of bytes parsed,
        // so it must be set again before each call.
        size_t count = sizeof bytes;
        EXPECT_EQ(c.result, ParseCommandBytes(c.text, bytes, &count)) << c.text;
        if (c.result == kCommandTextOk) {
            EXPECT_EQ(c.bytes, std::vector<uint8_t>(bytes, bytes + count)) << c.text;
        }
    }
}

TEST(CommandTextTest, MoreBytesThanTheCapacityAreTooLong) {
    std::string text;
    for (int i = 0; i < 513; ++i) text += "\\x1";
    uint8_t bytes[512];
    size_t count = sizeof bytes;
    EXPECT_EQ(kCommandTextTooLong, ParseCommandBytes(text, bytes, &count));
    // Cutting three characters removes exactly one \x1, leaving 512 bytes, which just fill the
    // buffer.
    text.resize(text.size() - 3);
    count = sizeof bytes;
    EXPECT_EQ(kCommandTextOk, ParseCommandBytes(text, bytes, &count));
    EXPECT_EQ(512u, count);
}
