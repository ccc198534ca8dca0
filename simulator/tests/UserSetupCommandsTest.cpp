// The user-setting mode, customize and SP values, memory switches and the print start position.
#include "simulator/SimDevice.h"

#include <gtest/gtest.h>

#include <string>

using vqsim::SimDevice;
using vqsim::SimState;
using Bytes = std::vector<uint8_t>;

namespace {

const Bytes kIn{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 'I', 'N'};
const Bytes kOut{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 'O', 'U', 'T'};

class UserSetupCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.Merge("cv.119=500\ncv.3=0\nsp.1=0\nsp.2=0\nmsw.1=00000000\nmsw.8=00000001\npsp=2\n");
    }
    void Send(const Bytes& command) { dev.Write(command.data(), command.size()); }
    Bytes Ask(const Bytes& command)
    {
        Send(command);
        Bytes r;
        if (!dev.PopReply(r))
            r = {0xEE};
        EXPECT_FALSE(dev.HasReply());
        return r;
    }
    static Bytes Text(uint8_t id, const std::string& t)
    {
        Bytes b{0x37, id};
        for (char c : t)
            b.push_back(static_cast<uint8_t>(c));
        b.push_back(0);
        return b;
    }
    SimState state;
    SimDevice dev{state};
};

TEST_F(UserSetupCommandsTest, InAnswersAndOutRestarts)
{
    EXPECT_EQ(Text(0x20, "IN"), Ask(kIn));
    EXPECT_EQ("1", state.Get("ust.mode"));
    Send(kOut);
    EXPECT_FALSE(dev.HasReply());
    EXPECT_TRUE(dev.TakeRestart());
    EXPECT_EQ("0", state.Get("ust.mode"));
    Send(kOut);  // not in the mode: nothing happens
    EXPECT_FALSE(dev.TakeRestart());
}

TEST_F(UserSetupCommandsTest, CustomizeValuesChangeOnlyInTheMode)
{
    const Bytes set{0x1D, 0x28, 0x45, 0x07, 0x00, 0x05, 119, 0x2C, 0x01, 3, 0x05, 0x00};
    Send(set);
    EXPECT_EQ("500", state.Get("cv.119"));
    Ask(kIn);
    Send(set);
    EXPECT_EQ("300", state.Get("cv.119"));
    EXPECT_EQ("5", state.Get("cv.3"));
    EXPECT_EQ(Text(0x27, "119\x1F" "300"), Ask({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 119}));
}

TEST_F(UserSetupCommandsTest, SpValues)
{
    Ask(kIn);
    Send({0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 2, 0x78, 0x00});
    EXPECT_EQ(Text(0x5B, "2\x1F" "120"), Ask({0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 2}));
}

TEST_F(UserSetupCommandsTest, UnsupportedNumbersGetNoAnswerAndAreNotStored)
{
    // with the status request after it, only the status byte comes back (outside the mode,
    // where the device answers status requests)
    EXPECT_EQ(Bytes{0x00}, Ask({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 200, 0x1D, 0x72, 0x01}));
    Ask(kIn);
    Send({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 200, 0x01, 0x00});
    EXPECT_FALSE(state.Has("cv.200"));
    EXPECT_EQ(Bytes{0xEE}, Ask({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 200}));
    EXPECT_EQ(Bytes{0xEE}, Ask({0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 9}));
    EXPECT_EQ(Bytes{0xEE}, Ask({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 2}));
    // A number set empty is one the device does not have, although the defaults name it.
    state.Set("cv.3", "");
    Send({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 3, 0x01, 0x00});
    EXPECT_EQ("", state.Get("cv.3"));
    EXPECT_EQ(Bytes{0xEE}, Ask({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 3}));
}

TEST_F(UserSetupCommandsTest, MemorySwitches)
{
    const Bytes get8{0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 8};
    EXPECT_EQ(Text(0x21, "00000001"), Ask(get8));
    const Bytes set{0x1D, 0x28, 0x45, 0x13, 0x00, 0x03,
                    1, '1', '0', '0', '0', '1', '0', '0', '1',
                    8, '1', '2', '2', '2', '2', '2', '2', '0'};
    Send(set);  // outside the mode: ignored
    EXPECT_EQ("00000000", state.Get("msw.1"));
    Ask(kIn);
    Send(set);
    EXPECT_EQ("10001001", state.Get("msw.1"));
    EXPECT_EQ(Text(0x21, "10000000"), Ask(get8));  // '2' left bits 7 to 2 alone
}

