// Command bytes: the frame with its 16-bit count, the base commander, GS r.
#include "engine/Commander.h"
#include "engine/EngineResult.h"
#include "engine/TransmitStatus.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests a public way into BuildFrame; GetBytes then shows the bytes it gathered.
class FrameCommand : public CBaseCommand {
public:
    int Frame(const ByteSeq& header, uint8_t function, const ByteSeq& data)
    {
        return BuildFrame(header, function, data);
    }
};

const ByteSeq kGsE = {0x1D, 0x28, 0x45};

TEST(BuildFrame, CountCoversFunctionAndData)
{
    // The count is the data size plus one for the function byte, sent low byte first: 300 data
    // bytes give 301 = 0x012D, so 2D 01. The last row is the largest that fits: 0xFFFE + 1 =
    // 0xFFFF.
    struct Case {
        size_t dataSize;
        uint8_t pL, pH;
    } cases[] = {{0, 0x01, 0x00}, {1, 0x02, 0x00}, {254, 0xFF, 0x00}, {255, 0x00, 0x01},
                 {300, 0x2D, 0x01}, {0xFFFE, 0xFF, 0xFF}};
    for (const Case& c : cases) {
        FrameCommand cmd;
        ByteSeq data(c.dataSize);
        // Cut to a byte, the multiples of 7 repeat only after 256 positions, so a lost or shifted
        // byte shows up in the comparison.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(i * 7);
        ASSERT_EQ(ENG_OK, cmd.Frame(kGsE, 0x06, data)) << c.dataSize;
        ByteSeq expected = {0x1D, 0x28, 0x45, c.pL, c.pH, 0x06};
        expected.insert(expected.end(), data.begin(), data.end());
        ByteSeq out;
        ASSERT_EQ(ENG_OK, cmd.GetBytes(&out));
        EXPECT_EQ(expected, out) << c.dataSize;
    }
}

TEST(BuildFrame, Example)
{
    FrameCommand cmd;
    ASSERT_EQ(ENG_OK, cmd.Frame(kGsE, 6, {0x77}));
    ByteSeq out;
    cmd.GetBytes(&out);
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77}), out);
}

TEST(BuildFrame, AppendsToHeldBytes)
{
    FrameCommand cmd;
    ASSERT_EQ(ENG_OK, cmd.Frame({0xAA}, 1, {}));
    // Each frame counts only its own bytes: the first has count 1 (function alone), the second
    // count 2 (function and 0x09).
    ASSERT_EQ(ENG_OK, cmd.Frame({0xBB}, 2, {0x09}));
    ByteSeq out;
    cmd.GetBytes(&out);
    EXPECT_EQ((ByteSeq{0xAA, 0x01, 0x00, 0x01, 0xBB, 0x02, 0x00, 0x02, 0x09}), out);
}

TEST(BuildFrame, RefusesEmptyHeaderAndDataTooLongForItsCount)
{
    FrameCommand cmd;
    EXPECT_EQ(ENG_E_ARGUMENT, cmd.Frame({}, 6, {0x77}));
    // With the function byte, 0xFFFF data bytes make 0x10000, one more than a 16-bit count can
    // hold.
    EXPECT_EQ(ENG_E_ARGUMENT, cmd.Frame(kGsE, 6, ByteSeq(0xFFFF)));
    EXPECT_EQ(ENG_E_ARGUMENT, cmd.Frame(kGsE, 6, ByteSeq(70000)));
    // Filled beforehand, so the empty result shows that GetBytes clears its output when no frame
    // was accepted.
    ByteSeq out{1, 2, 3};
    EXPECT_EQ(ENG_E_NO_DATA, cmd.GetBytes(&out));
    EXPECT_TRUE(out.empty());
}

TEST(BaseCommand, BuildIsNotImplementedAndGetBytesNeedsABuild)
{
    CBaseCommand cmd;
    ByteSeq out{9};
    EXPECT_EQ(ENG_E_FAILURE, cmd.Build(1, 0, nullptr));
    EXPECT_EQ(ENG_E_NO_DATA, cmd.GetBytes(&out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ENG_E_ARGUMENT, cmd.GetBytes(nullptr));
}

TEST(TransmitStatusCommand, Bytes)
{
    // Of the functions tried only 1 and 81 (0x51) build; the refused ones include the direct
    // neighbours 0, 2 and 82 (0x52).
    struct Case {
        uint8_t function;
        int result;
        ByteSeq bytes;
    } cases[] = {
        {1, ENG_OK, {0x1D, 0x72, 0x01}},
        {81, ENG_OK, {0x1D, 0x72, 0x51}},
        {0, ENG_E_NOT_SUPPORTED, {}},
        {2, ENG_E_NOT_SUPPORTED, {}},
        {0x52, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const Case& c : cases) {
        CTransmitStatusCommand cmd;
        // The number 0x33 and the data 0x55 are passed in but appear in no expected bytes: the
        // command depends on the function alone.
        ByteSeq data{0x55};
        EXPECT_EQ(c.result, cmd.Build(c.function, 0x33, &data)) << int(c.function);
        ByteSeq out{0xEE};
        EXPECT_EQ(c.bytes.empty() ? ENG_E_NO_DATA : ENG_OK, cmd.GetBytes(&out));
        EXPECT_EQ(c.bytes, out) << int(c.function);
    }
}

TEST(TransmitStatusCommand, FailedRebuildLeavesNothing)
{
    CTransmitStatusCommand cmd;
    ASSERT_EQ(ENG_OK, cmd.Build(1, 0, nullptr));
    // A refused Build also drops the bytes of the earlier good one, so a caller cannot send a
    // stale command by mistake; the object can still be built again afterwards.
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, cmd.Build(3, 0, nullptr));
    ByteSeq out;
    EXPECT_EQ(ENG_E_NO_DATA, cmd.GetBytes(&out));
    ASSERT_EQ(ENG_OK, cmd.Build(81, 0, nullptr));
    ASSERT_EQ(ENG_OK, cmd.GetBytes(&out));
    EXPECT_EQ((ByteSeq{0x1D, 0x72, 0x51}), out);
}

}  // namespace
