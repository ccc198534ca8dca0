// Entering and leaving the user-setting mode, in virtual time.
#include "TestEngine.h"

#include "engine/ModeChange.h"

namespace {

using enginetest::Bytes;

// The count covers the function byte and the ASCII letters after it: 3 for function 1 with "IN", 4
// for function 2 with "OUT".
const Bytes kIn{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E};
const Bytes kOut{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};

class ModeChangeTest : public EngineFixture {
protected:
    CModeChange mode{&engine};
};

TEST_F(ModeChangeTest, ModeInWaitsForTheReply)
{
    // The reply repeats the letters "IN" between its two-byte prefix and the NUL, and arrives 300
    // ms late, so ModeIn must really wait for it.
    comm.Reply({0x37, 0x20, 0x49, 0x4E, 0x00}, 300);
    EXPECT_EQ(ENG_OK, mode.ModeIn());
    EXPECT_EQ(kIn, comm.Written());
}

TEST_F(ModeChangeTest, ModeInOnASilentDeviceTimesOutAfterOneHundredSeconds)
{
    EXPECT_EQ(ENG_E_TIMEOUT, mode.ModeIn());
    EXPECT_GE(Elapsed(), 100000u);
    EXPECT_LE(Elapsed(), 100300u);
}

TEST_F(ModeChangeTest, ModeInRefusesAnotherReply)
{
    // Only the second byte, 0x21 in place of 0x20, marks this as a different reply. The refusal
    // lasts the whole 100 seconds.
    comm.Reply({0x37, 0x21, 0x00});
    EXPECT_EQ(ENG_E_MISMATCH, mode.ModeIn());
    EXPECT_EQ(100000u, Elapsed());
}

TEST_F(ModeChangeTest, ModeOutDoesNotWaitForAReply)
{
    EXPECT_EQ(ENG_OK, mode.ModeOut());
    EXPECT_EQ(kOut, comm.Written());
    EXPECT_EQ(0u, comm.Count('R'));
}

TEST_F(ModeChangeTest, ModeOutWriteFailureLastsFiveSeconds)
{
    // Leaving the mode uses a much shorter time-out than entering it, and that time passes only
    // when the write fails.
    comm.ScriptWrite(0x80000001u, 0);
    EXPECT_EQ(ENG_E_COMM, mode.ModeOut());
    EXPECT_EQ(5000u, Elapsed());
}

TEST_F(ModeChangeTest, ModeCommands)
{
    ByteSeq out{1};
    EXPECT_EQ(ENG_OK, mode.GetModeCommand(1, &out));
    EXPECT_EQ(kIn, out);
    EXPECT_EQ(ENG_OK, mode.GetModeCommand(2, &out));
    EXPECT_EQ(kOut, out);
    // The buffer still holds the bytes for mode 2, so finding it empty shows that an unknown mode
    // clears it.
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, mode.GetModeCommand(3, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ENG_E_ARGUMENT, mode.GetModeCommand(1, nullptr));
    EXPECT_TRUE(comm.calls.empty());
}

TEST(ModeChangeWithoutExchange, RefusesDeviceOperationsButBuildsCommands)
{
    // Without an engine both mode changes are refused at once, while building the bytes needs
    // none.
    CModeChange mode(nullptr);
    EXPECT_EQ(ENG_E_ARGUMENT, mode.ModeIn());
    EXPECT_EQ(ENG_E_ARGUMENT, mode.ModeOut());
    ByteSeq out;
    EXPECT_EQ(ENG_OK, mode.GetModeCommand(1, &out));
    EXPECT_EQ(kIn, out);
}

}  // namespace
