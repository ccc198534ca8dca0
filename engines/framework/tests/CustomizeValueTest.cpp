// Customize values, SP values and the print start position against a scripted device.
#include "TestEngine.h"

#include "engine/CustomizeValue.h"

#include <string>

namespace {

using enginetest::Bytes;

// Builds a setting reply: 0x37, the identifier, the setting number as digits, 0x1F, the value as
// text and a closing NUL. For example (0x27, "119", "500") gives 37 27 '1' '1' '9' 1F '5' '0' '0'
// 00.
Bytes ValueReply(uint8_t identifier, const std::string& number, const std::string& value)
{
    Bytes b{0x37, identifier};
    b.insert(b.end(), number.begin(), number.end());
    b.push_back(0x1F);
    b.insert(b.end(), value.begin(), value.end());
    b.push_back(0x00);
    return b;
}

// The tests expect position 4 from the whole 14 bytes and -1 once the last two, 04 00, are cut
// off.
const Bytes kBlock = {0x53, 0xE0, 0x0E, 0x00, 0x00, 0x00, 0x00, 0xD3, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00};

class CustomizeValueTest : public EngineFixture {
protected:
    // Takes the address of the fixture's engine, which exists by then because base class members
    // are constructed first.
    CCustomizeValue cv{&engine};
};

TEST_F(CustomizeValueTest, GetReadsTheValueOfTheSettingAskedFor)
{
    comm.Reply(ValueReply(0x27, "119", "500"));
    uint16_t value = 0;
    EXPECT_EQ(ENG_OK, cv.Get(6, 119, &value));
    EXPECT_EQ(500, value);
    // The number travels as one raw byte in the command (119 = 0x77) but comes back as decimal
    // digits in the reply.
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77}), comm.Written());
}

TEST_F(CustomizeValueTest, GetRefusesAReplyForAnotherSettingAfterTheTimeOut)
{
    // A well-formed reply, but for setting 120. The number in the reply is compared with the one
    // asked for, and the caller's variable keeps its 7 when they differ.
    comm.Reply(ValueReply(0x27, "120", "500"));
    uint16_t value = 7;
    EXPECT_EQ(ENG_E_MISMATCH, cv.Get(6, 119, &value));
    EXPECT_EQ(7, value);
    EXPECT_EQ(5000u, Elapsed());
}

TEST_F(CustomizeValueTest, GetOnASilentDeviceTimesOut)
{
    uint16_t value = 7;
    EXPECT_EQ(ENG_E_TIMEOUT, cv.Get(98, 1, &value));
    EXPECT_GE(Elapsed(), 5000u);
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 0x01}), comm.Written());
}

TEST_F(CustomizeValueTest, GetRefusesAValueThatIsNoNumber)
{
    // Refused in turn: no digits, a character after the digits, one more than 16 bits hold, and a
    // sign. 65535, the largest value that fits, is accepted below.
    for (const char* text : {"", "5x", "65536", "-1"}) {
        comm.Reply(ValueReply(0x27, "3", text));
        uint16_t value = 7;
        EXPECT_EQ(ENG_E_MISMATCH, cv.Get(6, 3, &value)) << text;
        EXPECT_EQ(7, value);
    }
    comm.Reply(ValueReply(0x27, "3", "65535"));
    uint16_t value = 0;
    EXPECT_EQ(ENG_OK, cv.Get(6, 3, &value));
    EXPECT_EQ(65535, value);
}

TEST_F(CustomizeValueTest, SettingNumber255IsSent)
{
    // 255 is the highest number that fits the command's single number byte, and it is handled like
    // the others, both when read and when a set command is built.
    comm.Reply(ValueReply(0x27, "255", "9"));
    uint16_t value = 0;
    EXPECT_EQ(ENG_OK, cv.Get(6, 255, &value));
    EXPECT_EQ(9, value);
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0xFF}), comm.Written());
    ByteSeq out;
    EXPECT_EQ(ENG_OK, cv.GetCommandBytes(5, 255, 1, &out));
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0xFF, 0x01, 0x00}), out);
}

TEST_F(CustomizeValueTest, SetSendsEveryEntryAndWaitsForNoReply)
{
    // The value 0x0102 goes out low byte first, so the first entry becomes 01 02 01 and the second
    // 02 03 00. The count is 7: the function byte and two entries of three bytes.
    const CustomizeValueEntry entries[] = {{1, 0x0102}, {2, 3}};
    EXPECT_EQ(ENG_OK, cv.Set(5, entries, 2));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x07, 0x00, 0x05, 0x01, 0x02, 0x01, 0x02, 0x03, 0x00}), comm.Written());
    EXPECT_EQ(0u, comm.Count('R'));
    EXPECT_EQ(ENG_E_ARGUMENT, cv.Set(5, nullptr, 1));
    EXPECT_EQ(ENG_E_ARGUMENT, cv.Set(5, entries, 0));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, cv.Set(3, entries, 1));
}

