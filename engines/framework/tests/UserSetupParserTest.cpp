// Replies to user-setting commands: identifiers by function, the customize-value reply and the
// model-specific block.
#include "engine/CustomizeValueParser.h"
#include "engine/EngineResult.h"
#include "engine/ModelSpecificParser.h"
#include "engine/UserSetupParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a reply as the parsers expect it: 0x37, the identifier, the text and a closing zero byte.
ByteSeq Text(uint8_t identifier, const std::string& text)
{
    ByteSeq b{0x37, identifier};
    for (char c : text)
        b.push_back(static_cast<uint8_t>(c));
    b.push_back(0x00);
    return b;
}

TEST(UserSetupParser, IdentifierOfEachFunction)
{
    // The argument matters for function 14, where 'A' gives 0x7A and 255 gives 0x4A. An identifier
    // of 0xFF means that the function has no reply to parse, so the loop checks only the lookup
    // for it.
    const struct {
        uint8_t function;
        uint8_t argument;
        uint8_t identifier;
    } cases[] = {{1, 255, 0x20}, {4, 255, 0x21}, {6, 119, 0x27}, {12, 255, 0x33}, {14, 'A', 0x7A},
                 {14, 255, 0x4A}, {16, 255, 0x52}, {98, 1, 0x5B}, {2, 255, 0xFF}, {5, 255, 0xFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.identifier, CUserSetupParser::ReplyIdentifier(c.function, c.argument)) << int(c.function);
        if (c.identifier == 0xFF)
            continue;
        CUserSetupParser parser(c.function, c.argument);
        EXPECT_EQ(ENG_OK, parser.Parse(Text(c.identifier, "AB"))) << int(c.function);
        ByteSeq data;
        parser.GetData(&data);
        EXPECT_EQ((ByteSeq{'A', 'B'}), data);
        // The same text under the next identifier must fail, which shows that the identifier
        // decides. The cases that get here stay below 0xFF, so adding 1 can't wrap.
        EXPECT_EQ(ENG_E_MISMATCH, parser.Parse(Text(static_cast<uint8_t>(c.identifier + 1), "AB")));
    }
    CUserSetupParser parser(1);
    // Empty input is told apart from a wrong reply: it gives ENG_E_NO_DATA, not a mismatch.
    EXPECT_EQ(ENG_E_NO_DATA, parser.Parse({}));
}

TEST(ModeChangeParser, AcceptsTheModeInReply)
{
    CModeChangeParser parser(1, 255);
    EXPECT_EQ(ENG_OK, parser.Parse(Text(0x20, "IN")));
    // Only the identifier and the frame count; a reply without any text passes as well, but a lone
    // status byte doesn't.
    EXPECT_EQ(ENG_OK, parser.Parse({0x37, 0x20, 0x00}));
    EXPECT_EQ(ENG_E_MISMATCH, parser.Parse({0x0C}));
}

TEST(CustomizeValueParser, Table)
{
    // The text of a reply is the setting number, 0x1F and the value. The literals are split after
    // \x1F because a hex escape would swallow the digits that follow. 375 is chosen because it is
    // 119 + 256 and would match if the number wrapped to a byte, and the case without a number
    // asks for setting 0, which an empty number could pass for.
    const struct {
        const char* name;
        uint8_t function;
        uint8_t number;
        ByteSeq input;
        int result;
        std::string data;
    } cases[] = {
        {"value", 6, 119, Text(0x27, "119\x1F" "500"), ENG_OK, "500"},
        {"other number", 6, 119, Text(0x27, "120\x1F" "500"), ENG_E_MISMATCH, ""},
        {"no unit separator", 6, 119, Text(0x27, "119500"), ENG_E_MISMATCH, ""},
        {"no text", 6, 119, Text(0x27, ""), ENG_E_MISMATCH, ""},
        {"empty value", 6, 3, Text(0x27, "3\x1F"), ENG_OK, ""},
        {"SP value", 98, 2, Text(0x5B, "2\x1F" "120"), ENG_OK, "120"},
        {"SP identifier for a customize value", 6, 2, Text(0x5B, "2\x1F" "120"), ENG_E_MISMATCH, ""},
        {"setting 255", 6, 255, Text(0x27, "255\x1F" "7"), ENG_OK, "7"},
        {"number that does not fit a byte", 6, 119, Text(0x27, "375\x1F" "7"), ENG_E_MISMATCH, ""},
        {"no number", 6, 0, Text(0x27, "\x1F" "7"), ENG_E_MISMATCH, ""},
        {"empty input", 6, 119, {}, ENG_E_NO_DATA, ""},
    };
    for (const auto& c : cases) {
        CCustomizeValueParser parser(c.function, c.number);
        EXPECT_EQ(c.result, parser.Parse(c.input)) << c.name;
        // The data is checked after failures too, where it must be empty.
        ByteSeq data;
        parser.GetData(&data);
        EXPECT_EQ(c.data, std::string(data.begin(), data.end())) << c.name;
    }
}

TEST(ModelSpecificParser, PrintStartPositionAtByte12)
{
    // Byte 12 holds 0x03, the one byte that the parser hands out.
    const ByteSeq block = {0x53, 0xE0, 0x0E, 0x00, 0x00, 0x00, 0x00, 0xD3, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00};
    CModelSpecificParser parser;
    EXPECT_EQ(ENG_OK, parser.Parse(block));
    ByteSeq data;
    parser.GetData(&data);
    EXPECT_EQ(ByteSeq{0x03}, data);

    // Thirteen bytes are enough, since byte 12 is the last one needed; twelve are a mismatch.
    EXPECT_EQ(ENG_OK, parser.Parse(ByteSeq(block.begin(), block.begin() + 13)));
    EXPECT_EQ(ENG_E_MISMATCH, parser.Parse(ByteSeq(block.begin(), block.begin() + 12)));
    EXPECT_EQ(ENG_E_NO_DATA, parser.Parse({}));
    // Bytes 0, 1 and 7 (0x53, 0xE0 and 0xD3) identify the block, so one changed bit in one of them
    // must be refused.
    for (size_t at : {0u, 1u, 7u}) {
        ByteSeq wrong = block;
        wrong[at] ^= 0x01;
        EXPECT_EQ(ENG_E_MISMATCH, parser.Parse(wrong)) << at;
    }
}

}  // namespace
