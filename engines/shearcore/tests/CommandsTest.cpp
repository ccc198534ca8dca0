// The exact bytes of every GS ( G and FS command, and what the two reply parsers accept.
#include "CheckPaperCommand.h"
#include "CheckPaperParser.h"
#include "CutPaperCtrlCommand.h"
#include "CutPaperCtrlParser.h"
#include "engine/EngineResult.h"

#include <gtest/gtest.h>

namespace {

// One row of the frame table. withData tells a null data pointer from an empty sequence, two
// inputs that Build handles on separate paths.
struct BuildCase {
    uint8_t function;
    uint8_t parameter;
    ByteSeq data;
    bool withData;
    int result;
    ByteSeq bytes;
};

// The result of GetBytes is ignored on purpose of comparison: after a refused build the output is
// empty, which matches the empty bytes in the table's failing rows.
ByteSeq Built(ICommander& c)
{
    ByteSeq out;
    c.GetBytes(&out);
    return out;
}

}  // namespace

TEST(CutPaperCtrlCommand, BuildsGsParenGFrames)
{
    // The two length bytes, low byte first, count the function byte and the body. Function 61 with
    // parameter 31 and data 41 therefore has length 03 00, while function 85 with 0xFF and empty
    // data has length 01 00. The refused numbers 33, 79 and 86 lie right next to supported ones,
    // so a widened range in Build would show here.
    const BuildCase cases[] = {
        {32, 0x30, {}, false, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30}},
        {48, 0x05, {}, false, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x05}},
        {60, 0xFF, {0x01, 0x00, 0x02}, true, ENG_OK, {0x1D, 0x28, 0x47, 0x04, 0x00, 0x3C, 0x01, 0x00, 0x02}},
        {61, 0x31, {0x41}, true, ENG_OK, {0x1D, 0x28, 0x47, 0x03, 0x00, 0x3D, 0x31, 0x41}},
        {80, 0x04, {}, false, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04}},
        {81, 0x30, {}, false, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30}},
        {82, 0x30, {}, false, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30}},
        {83, 0x30, {}, false, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x53, 0x30}},
        {84, 0x01, {}, false, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01}},
        {85, 0xFF, {0x07}, true, ENG_OK, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x07}},
        {85, 0xFF, {}, true, ENG_OK, {0x1D, 0x28, 0x47, 0x01, 0x00, 0x55}},
        {33, 0x30, {}, false, ENG_E_NOT_SUPPORTED, {}},
        {79, 0x30, {}, false, ENG_E_NOT_SUPPORTED, {}},
        {86, 0x30, {}, false, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const BuildCase& c : cases) {
        // A new command for each row keeps bytes of one row from hiding a failure in the next.
        CCutPaperCtrlCommand command;
        EXPECT_EQ(c.result, command.Build(c.function, c.parameter, c.withData ? &c.data : nullptr))
            << "function " << int(c.function);
        EXPECT_EQ(c.bytes, Built(command)) << "function " << int(c.function);
    }
}

TEST(CutPaperCtrlCommand, RebuildingReplacesAndAFailedBuildLeavesNothing)
{
    CCutPaperCtrlCommand command;
    ASSERT_EQ(ENG_OK, command.Build(80, 0x01, nullptr));
    ASSERT_EQ(ENG_OK, command.Build(80, 0x02, nullptr));
    // Only the second frame is present, so Build replaces the bytes and does not append to them.
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x02}), Built(command));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, command.Build(1, 0x02, nullptr));
    // The filler byte proves that GetBytes empties the output even when it reports that there is
    // nothing to give.
    ByteSeq out = {0xAA};
    EXPECT_EQ(ENG_E_NO_DATA, command.GetBytes(&out));
    EXPECT_TRUE(out.empty());
}

