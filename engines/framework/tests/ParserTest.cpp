// Reply parsers: the text-reply rule and the status parser, as tables of inputs.
#include "engine/EngineResult.h"
#include "engine/Parser.h"
#include "engine/TransmitStatus.h"

#include <gtest/gtest.h>

namespace {

// Makes the shared text-reply rule callable through Parse, with the identifier fixed at
// construction.
class TextParser : public CBaseParser {
public:
    explicit TextParser(uint8_t identifier) : m_identifier(identifier) {}
    int Parse(const ByteSeq& received) override { return ParseTextReply(received, m_identifier); }

private:
    uint8_t m_identifier;
};

struct ParseCase {
    const char* name;
    ByteSeq input;
    int result;
    ByteSeq data;  // empty: GetData gives -6000
};

// The output starts with a filler byte, so a refusal has to clear it. An accepted reply with empty
// text passes through here as well: Parse gives ENG_OK, but GetData has nothing to give and
// returns ENG_E_NO_DATA.
void Check(IParser& parser, const ParseCase& c)
{
    EXPECT_EQ(c.result, parser.Parse(c.input)) << c.name;
    ByteSeq out{0xEE};
    EXPECT_EQ(c.data.empty() ? ENG_E_NO_DATA : ENG_OK, parser.GetData(&out)) << c.name;
    EXPECT_EQ(c.data, out) << c.name;
}

TEST(TextReply, Rule)
{
    // The parser looks for the first 0x37 and skips what stands before it, but a wrong identifier
    // after it ends the search, even if a good reply follows. A NUL must be present. The data runs
    // up to, but not including, the last byte received, so 37 27 41 00 42 43 gives 41 00 42.
    const ParseCase cases[] = {
        {"empty", {}, ENG_E_NO_DATA, {}},
        {"no 7", {0x20, 0x27, 0x41, 0x00}, ENG_E_MISMATCH, {}},
        {"7 alone", {0x37}, ENG_E_MISMATCH, {}},
        {"nothing after identifier", {0x37, 0x27}, ENG_E_MISMATCH, {}},
        {"wrong identifier", {0x37, 0x28, 0x41, 0x00}, ENG_E_MISMATCH, {}},
        {"good reply after a wrong one", {0x37, 0x28, 0x00, 0x37, 0x27, 0x41, 0x00}, ENG_E_MISMATCH, {}},
        {"no NUL", {0x37, 0x27, 0x41, 0x42}, ENG_E_MISMATCH, {}},
        {"text", {0x37, 0x27, 0x41, 0x42, 0x00}, ENG_OK, {0x41, 0x42}},
        {"empty text", {0x37, 0x27, 0x00}, ENG_OK, {}},
        {"bytes before", {0x0C, 0x12, 0x37, 0x27, 0x31, 0x00}, ENG_OK, {0x31}},
        {"bytes after NUL", {0x37, 0x27, 0x41, 0x00, 0x42, 0x43}, ENG_OK, {0x41, 0x00, 0x42}},
    };
    // One parser serves all the rows, so nothing may carry over from one Parse to the next.
    TextParser parser(0x27);
    for (const ParseCase& c : cases)
        Check(parser, c);
}

TEST(TextReply, RefusalClearsEarlierData)
{
    TextParser parser(0x27);
    ASSERT_EQ(ENG_OK, parser.Parse({0x37, 0x27, 0x41, 0x00}));
    // The refused reply must also throw away the 0x41 kept from the accepted one, or GetData would
    // hand out old data.
    EXPECT_EQ(ENG_E_MISMATCH, parser.Parse({0x37, 0x28, 0x41, 0x00}));
    ByteSeq out;
    EXPECT_EQ(ENG_E_NO_DATA, parser.GetData(&out));
}

TEST(BaseParser, ParseIsNotImplementedAndFunctionIsHeld)
{
    CBaseParser parser(7);
    EXPECT_EQ(7, parser.GetFunction());
    parser.SetFunction(81);
    EXPECT_EQ(81, parser.GetFunction());
    // Even a well-formed text reply fails here, because the base class has no rule of its own.
    EXPECT_EQ(ENG_E_FAILURE, parser.Parse({0x37, 0x27, 0x00}));
    EXPECT_EQ(ENG_E_ARGUMENT, parser.GetData(nullptr));
}

TEST(TransmitStatusParser, StatusByte)
{
    // A status is exactly one byte with bits 0x10 and 0x80 clear. 0x6F has every other bit set and
    // passes; 0x12 fails on 0x10, and 0x90 has both bits set. Zero is a valid status and counts as
    // data.
    const ParseCase cases[] = {
        {"empty", {}, ENG_E_NO_DATA, {}},
        {"status", {0x0C}, ENG_OK, {0x0C}},
        {"zero", {0x00}, ENG_OK, {0x00}},
        {"0x6F", {0x6F}, ENG_OK, {0x6F}},
        {"bit 0x10", {0x12}, ENG_E_MISMATCH, {}},
        {"bit 0x80", {0x90}, ENG_E_MISMATCH, {}},
        {"two bytes", {0x0C, 0x0C}, ENG_E_MISMATCH, {}},
        {"text reply", {0x37, 0x42, 0x41, 0x00}, ENG_E_MISMATCH, {}},
    };
    CTransmitStatusParser parser(1);
    for (const ParseCase& c : cases)
        Check(parser, c);
}

TEST(TransmitStatusParser, StatusText)
{
    // Here 37 42 must be the very first bytes; unlike the general text rule, nothing before them
    // is skipped. The last byte is again left out of the data, so 37 42 4F 00 0C gives 4F 00.
    const ParseCase cases[] = {
        {"empty", {}, ENG_E_NO_DATA, {}},
        {"text", {0x37, 0x42, 0x4F, 0x4B, 0x00}, ENG_OK, {0x4F, 0x4B}},
        {"empty text", {0x37, 0x42, 0x00}, ENG_OK, {}},
        {"no NUL", {0x37, 0x42, 0x4F, 0x4B}, ENG_E_MISMATCH, {}},
        {"prefix only", {0x37, 0x42}, ENG_E_MISMATCH, {}},
        {"wrong prefix", {0x37, 0x43, 0x4F, 0x00}, ENG_E_MISMATCH, {}},
        {"no search for a later 7", {0x0C, 0x37, 0x42, 0x4F, 0x00}, ENG_E_MISMATCH, {}},
        {"status byte after text", {0x37, 0x42, 0x4F, 0x00, 0x0C}, ENG_OK, {0x4F, 0x00}},
    };
    CTransmitStatusParser parser(81);
    for (const ParseCase& c : cases)
        Check(parser, c);
}

TEST(TransmitStatusParser, OtherFunctionIsNotSupported)
{
    CTransmitStatusParser parser(2);
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, parser.Parse({0x0C}));
    // An empty reply is reported as no data before the function is looked at, so even an
    // unsupported function gives that result.
    EXPECT_EQ(ENG_E_NO_DATA, parser.Parse({}));
    CTransmitStatusParser byDefault;
    EXPECT_EQ(1, byDefault.GetFunction());
}

}  // namespace
