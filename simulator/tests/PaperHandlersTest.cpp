// The simulated device's paper handling and check reader: GS ( G, FS a/b/c, FS ( f, ESC c 0,
// and the queue of checks.
#include "simulator/CheckQueue.h"
#include "simulator/SimDevice.h"

#include <gtest/gtest.h>

using vqsim::QueuedCheck;
using vqsim::SimDevice;
using vqsim::SimState;
using Bytes = std::vector<uint8_t>;

namespace {

// The two bytes after the header, where the GS ( commands carry their count, are zero here, yet
// all eleven bytes belong to the command.
const Bytes kSetup = {0x1C, 0x28, 0x66, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};

// Puts a reply or command together from leading bytes, text and trailing bytes; a is taken by
// value, so constants such as kSetup stay unchanged.
Bytes Cat(Bytes a, const std::string& s, Bytes tail = {})
{
    a.insert(a.end(), s.begin(), s.end());
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

class PaperHandlersTest : public ::testing::Test {
protected:
    void Write(const Bytes& b) { dev.Write(b.data(), b.size()); }
    // Takes one reply off the queue, so successive calls see the replies in the order they were
    // queued.
    Bytes Pop()
    {
        Bytes r;
        if (!dev.PopReply(r))
            r = {0xEE, 0xEE, 0xEE};  // marks "no reply"
        return r;
    }
    // Queues a check through the state that the device reads from, so it needs no call on the
    // device.
    void Load(uint8_t status, const std::string& micr)
    {
        QueuedCheck c;
        c.status = status;
        c.micr = micr;
        vqsim::PushCheck(state, c);
    }
    SimState state;
    SimDevice dev{state};
};

}  // namespace

TEST_F(PaperHandlersTest, Function32AnswersItsValue)
{
    Write({0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30});
    // With no cut.fn32 in the state the value is 0x30; the second request shows that the state is
    // read anew for each command.
    EXPECT_EQ((Bytes{0x37, 0x3A, 0x30, 0x00}), Pop());
    state.SetInt("cut.fn32", 0x35);
    Write({0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30});
    EXPECT_EQ((Bytes{0x37, 0x3A, 0x35, 0x00}), Pop());
    EXPECT_FALSE(dev.HasReply());
}

TEST_F(PaperHandlersTest, SettingCommandsAreTakenSilentlyAndTheSheetIsKept)
{
    // All commands go in one write, so a wrong length for one of them would shift the start of
    // those after it.
    Write({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x05,    // function 48
           0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04,    // sheet 4
           0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30,
           0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30,
           0x1D, 0x28, 0x47, 0x02, 0x00, 0x53, 0x30,
           0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01,
           0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x02,
           0x1C, 0x63, 0x1C, 0x62, 0x1C, 0x61, 0x31, 0x1C, 0x61, 0x32,
           0x1B, 0x63, 0x30, 0x02,                      // paper type 2
           0x0C});
    EXPECT_FALSE(dev.HasReply());
    EXPECT_TRUE(dev.PendingInput().empty());
    // The fallback of -1 tells a stored value from a key that was never set.
    EXPECT_EQ(4, state.GetInt("cut.sheet", -1));
    EXPECT_EQ(2, state.GetInt("paper.type", -1));
}

TEST_F(PaperHandlersTest, ReaderSetupIsOneCommandEvenWhenSplit)
{
    // Six bytes reach past the header and the two zero bytes, so a reader that took those as a
    // count of zero would leave nothing pending.
    Write(Bytes(kSetup.begin(), kSetup.begin() + 6));
    EXPECT_FALSE(dev.PendingInput().empty());
    Write(Bytes(kSetup.begin() + 6, kSetup.end()));
    EXPECT_TRUE(dev.PendingInput().empty());
    EXPECT_FALSE(dev.HasReply());
    // The set-up followed by a read in one write: only the read answers.
    Load(0x00, "1");
    Write(Cat(kSetup, "", {0x1C, 0x61, 0x30, 0x00}));
    EXPECT_EQ((Bytes{0x5F, 0x00, '1', 0x00}), Pop());
    EXPECT_FALSE(dev.HasReply());
}

TEST_F(PaperHandlersTest, ChecksAreReadInOrderByEitherCommand)
{
    // The texts of 80 and 81 characters must both come back whole, with no cut at either length.
    const std::string t80(80, '8');
    const std::string t81(81, '9');
    Load(0x00, "T123");
    // The literal is split because a hex escape takes every hex digit after it: "\x1F0" would be
    // read as one escape, not as 1F followed by '0'.
    Load(0x08, "ab\x1F" "0MICR");
    Load(0x00, t80);
    Load(0x20, t81);
    EXPECT_EQ(4u, vqsim::QueuedChecks(state));

    Write({0x1C, 0x61, 0x30, 0x01});
    EXPECT_EQ(Cat({0x5F, 0x00}, "T123", {0x00}), Pop());
    Write({0x1C, 0x61, 0x30, 0x01});
    EXPECT_EQ(Cat({0x5F, 0x08}, "ab\x1F" "0MICR", {0x00}), Pop());
    // Function 0x3C takes from the same queue as FS a but frames its reply differently: the status
    // is the third byte, followed by three 0x30 bytes before the text.
    Write({0x1D, 0x28, 0x47, 0x04, 0x00, 0x3C, 0x01, 0x00, 0x00});
    EXPECT_EQ(Cat({0x37, 0x3F, 0x00, 0x30, 0x30, 0x30}, t80, {0x00}), Pop());
    Write({0x1D, 0x28, 0x47, 0x04, 0x00, 0x3C, 0x01, 0x00, 0x00});
    EXPECT_EQ(Cat({0x37, 0x3F, 0x20, 0x30, 0x30, 0x30}, t81, {0x00}), Pop());
    EXPECT_EQ(0u, vqsim::QueuedChecks(state));

    // No check waiting: the reader does not answer.
    Write({0x1C, 0x61, 0x30, 0x01});
    // Both commands must stay silent on an empty queue, so one check covers them together.
    Write({0x1D, 0x28, 0x47, 0x04, 0x00, 0x3C, 0x01, 0x00, 0x00});
    EXPECT_FALSE(dev.HasReply());
}

TEST_F(PaperHandlersTest, CheckQueueSurvivesTheStateFile)
{
    Load(0x00, "A B:C");
    // A check without text still counts as an entry; its status has to survive and its place in
    // the queue must not be skipped.
    Load(0x01, "");
    SimState copy;
    // The queue is kept in the state itself, so saving and loading the state is enough to carry it
    // over.
    copy.Load(state.Save());
    QueuedCheck c;
    ASSERT_TRUE(vqsim::PopCheck(copy, &c));
    EXPECT_EQ(0x00, c.status);
    EXPECT_EQ("A B:C", c.micr);
    ASSERT_TRUE(vqsim::PopCheck(copy, &c));
    EXPECT_EQ(0x01, c.status);
    EXPECT_EQ("", c.micr);
    EXPECT_FALSE(vqsim::PopCheck(copy, &c));

    // The pops above emptied only the copy; state still holds both checks, so there is something
    // to clear.
    vqsim::ClearChecks(state);
    EXPECT_EQ(0u, vqsim::QueuedChecks(state));
    EXPECT_FALSE(vqsim::PopCheck(state, &c));
}
