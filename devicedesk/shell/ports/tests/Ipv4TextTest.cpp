// Dotted address texts: only four plain decimal numbers 0-255 are an address.
#include "../src/Ipv4Text.h"

#include <winsock2.h>

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// Runs each row through the narrow and the wide Parse and through FromText, which reports a
// refusal by its value alone.
TEST(Ipv4Text, OnlyFourPlainDecimalNumbersUpTo255AreAnAddress)
{
    const struct {
        const char* text;
        bool ok;
        uint8_t bytes[4];
    } cases[] = {
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"10.213.0.2", true, {10, 213, 0, 2}},
        {"010.001.000.009", true, {10, 1, 0, 9}},  // decimal, whatever the leading zeros
        {" 1.2.3.4", false, {}},
        {"1.2.3.4 ", false, {}},
        {"1. 2.3.4", false, {}},
        {"+1.+2.+3.+4", false, {}},
        {"1.2.3.+4", false, {}},
        {"-0.0.0.0", false, {}},
        {"1.2.-3.4", false, {}},
        {"256.0.0.0", false, {}},
        {"1.2.3.256", false, {}},
        {"1.2.3.4294967297", false, {}},  // 2^32 + 1: a wrapping reader would see 1
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1..2.3", false, {}},
        {"1.2.3.", false, {}},
        {".1.2.3", false, {}},
        {"0x1.2.3.4", false, {}},
        {"1.2.3.4x", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The preset equals none of the expected addresses, so a refused text that still writes to
        // the output shows up below.
        uint32_t address = 0x5A5A5A5A;
        ASSERT_EQ(c.ok, ipv4::Parse(c.text, &address));
        // Widening char by char is enough because the texts are plain ASCII.
        std::wstring wide(c.text, c.text + std::char_traits<char>::length(c.text));
        uint32_t wideAddress = 0x5A5A5A5A;
        ASSERT_EQ(c.ok, ipv4::Parse(wide.c_str(), &wideAddress));
        if (c.ok) {
            uint32_t expected = 0;
            std::memcpy(&expected, c.bytes, 4);  // network byte order
            EXPECT_EQ(expected, address);
            EXPECT_EQ(expected, wideAddress);
            EXPECT_EQ(expected, ipv4::FromText(c.text));
        } else {
            EXPECT_EQ(0x5A5A5A5Au, address);  // left as it was
            EXPECT_EQ(0x5A5A5A5Au, wideAddress);
            EXPECT_EQ(INADDR_NONE, ipv4::FromText(c.text));
        }
    }
    uint32_t address = 0;
    // The casts pick the overload; a bare nullptr would fit both pointer types.
    EXPECT_FALSE(ipv4::Parse(static_cast<const char*>(nullptr), &address));
    EXPECT_FALSE(ipv4::Parse(static_cast<const wchar_t*>(nullptr), &address));
}

TEST(Ipv4Text, TextGivesTheDottedFormBack)
{
    uint32_t address = 0;
    ASSERT_TRUE(ipv4::Parse("192.168.0.254", &address));
    EXPECT_EQ("192.168.0.254", ipv4::Text(address));
    EXPECT_EQ(L"192.168.0.254", ipv4::WideText(address));
}

} // namespace
