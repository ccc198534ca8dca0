// The engine against the simulated device in-process: every device operation and the check
// reads with the device's queue of checks, with the time-outs in virtual time.
#include "Shearcore.h"
#include "engine/EngineResult.h"
#include "enginetest/SimComm.h"
#include "simulator/CheckQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Micr(const CheckReadResult& r)
{
    return std::string(reinterpret_cast<const char*>(r.micr), strnlen(reinterpret_cast<const char*>(r.micr), 80));
}

// Links the engine class directly and keeps the device state within reach, so a test can set
// values and inspect them without a library or a port. The clock comes first because comm uses it,
// and the engine comes last because it uses comm.
class ShearcoreSimTest : public ::testing::Test {
protected:
    void Load(uint8_t status, const std::string& micr)
    {
        vqsim::QueuedCheck c;
        c.status = status;
        c.micr = micr;
        vqsim::PushCheck(comm.state, c);
    }
    enginetest::ScopedVirtualClock clock;
    SimComm comm{clock};
    CShearcore engine{&comm};
};

}  // namespace

TEST_F(ShearcoreSimTest, Function32ValueComesFromTheDevice)
{
    comm.state.SetInt("cut.fn32", 0x34);
    uint8_t value = 0;
    EXPECT_EQ(ENG_OK, engine.GetFn32Value(&value));
    EXPECT_EQ(0x34, value);
}

TEST_F(ShearcoreSimTest, SettingsAreAcceptedAndTheSelectionsKept)
{
    EXPECT_EQ(ENG_OK, engine.SetFn48Value(1));
    EXPECT_EQ(ENG_OK, engine.SendCheckPaperC());
    EXPECT_EQ(ENG_OK, engine.SelectSheet(4));
    EXPECT_EQ(ENG_OK, engine.SendFn81());
    EXPECT_EQ(ENG_OK, engine.SendFn82());
    EXPECT_EQ(ENG_OK, engine.SendFn83());
    EXPECT_EQ(ENG_OK, engine.SendFn84());
    EXPECT_EQ(ENG_OK, engine.SetFn85Value(2));
    EXPECT_EQ(ENG_OK, engine.SelectPaperType(3));
    EXPECT_EQ(ENG_OK, engine.SendFormFeed());
    EXPECT_EQ(4, comm.state.GetInt("cut.sheet", -1));
    EXPECT_EQ(3, comm.state.GetInt("paper.type", -1));
    // No reply and no pending input mean that the device took in each command whole: a wrong
    // length in a frame could leave bytes waiting here.
    EXPECT_FALSE(comm.device.HasReply());
    EXPECT_TRUE(comm.device.PendingInput().empty());
}

TEST_F(ShearcoreSimTest, ChecksAreReadInBothModes)
{
    // The pair of 80 and 81 characters is queued twice, so that the limit is tested on both read
    // paths.
    const std::string t80(80, '8');
    const std::string t81(81, '9');
    Load(0x00, "T0123456789A");
    Load(0x00, t80);
    Load(0x00, t81);
    Load(0x00, "GS1");
    Load(0x08, "ab\x1F" "0MICR");
    // Status 20 makes the FS a path withhold the text, so its row expects the status with an empty
    // string.
    Load(0x20, "hidden");
    Load(0x00, t80);
    Load(0x00, t81);

    struct Case {
        int readMode;
        int result;
        uint8_t status;
        std::string micr;
    } cases[] = {
        {0, ENG_OK, 0x00, "T0123456789A"},
        {0, ENG_OK, 0x00, t80},
        {0, ENG_OK, 0x00, ""},
        {1, ENG_OK, 0x00, "GS1"},
        {1, ENG_OK, 0x08, "MICR"},
        {1, ENG_OK, 0x20, ""},
        {1, ENG_OK, 0x00, t80},
        {1, ENG_OK, 0x00, ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        engine.SetReadMode(c.readMode);
        CheckReadResult r;
        memset(&r, 0xEE, sizeof r);
        EXPECT_EQ(c.result, engine.ReadCheck(0, &r)) << i;
        EXPECT_EQ(c.status, r.status) << i;
        EXPECT_EQ(c.micr, Micr(r)) << i;
        ++i;
    }
    // A check leaves the queue even when its text is withheld or too long, so eight reads empty
    // it.
    EXPECT_EQ(0u, vqsim::QueuedChecks(comm.state));
}

TEST_F(ShearcoreSimTest, NoCheckWaitingTimesOutAfterTheFullTime)
{
    // Both paths must report the time-out. The upper limit of 5300 ms shows that the wait happens
    // once, and that the set-up sent before the read does not add a second one.
    for (int mode : {0, 1}) {
        engine.SetReadMode(mode);
        CheckReadResult r;
        const uint32_t t0 = clock.NowMs();
        EXPECT_EQ(ENG_E_TIMEOUT, engine.ReadCheck(0, &r)) << mode;
        EXPECT_GE(clock.NowMs() - t0, 5000u) << mode;
        EXPECT_LT(clock.NowMs() - t0, 5300u) << mode;
    }
}

TEST_F(ShearcoreSimTest, SilentDeviceTimesOutFunction32)
{
    comm.silent = true;
    uint8_t value = 0;
    const uint32_t t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, engine.GetFn32Value(&value));
    // The variable started at 0, so 0xFF proves that GetFn32Value overwrites it before it waits
    // for the reply.
    EXPECT_EQ(0xFF, value);
    EXPECT_GE(clock.NowMs() - t0, 5000u);
}
