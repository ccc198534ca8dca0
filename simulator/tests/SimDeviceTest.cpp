/*
 * Drives the simulated device with raw bytes and compares the replies it queues, its pending
 * input, byte log, restart flag and status words. The fixture's device reads its answers from a
 * state that the tests change directly, and a changed value shows in the next reply. No defaults
 * are merged in, so an unset status reads as zero. Popping a reply or taking a restart consumes
 * it, so the order of the checks matters. The length-frame matcher is tested without a device.
 */
#include "simulator/SimDevice.h"

#include <gtest/gtest.h>

using vqsim::SimDevice;
using vqsim::SimState;
using Bytes = std::vector<uint8_t>;

namespace {

class SimDeviceTest : public ::testing::Test {
protected:
    void Write(const Bytes& b) { dev.Write(b.data(), b.size()); }
    // The marker is three bytes long so that it cannot equal a one-byte status reply.
    Bytes Pop()
    {
        Bytes r;
        if (!dev.PopReply(r))
            r = {0xEE, 0xEE, 0xEE};  // marks "no reply"
        return r;
    }
    SimState state;
    SimDevice dev{state};
};

}  // namespace

TEST_F(SimDeviceTest, StatusByteRequestAnswersOneRealTimeStatusByte)
{
    Write({0x1D, 0x72, 0x01});
    Bytes r = Pop();
    ASSERT_EQ(1u, r.size());
    // 0x90 covers bits 7 and 4, which stay clear in this reply.
    EXPECT_EQ(0, r[0] & 0x90);
    EXPECT_FALSE(dev.HasReply());
}

TEST_F(SimDeviceTest, StatusByteFollowsTheStateWithoutItsIdentifyingBits)
{
    state.SetInt("status.paper", 0xFF);
    Write({0x1D, 0x72, 0x01});
    // 0xFF without the bits of 0x90 leaves 0x6F; 0x0C below has neither bit and passes unchanged.
    EXPECT_EQ(Bytes{0x6F}, Pop());
    state.SetInt("status.paper", 0x0C);
    Write({0x1D, 0x72, 0x01});
    EXPECT_EQ(Bytes{0x0C}, Pop());
}

TEST_F(SimDeviceTest, StatusTextRequestAnswersSevenBTextNul)
{
    state.Set("status.text", "AB1");
    Write({0x1D, 0x72, 0x51});
    EXPECT_EQ((Bytes{0x37, 0x42, 'A', 'B', '1', 0x00}), Pop());
}

TEST_F(SimDeviceTest, SeveralCommandsInOneWriteQueueOneReplyEach)
{
    state.Set("status.text", "X");
    Write({0x1D, 0x72, 0x51, 0x1D, 0x72, 0x01});
    EXPECT_EQ((Bytes{0x37, 0x42, 'X', 0x00}), Pop());
    EXPECT_EQ(Bytes{0x00}, Pop());
    EXPECT_FALSE(dev.HasReply());
}

TEST_F(SimDeviceTest, SplitCommandWaitsForItsRest)
{
    Write({0x1D});
    Write({0x72});
    EXPECT_FALSE(dev.HasReply());
    // The device keeps the bytes of both writes until the command is complete.
    EXPECT_EQ(2u, dev.PendingInput().size());
    Write({0x01});
    EXPECT_EQ(Bytes{0x00}, Pop());
    EXPECT_TRUE(dev.PendingInput().empty());
}

TEST_F(SimDeviceTest, UnknownBytesAreDroppedAndTheNextCommandStillRuns)
{
    // Dropping too much would swallow the last three bytes, the only command here that answers;
    // the lone 0x1D before 0x00 must not take them with it.
    Write({0x10, 0x14, 0x07, 0x01, 0x1D, 0x00, 0x41, 0x1D, 0x72, 0x01});
    EXPECT_EQ(Bytes{0x00}, Pop());
    EXPECT_FALSE(dev.HasReply());
    EXPECT_TRUE(dev.PendingInput().empty());
}

