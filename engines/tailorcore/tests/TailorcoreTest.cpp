// Tailorcore's engine object on the simulated device, in virtual time.
#include "Tailorcore.h"

#include "engine/EngineResult.h"
#include "enginetest/SimComm.h"
#include "enginetest/FakeComm.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Drives the CTailorcore engine against a simulated device, a scripted reply and no communication
// object at all. In the fixture the engine talks through comm to a device whose settings are the
// text keys in comm.state, so a test can change or inspect them without the engine. The members
// must stay in this order, because comm is built from clock, engine from comm, and t0 reads clock.
// Time is virtual, and a test resets t0 before each further wait it measures.
class TailorcoreSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Get(n) reads cv.n, GetSP(n) reads sp.n and the print start position is psp. SupportProbe
        // relies on 200 and SP 3 having no key here.
        comm.state.Merge("ust.mode=0\ncv.3=0\ncv.118=5120\ncv.119=500\ncv.255=9\nsp.1=0\nsp.2=0\npsp=3\n");
    }
    uint32_t Elapsed() const { return clock.now - t0; }

    enginetest::ScopedVirtualClock clock;
    SimComm comm{clock};
    CTailorcore engine{&comm};
    uint32_t t0 = clock.now;
};

TEST_F(TailorcoreSim, GetReadsCustomizeAndSpValues)
{
    uint16_t value = 0;
    EXPECT_EQ(ENG_OK, engine.Get(119, &value));
    EXPECT_EQ(500, value);
    EXPECT_EQ(ENG_OK, engine.Get(118, &value));
    // 0x1400 is the 5120 seeded as cv.118, a value that needs more than one byte.
    EXPECT_EQ(0x1400, value);
    comm.state.SetInt("sp.2", 120);
    EXPECT_EQ(ENG_OK, engine.GetSP(2, &value));
    EXPECT_EQ(120, value);
    EXPECT_EQ(ENG_OK, engine.Get(255, &value));
    EXPECT_EQ(9, value);
    EXPECT_EQ(50u * 4, Elapsed());  // only the pause before each read
}

TEST_F(TailorcoreSim, SetInTheUserSettingMode)
{
    const CustomizeValueEntry values[] = {{119, 300}, {3, 2}};
    const CustomizeValueEntry sp[] = {{1, 1}};
    // ENG_OK does not prove that the device took the values; only reading them back shows it.
    EXPECT_EQ(ENG_OK, engine.Set(values, 2));  // outside the mode the device ignores it
    uint16_t value = 0;
    ASSERT_EQ(ENG_OK, engine.Get(119, &value));
    EXPECT_EQ(500, value);

    EXPECT_EQ(ENG_OK, engine.ModeIn());
    EXPECT_EQ(ENG_OK, engine.Set(values, 2));
    EXPECT_EQ(ENG_OK, engine.SetSP(sp, 1));
    EXPECT_EQ(ENG_OK, engine.ModeOut());
    // Leaving the mode restarts the device, and the settings read below must outlast that.
    EXPECT_TRUE(comm.device.TakeRestart());
    EXPECT_EQ("0", comm.state.Get("ust.mode"));

    ASSERT_EQ(ENG_OK, engine.Get(119, &value));
    EXPECT_EQ(300, value);
    ASSERT_EQ(ENG_OK, engine.Get(3, &value));
    EXPECT_EQ(2, value);
    ASSERT_EQ(ENG_OK, engine.GetSP(1, &value));
    EXPECT_EQ(1, value);
}

TEST_F(TailorcoreSim, SilentDeviceTimeOuts)
{
    comm.silent = true;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.ModeIn());
    EXPECT_GE(Elapsed(), 100000u);
    // Entering the mode waits up to 100000, twenty times the 5000 of a read; the extra 300 leaves
    // room for pauses.
    EXPECT_LE(Elapsed(), 100300u);

    t0 = clock.now;
    uint16_t value = 7;
    EXPECT_EQ(ENG_E_TIMEOUT, engine.Get(119, &value));
    // A failed read leaves the caller's variable untouched.
    EXPECT_EQ(7, value);
    EXPECT_GE(Elapsed(), 5000u);
    EXPECT_LE(Elapsed(), 5300u);

    t0 = clock.now;
    EXPECT_EQ(ENG_OK, engine.ModeOut());  // no reply is awaited
    EXPECT_EQ(0u, Elapsed());

    int position = 5;
    // Silence is no error here: the call gives ENG_OK and position -1, so callers must test the
    // position.
    EXPECT_EQ(ENG_OK, engine.GetPrintStartPosition(&position));
    EXPECT_EQ(-1, position);

    EXPECT_EQ(ENG_E_TIMEOUT, engine.IsSupport(119));
}

