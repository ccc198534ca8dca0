// The exact bytes of the FS ( E logo commands and what the reply parser accepts.
#include "ReceiptEnhanceCommand.h"
#include "ReceiptEnhanceParser.h"
#include "engine/EngineResult.h"

#include <gtest/gtest.h>

TEST(ReceiptEnhanceCommand, BuildsFsParenEFrames)
{
    // Shaped like the data of a top logo: two key codes, the alignment digit '1' and a raw count
    // of 2.
    const ByteSeq keys = {0x41, 0x42, 0x31, 0x02};
    // The length counts everything after itself: function 63 with 0x20 and four data bytes gives 1
    // + 1 + 1 + 4 = 7. The second row passes data to a cancel and expects it to be left out; the
    // third expects 0xFF to stay in the frame as the selector.
    struct Case {
        uint8_t function;
        uint8_t parameter;
        const ByteSeq* data;
        int result;
        ByteSeq bytes;
    } cases[] = {
        {60, 0x30, nullptr, ENG_OK, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x30, 0x43, 0x4C, 0x52}},
        {60, 0x31, &keys, ENG_OK, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x31, 0x43, 0x4C, 0x52}},
        {60, 0xFF, nullptr, ENG_OK, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0xFF, 0x43, 0x4C, 0x52}},
        {61, 0x30, nullptr, ENG_OK, {0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x30}},
        {61, 0xFF, nullptr, ENG_OK, {0x1C, 0x28, 0x45, 0x02, 0x00, 0x3D, 0x02}},
        {62, 0xFF, &keys, ENG_OK, {0x1C, 0x28, 0x45, 0x06, 0x00, 0x3E, 0x02, 0x41, 0x42, 0x31, 0x02}},
        {63, 0x20, &keys, ENG_OK, {0x1C, 0x28, 0x45, 0x07, 0x00, 0x3F, 0x02, 0x20, 0x41, 0x42, 0x31, 0x02}},
        {64, 0xFF, nullptr, ENG_OK, {0x1C, 0x28, 0x45, 0x02, 0x00, 0x40, 0x02}},
        {59, 0x30, nullptr, ENG_E_NOT_SUPPORTED, {}},
        {65, 0x30, nullptr, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const Case& c : cases) {
        // A new command for each row, so no bytes carry over and the empty result for 59 and 65 is
        // Build's own.
        CReceiptEnhanceCommand command;
        EXPECT_EQ(c.result, command.Build(c.function, c.parameter, c.data)) << "function " << int(c.function);
        ByteSeq bytes;
        command.GetBytes(&bytes);
        EXPECT_EQ(c.bytes, bytes) << "function " << int(c.function);
    }
}

TEST(ReceiptEnhanceCommand, SelectorOfKind)
{
    EXPECT_EQ(0x30, CReceiptEnhanceCommand::SelectorOf(1));
    EXPECT_EQ(0x31, CReceiptEnhanceCommand::SelectorOf(2));
    EXPECT_EQ(0x32, CReceiptEnhanceCommand::SelectorOf(3));
    EXPECT_EQ(0xFF, CReceiptEnhanceCommand::SelectorOf(0));
    EXPECT_EQ(0xFF, CReceiptEnhanceCommand::SelectorOf(4));
    // 0x101 cut to one byte would be 1 and give 0x30; the int parameter keeps it out of range.
    EXPECT_EQ(0xFF, CReceiptEnhanceCommand::SelectorOf(0x101));
}

TEST(ReceiptEnhanceParser, ReadsTheHReply)
{
    // A NUL before the '7' is skipped, but the one at the end is required. Function 62 expects
    // 0xFF as the second byte, so the same 'H' reply that suits 61 is a mismatch. Empty input has
    // its own code.
    struct Case {
        uint8_t function;
        ByteSeq received;
        int result;
        ByteSeq data;
    } cases[] = {
        {61, {0x37, 0x48, 0x32, 0x31, 0x00}, ENG_OK, {0x32, 0x31}},
        {61, {0x00, 0x37, 0x48, 0x32, 0x00}, ENG_OK, {0x32}},
        {61, {0x37, 0x47, 0x32, 0x31, 0x00}, ENG_E_MISMATCH, {}},
        {61, {0x37, 0x48, 0x32, 0x31}, ENG_E_MISMATCH, {}},
        {62, {0x37, 0x48, 0x32, 0x31, 0x00}, ENG_E_MISMATCH, {}},
        {61, {}, ENG_E_NO_DATA, {}},
    };
    for (const Case& c : cases) {
        CReceiptEnhanceParser parser(c.function);
        EXPECT_EQ(c.result, parser.Parse(c.received));
        ByteSeq data;
        // Read after failures too: a refused reply must leave no data behind.
        parser.GetData(&data);
        EXPECT_EQ(c.data, data);
    }
}