TEST_F(SimDeviceTest, OtherTransmitStatusFunctionsAreTakenSilently)
{
    Write({0x1D, 0x72, 0x02, 0x1D, 0x72, 0x01});
    // The single reply belongs to the second request; function 2 adds none.
    EXPECT_EQ(Bytes{0x00}, Pop());
    EXPECT_FALSE(dev.HasReply());
}

TEST_F(SimDeviceTest, ByteLogKeepsEveryByteAndClearInputDropsAHalfCommand)
{
    Write({0x1D, 0x72});
    dev.ClearInput();
    // Had 1D 72 survived, this 0x01 would complete it and a status byte would be queued.
    Write({0x01, 0x1B, 0x40});
    EXPECT_FALSE(dev.HasReply());
    EXPECT_EQ((Bytes{0x1D, 0x72, 0x01, 0x1B, 0x40}), dev.ByteLog());
}

TEST_F(SimDeviceTest, RestartIsTakenOnce)
{
    EXPECT_FALSE(dev.TakeRestart());
    dev.Restart();
    EXPECT_TRUE(dev.TakeRestart());
    // The first take cleared the flag, so one restart is never reported twice.
    EXPECT_FALSE(dev.TakeRestart());
}

TEST_F(SimDeviceTest, StatusWordsComeFromTheState)
{
    // The state holds text, so a status word may be given in hex; DetailStatus below reads a
    // decimal one.
    state.Set("status.auto", "0x0F000014");
    state.SetInt("status.detail", 5);
    EXPECT_EQ(0x0F000014u, dev.AutoStatus());
    EXPECT_EQ(5u, dev.DetailStatus());
}

TEST(SimHelpers, LengthFrameTakesHeaderCountAndBody)
{
    const uint8_t h[] = {0x1D, 0x28, 0x45};
    const uint8_t whole[] = {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77, 0xAA};
    size_t off = 0, len = 0;
    // Three header bytes, two count bytes (02 00, low byte first) and two body bytes make 7; the
    // trailing 0xAA belongs to whatever comes next.
    EXPECT_EQ(7u, vqsim::MatchLengthFrame(whole, sizeof whole, h, 3, &off, &len));
    EXPECT_EQ(5u, off);
    EXPECT_EQ(2u, len);
    // Every shorter beginning, even the first byte alone, asks for more rather than being refused.
    for (size_t n = 1; n < 7; ++n)
        EXPECT_EQ(vqsim::ICommandHandler::kNeedMore, vqsim::MatchLengthFrame(whole, n, h, 3, &off, &len)) << n;
    const uint8_t other[] = {0x1D, 0x72, 0x01};
    // A different second byte settles it at once: 0 means the bytes are not this frame.
    EXPECT_EQ(0u, vqsim::MatchLengthFrame(other, sizeof other, h, 3, &off, &len));
}

TEST_F(SimDeviceTest, MaintenanceCountersAreUnsigned32BitNumbers)
{
    struct Case {
        const char* stored;
        const char* answered;
    } cases[] = {
        {"0", "0"},
        {"2147483647", "2147483647"},
        {"2147483648", "2147483648"},
        {"4294967295", "4294967295"},
        {"0xFFFFFFFF", "4294967295"},
        {"4294967296", "0"},  // not a counter value: read as never set
        {"-1", "0"},
        {"many", "0"},
    };
    for (const Case& c : cases) {
        state.Set("counter.148", c.stored);
        // The counter number is 0x94, which is 148, the key set above.
        Write({0x1D, 0x67, 0x32, 0x00, 0x94, 0x00});
        std::string text(c.answered);
        Bytes expected{0x5F};
        expected.insert(expected.end(), text.begin(), text.end());
        expected.push_back(0x00);
        EXPECT_EQ(expected, Pop()) << c.stored;
    }
}