TEST_F(CustomizeValueTest, CommandBytes)
{
    // Functions 5 and 97 carry number and value, so their count is 4, and 0x0A1E is sent as 1E 0A.
    // Functions 6 and 98 carry the number only and 211 nothing more, so -1 stands for no value
    // there. Function 210 sends the value as a single byte, leaves the number out and refuses -1.
    const struct {
        uint8_t function, number;
        int16_t value;
        int result;
        ByteSeq bytes;
    } cases[] = {
        {5, 118, 0x0A1E, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x76, 0x1E, 0x0A}},
        {97, 1, 2, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 0x01, 0x02, 0x00}},
        {6, 119, -1, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77}},
        {98, 2, -1, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 0x02}},
        {210, 0, 7, ENG_OK, {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x07}},
        {210, 0, -1, ENG_E_NOT_SUPPORTED, {}},
        {211, 0, -1, ENG_OK, {0x1D, 0x28, 0x7A, 0x01, 0x00, 0xD3}},
        {4, 1, -1, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const auto& c : cases) {
        // The filler byte must be gone after a refusal too, since the refused rows expect empty
        // output.
        ByteSeq out{0xEE};
        EXPECT_EQ(c.result, cv.GetCommandBytes(c.function, c.number, c.value, &out)) << int(c.function);
        EXPECT_EQ(c.bytes, out) << int(c.function);
    }
    EXPECT_EQ(ENG_E_ARGUMENT, cv.GetCommandBytes(5, 1, 1, nullptr));
    // Building command bytes makes no call on the port at all.
    EXPECT_TRUE(comm.calls.empty());
}

TEST_F(CustomizeValueTest, PrintStartPosition)
{
    comm.Reply(kBlock);
    int position = 0;
    EXPECT_EQ(ENG_OK, cv.GetPrintStartPosition(&position));
    EXPECT_EQ(4, position);
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x7A, 0x01, 0x00, 0xD3}), comm.Written());
}

TEST_F(CustomizeValueTest, PrintStartPositionFailureLeavesMinusOne)
{
    comm.Reply(Bytes(kBlock.begin(), kBlock.begin() + 12));
    int position = 0;
    // A reply that is too short still returns ENG_OK; the caller can tell the failure only by the
    // position -1.
    EXPECT_EQ(ENG_OK, cv.GetPrintStartPosition(&position));
    EXPECT_EQ(-1, position);
    // Set back to 0, so that the -1 has to come from this second call and not from the one before.
    position = 0;
    EXPECT_EQ(ENG_OK, cv.GetPrintStartPosition(&position));  // silent
    EXPECT_EQ(-1, position);
}

TEST_F(CustomizeValueTest, ProbeSupportedAndNot)
{
    // The setting command is 7 bytes long with its number at index 6, so a longer write carries
    // something behind it. Both answers end in 0x0C; for a setting other than 119 that byte comes
    // alone, with no value reply before it, and the probe takes this as not supported.
    comm.onWrite = [this](const Bytes& w) {
        if (w.size() > 7 && w[6] == 119)
            comm.Reply({0x37, 0x27, '1', '1', '9', 0x1F, '5', '0', '0', 0x00, 0x0C});
        else
            comm.Reply({0x0C});
    };
    EXPECT_EQ(ENG_OK, cv.IsSupport(6, 119));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, cv.IsSupport(6, 200));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, cv.IsSupport(7, 1));
}

TEST(CustomizeValueWithoutExchange, BuildsCommandsOnly)
{
    // Without an engine the device operations are refused as bad arguments, except the print start
    // position, which keeps to its rule of ENG_OK with -1. Building bytes needs no engine and
    // still works.
    CCustomizeValue cv(nullptr);
    uint16_t value = 0;
    const CustomizeValueEntry e{1, 1};
    EXPECT_EQ(ENG_E_ARGUMENT, cv.Get(6, 1, &value));
    EXPECT_EQ(ENG_E_ARGUMENT, cv.Set(5, &e, 1));
    int position = 0;
    EXPECT_EQ(ENG_OK, cv.GetPrintStartPosition(&position));
    EXPECT_EQ(-1, position);
    ByteSeq out;
    EXPECT_EQ(ENG_OK, cv.GetCommandBytes(6, 1, -1, &out));
}

}  // namespace
