// The commands the maker's outside engines send: identity, real-time status, barcode reader.
#include "simulator/SimDevice.h"

#include <gtest/gtest.h>

using vqsim::SimDevice;
using vqsim::SimState;
using Bytes = std::vector<uint8_t>;

namespace {

class OutsideCommandsTest : public ::testing::Test {
protected:
    // Returns the first queued reply only; further replies would stay queued for the next call.
    // The one-byte {0xEE} stands for silence, so a test can compare "no answer" like any other
    // reply.
    Bytes Ask(const Bytes& command)
    {
        dev.Write(command.data(), command.size());
        Bytes r;
        if (!dev.PopReply(r))
            r = {0xEE};
        return r;
    }
    // Builds a text reply: head byte, characters, closing NUL. For the barcode reader the first
    // character of t belongs to the reply's form, so "p3" gives 37 70 33 00.
    static Bytes Text(uint8_t head, const std::string& t)
    {
        Bytes b{head};
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
        return b;
    }
    // Must stay declared before dev, which is constructed from it.
    SimState state;
    SimDevice dev{state};
};

}  // namespace

TEST_F(OutsideCommandsTest, IdentityTextsComeFromTheState)
{
    state.Set("ident.model", "VQ-K710-LN");
    state.Set("ident.serial", "SN1");
    EXPECT_EQ(Text(0x5F, "VQ-K710-LN"), Ask({0x1D, 0x49, 0x43}));
    EXPECT_EQ(Text(0x5F, "SN1"), Ask({0x1D, 0x49, 0x44}));
    EXPECT_EQ(Bytes{0xEE}, Ask({0x1D, 0x49, 0x01}));  // unknown n: no answer
}

TEST_F(OutsideCommandsTest, RealTimeStatusPerFunctionWithDefault)
{
    // Only function 6 gets a value of its own, so function 1 has to fall back to the default.
    state.SetInt("rtstatus.default", 0x12);
    state.SetInt("rtstatus.6", 0x48);
    EXPECT_EQ(Bytes{0x48}, Ask({0x10, 0x04, 0x06}));
    EXPECT_EQ(Bytes{0x12}, Ask({0x10, 0x04, 0x01}));
}

TEST_F(OutsideCommandsTest, BarcodeReaderReportsAndHandsOutScannedTexts)
{
    state.SetInt("barcode.connected", 1);
    // Scanned texts are stored as hex, separated by commas: 3132330D is "123" with a carriage
    // return, 41 is "A".
    state.Set("barcode.queue", "3132330D,41");
    const Bytes status{0x1D, 0x28, 0x70, 0x01, 0x00, 0x01};
    const Bytes read{0x1D, 0x28, 0x70, 0x01, 0x00, 0x02};
    // The order of requests matters, since each read removes a text: p3 while texts wait, p1 once
    // both are read, p0 when disconnected.
    EXPECT_EQ(Text(0x37, "p3"), Ask(status));
    EXPECT_EQ(Text(0x37, "q123\r"), Ask(read));
    EXPECT_EQ(Text(0x37, "qA"), Ask(read));
    EXPECT_EQ(Text(0x37, "p1"), Ask(status));
    // An empty queue is still answered, with the bare "q".
    EXPECT_EQ(Text(0x37, "q"), Ask(read));
    state.SetInt("barcode.connected", 0);
    EXPECT_EQ(Text(0x37, "p0"), Ask(status));
}

TEST_F(OutsideCommandsTest, TheTestPageRestartsTheDeviceOnlyForAPaperItHas)
{
    struct Case {
        Bytes command;
        bool restarts;
    } cases[] = {
        {{0x1D, 0x28, 0x41, 0x02, 0x00, 0x01, 0x02}, true},   // the receipt
        {{0x1D, 0x28, 0x41, 0x02, 0x00, 0x04, 0x02}, true},   // a validation sheet
        {{0x1D, 0x28, 0x41, 0x02, 0x00, 0x02, 0x02}, false},  // no such paper
        {{0x1D, 0x28, 0x41, 0x02, 0x00, 0x01, 0x03}, false},  // no such pattern
    };
    for (const Case& c : cases) {
        // The state lives on across the cases; without this the "4" stored by the second case
        // would still be there when the refused third one is checked.
        state.Set("testprint.paper", "");
        EXPECT_EQ(Bytes{0xEE}, Ask(c.command));
        EXPECT_TRUE(dev.PendingInput().empty());
        // Taking the restart also clears it, so the next case starts without one.
        EXPECT_EQ(c.restarts, dev.TakeRestart()) << ::testing::PrintToString(c.command);
        EXPECT_EQ(c.restarts ? std::to_string(c.command[5]) : "", state.Get("testprint.paper"));
    }
    // Split across writes, the command waits for its rest.
    const Bytes page{0x1D, 0x28, 0x41, 0x02, 0x00, 0x03, 0x02};
    // Four bytes end after the low byte of the count, so the length of the command is not yet
    // known.
    dev.Write(page.data(), 4);
    EXPECT_FALSE(dev.TakeRestart());
    dev.Write(page.data() + 4, page.size() - 4);
    EXPECT_TRUE(dev.TakeRestart());
}