TEST_F(TailorcoreSim, SupportProbe)
{
    EXPECT_EQ(ENG_OK, engine.IsSupport(119));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.IsSupport(200));
    EXPECT_EQ(ENG_OK, engine.IsSupportSP(2));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, engine.IsSupportSP(3));
    // Four probes together stay below the 5000 that a single unanswered read costs, so a refusal
    // must come from an answer.
    EXPECT_LT(Elapsed(), 2000u);  // no long time-out
}

TEST_F(TailorcoreSim, PrintStartPosition)
{
    int position = -1;
    EXPECT_EQ(ENG_OK, engine.GetPrintStartPosition(&position));
    EXPECT_EQ(3, position);

    uint8_t command[16];
    // size goes in as the buffer's capacity and comes back as the command's length, which Write
    // then uses.
    uint32_t size = sizeof command;
    ASSERT_EQ(ENG_OK, engine.GetCommand(210, 0, 5, command, &size));
    comm.device.Write(command, size);
    EXPECT_EQ(ENG_OK, engine.GetPrintStartPosition(&position));
    EXPECT_EQ(5, position);
}

TEST_F(TailorcoreSim, NullOutputs)
{
    EXPECT_EQ(ENG_E_ARGUMENT, engine.Get(119, nullptr));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetSP(1, nullptr));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.GetPrintStartPosition(nullptr));
    EXPECT_EQ(ENG_E_ARGUMENT, engine.Set(nullptr, 1));
    const CustomizeValueEntry e{1, 1};
    // A valid pointer with a count of zero is refused just like a null one.
    EXPECT_EQ(ENG_E_ARGUMENT, engine.SetSP(&e, 0));
    // Arguments are checked before anything is sent, so the device has seen no bytes.
    EXPECT_TRUE(comm.device.ByteLog().empty());
}

TEST(TailorcoreScripted, WrongSettingInTheReplyFailsAfterTheTimeOut)
{
    enginetest::ScopedVirtualClock clock;
    enginetest::FakeComm comm(clock);
    CTailorcore engine(&comm);
    const uint32_t t0 = clock.now;
    // The reply names setting 120, then 0x1F, then the value 500, while the engine asks for 119.
    comm.Reply({0x37, 0x27, '1', '2', '0', 0x1F, '5', '0', '0', 0x00});
    uint16_t value = 0;
    EXPECT_EQ(ENG_E_MISMATCH, engine.Get(119, &value));
    // The mismatch is reported only once the full read time-out has passed.
    EXPECT_EQ(5000u, clock.now - t0);
    comm.Reply({0x37, 0x27, '1', '1', '9', 0x1F, '5', '0', '0', 0x00});
    // The same engine reads correctly afterwards, so the failed exchange leaves nothing behind
    // that spoils the next one.
    EXPECT_EQ(ENG_OK, engine.Get(119, &value));
    EXPECT_EQ(500, value);
}

TEST(TailorcoreWithoutComm, DeviceOperationsGiveNoCommAndCommandsStillBuild)
{
    enginetest::ScopedVirtualClock clock;
    CTailorcore engine(nullptr);
    uint16_t value = 0;
    const CustomizeValueEntry e{1, 1};
    EXPECT_EQ(ENG_E_NO_COMM, engine.ModeIn());
    EXPECT_EQ(ENG_E_NO_COMM, engine.ModeOut());
    EXPECT_EQ(ENG_E_NO_COMM, engine.Get(119, &value));
    EXPECT_EQ(ENG_E_NO_COMM, engine.GetSP(1, &value));
    EXPECT_EQ(ENG_E_NO_COMM, engine.Set(&e, 1));
    EXPECT_EQ(ENG_E_NO_COMM, engine.SetSP(&e, 1));
    EXPECT_EQ(ENG_E_NO_COMM, engine.IsSupport(119));
    EXPECT_EQ(ENG_E_NO_COMM, engine.IsSupportSP(1));
    int position = 0;
    EXPECT_EQ(ENG_OK, engine.GetPrintStartPosition(&position));
    // Without a communication object the position is -1 under ENG_OK, just as with a silent
    // device.
    EXPECT_EQ(-1, position);
    uint8_t out[16];
    uint32_t size = sizeof out;
    EXPECT_EQ(ENG_OK, engine.GetCommand(6, 119, -1, out, &size));
    // The last two bytes are the arguments 6 and 119 (0x77), and 0x02 0x00 is their count, low
    // byte first. The argument -1 adds no byte.
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77}), Bytes(out, out + size));
}

}  // namespace