TEST_F(UserSetupCommandsTest, PrintStartPosition)
{
    const Bytes get{0x1D, 0x28, 0x7A, 0x01, 0x00, 0xD3};
    Bytes block = Ask(get);
    ASSERT_EQ(14u, block.size());
    EXPECT_EQ(0x53, block[0]);
    EXPECT_EQ(0xE0, block[1]);
    EXPECT_EQ(0xD3, block[7]);
    EXPECT_EQ(2, block[12]);
    Send({0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x05});
    EXPECT_EQ("5", state.Get("psp"));
    EXPECT_EQ(5, Ask(get)[12]);
}

TEST_F(UserSetupCommandsTest, CommandsSplitAcrossWritesAndRunTogether)
{
    const Bytes get{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 119};
    Send(Bytes(get.begin(), get.begin() + 4));
    EXPECT_FALSE(dev.HasReply());
    EXPECT_EQ(Text(0x27, "119\x1F" "500"), Ask(Bytes(get.begin() + 4, get.end())));

    Bytes batch = kIn;
    const Bytes set{0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 3, 0x09, 0x00};
    batch.insert(batch.end(), set.begin(), set.end());
    batch.insert(batch.end(), kOut.begin(), kOut.end());
    Send(batch);
    EXPECT_EQ("9", state.Get("cv.3"));
    EXPECT_TRUE(dev.TakeRestart());
}

TEST_F(UserSetupCommandsTest, OtherFunctionsAreTakenWhole)
{
    // A function the device does not know is ignored whole: its data are not read as commands.
    EXPECT_EQ(Bytes{0xEE}, Ask({0x1D, 0x28, 0x45, 0x04, 0x00, 0x30, 0x1D, 0x72, 0x01}));
    EXPECT_EQ(Bytes{0xEE}, Ask({0x1D, 0x28, 0x7A, 0x04, 0x00, 0x30, 0x1D, 0x72, 0x01}));
}

TEST(SimDefaults, CarryTheSettingsOfTheDevice)
{
    // The shipped start values name every setting the engines ask for.
    FILE* f = fopen(VQ_SOURCE_DIR "/simulator/VQSimDefaults.txt", "rb");
    ASSERT_NE(nullptr, f);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    fclose(f);
    SimState s;
    s.Load(text);
    for (const char* key : {"ust.mode", "cv.118", "cv.119", "cv.128", "sp.1", "sp.2", "msw.1", "msw.8", "psp"})
        EXPECT_TRUE(s.Has(key)) << key;
    EXPECT_EQ("0", s.Get("ust.mode"));
}

}  // namespace

namespace {

// In its setting mode the device answers its setting commands and the real-time status, and
// takes every other command without acting on it: the identity and the status requests go
// unanswered, the start position stays, until it leaves the mode.
TEST_F(UserSetupCommandsTest, InTheModeOnlySettingCommandsAreAnswered)
{
    state.Set("ident.model", "VQ-K710-HX");
    const Bytes identity{0x1D, 0x49, 0x43};
    const Bytes status{0x1D, 0x72, 0x01};
    const Bytes read119{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 119};
    const Bytes setPosition{0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 4};
    const Bytes realTime{0x10, 0x04, 0x01};
    const Bytes named = Ask(identity);
    ASSERT_NE(Bytes{0xEE}, named);
    const Bytes statusByte = Ask(status);
    ASSERT_NE(Bytes{0xEE}, statusByte);
    const Bytes realTimeByte = Ask(realTime);
    ASSERT_NE(Bytes{0xEE}, realTimeByte);

    Ask(kIn);
    EXPECT_EQ(Bytes{0xEE}, Ask(identity));
    EXPECT_EQ(Bytes{0xEE}, Ask(status));
    Send(setPosition);
    EXPECT_EQ("2", state.Get("psp"));
    EXPECT_EQ(Text(0x27, std::string("119\x1F") + "500"), Ask(read119));
    EXPECT_EQ(realTimeByte, Ask(realTime));
    // A command of another family in the same write as setting commands.
    Bytes both = identity;
    both.insert(both.end(), read119.begin(), read119.end());
    EXPECT_EQ(Text(0x27, std::string("119\x1F") + "500"), Ask(both));

    Send(kOut);
    EXPECT_TRUE(dev.TakeRestart());
    EXPECT_EQ(named, Ask(identity));
    EXPECT_EQ(statusByte, Ask(status));
}

}  // namespace