TEST(CheckPaperCommand, BuildsFsCommands)
{
    const ByteSeq mode = {0x02};
    const ByteSeq none;
    // Function 1 takes its last byte from the data and falls back to 00 for both an empty sequence
    // and a null pointer. Function 3 is given data too, and its expected bytes show that they are
    // left out. 0 and 6 are the numbers just outside the supported range.
    struct Case {
        uint8_t function;
        const ByteSeq* data;
        int result;
        ByteSeq bytes;
    } cases[] = {
        {1, &mode, ENG_OK, {0x1C, 0x61, 0x30, 0x02}},
        {1, &none, ENG_OK, {0x1C, 0x61, 0x30, 0x00}},
        {1, nullptr, ENG_OK, {0x1C, 0x61, 0x30, 0x00}},
        {2, nullptr, ENG_OK, {0x1C, 0x61, 0x31}},
        {3, &mode, ENG_OK, {0x1C, 0x61, 0x32}},
        {4, nullptr, ENG_OK, {0x1C, 0x62}},
        {5, nullptr, ENG_OK, {0x1C, 0x63}},
        {0, nullptr, ENG_E_NOT_SUPPORTED, {}},
        {6, nullptr, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const Case& c : cases) {
        CCheckPaperCommand command;
        // The parameter 0x55 appears in none of the expected sequences, which fixes that this
        // command ignores it.
        EXPECT_EQ(c.result, command.Build(c.function, 0x55, c.data)) << "function " << int(c.function);
        EXPECT_EQ(c.bytes, Built(command)) << "function " << int(c.function);
    }
}

TEST(CutPaperCtrlParser, ReadsTextRepliesByFunction)
{
    // In the second row the parser skips the leading 11 and starts at 37 3A, giving 31 32. In the
    // row for function 60 the zero bytes inside the data do not end them; they run up to the final
    // NUL. A wrong identifier, a missing NUL and a function without a reply all give a mismatch,
    // while empty input has its own result.
    struct Case {
        uint8_t function;
        ByteSeq received;
        int result;
        ByteSeq data;
    } cases[] = {
        {32, {0x37, 0x3A, 0x05, 0x00}, ENG_OK, {0x05}},
        {32, {0x11, 0x37, 0x3A, 0x31, 0x32, 0x00}, ENG_OK, {0x31, 0x32}},
        {60, {0x37, 0x3F, 0x00, 0x00, 0x00, 0x00, 'A', 'B', 0x00}, ENG_OK, {0x00, 0x00, 0x00, 0x00, 'A', 'B'}},
        {61, {0x37, 0x3F, 0x01, 0x00}, ENG_OK, {0x01}},
        {32, {0x37, 0x3F, 0x05, 0x00}, ENG_E_MISMATCH, {}},    // the reply of function 60
        {60, {0x37, 0x3A, 0x05, 0x00}, ENG_E_MISMATCH, {}},
        {32, {0x37, 0x3A, 0x05}, ENG_E_MISMATCH, {}},          // no NUL
        {32, {0x37, 0x3A}, ENG_E_MISMATCH, {}},                // nothing after the identifier
        {32, {0x37, 0x20, 0x00, 0x37, 0x3A, 0x05, 0x00}, ENG_E_MISMATCH, {}},  // first 7 decides
        {80, {0x37, 0x3A, 0x05, 0x00}, ENG_E_MISMATCH, {}},    // no reply for this function
        {32, {}, ENG_E_NO_DATA, {}},
    };
    for (const Case& c : cases) {
        CCutPaperCtrlParser parser(c.function);
        EXPECT_EQ(c.result, parser.Parse(c.received)) << "function " << int(c.function);
        ByteSeq data;
        // The data are compared for failing rows as well, so a refused reply must not hand out
        // part of its bytes.
        parser.GetData(&data);
        EXPECT_EQ(c.data, data) << "function " << int(c.function);
    }
}

TEST(CheckPaperParser, FindsTheReplyByItsMarker)
{
    // The earliest marker wins: in 37 2A 5F 01 00 the data start after 2A, so 5F counts as data. A
    // 5F 00 reply succeeds with empty data, which is why the engine tests for emptiness after a
    // successful parse.
    struct Case {
        ByteSeq received;
        int result;
        ByteSeq data;
    } cases[] = {
        {{0x5F, 0x00, 'A', 'B', 0x00}, ENG_OK, {0x00, 'A', 'B'}},
        {{0x37, 0x2A, 0x08, 0x1F, 0x30, 'X', 0x00}, ENG_OK, {0x08, 0x1F, 0x30, 'X'}},
        {{0x01, 0x02, 0x5F, 0x20, 0x00}, ENG_OK, {0x20}},                 // after other bytes
        {{0x37, 0x2A, 0x5F, 0x01, 0x00}, ENG_OK, {0x5F, 0x01}},           // "7*" comes first
        {{0x37, 0x30, 0x5F, 0x01, 0x00}, ENG_OK, {0x01}},                 // a 7 alone is no marker
        {{0x5F, 0x01, 0x00, 0x55}, ENG_OK, {0x01, 0x00}},                 // runs to the last-but-one
        {{0x5F, 0x00}, ENG_OK, {}},
        {{0x5F, 0x01, 0x02}, ENG_E_MISMATCH, {}},                         // no NUL
        {{0x5F}, ENG_E_MISMATCH, {}},
        {{0x37, 0x2A}, ENG_E_MISMATCH, {}},
        {{0x37, 0x3A, 0x01, 0x00}, ENG_E_MISMATCH, {}},
        {{}, ENG_E_NO_DATA, {}},
    };
    for (const Case& c : cases) {
        CCheckPaperParser parser;
        EXPECT_EQ(c.result, parser.Parse(c.received));
        ByteSeq data;
        parser.GetData(&data);
        EXPECT_EQ(c.data, data);
    }
}

TEST(CheckPaperParser, AFailedParseDropsTheEarlierData)
{
    CCheckPaperParser parser;
    ASSERT_EQ(ENG_OK, parser.Parse({0x5F, 0x01, 0x00}));
    // The input 01 has no marker and fails, and the data from the good parse before it must be
    // gone, or a caller could take an old check for a new one.
    ASSERT_EQ(ENG_E_MISMATCH, parser.Parse({0x01}));
    ByteSeq data;
    EXPECT_EQ(ENG_E_NO_DATA, parser.GetData(&data));
}
