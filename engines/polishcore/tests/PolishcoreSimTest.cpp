// The engine against the simulated device in-process: logos set, read and cancelled, the
// extended settings, and the one-second time-out in virtual time.
#include "Polishcore.h"
#include "engine/EngineResult.h"
#include "enginetest/SimComm.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The order of the members matters: comm takes the clock and engine takes comm, so each is built
// after what it uses and destroyed before it.
class PolishcoreSimTest : public ::testing::Test {
protected:
    enginetest::ScopedVirtualClock clock;
    SimComm comm{clock};
    CPolishcore engine{&comm};
};

// A raw comparison of the whole record, including the kind that GetLogo sets to 0.
bool Same(const LogoRecord& a, const LogoRecord& b) { return memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(PolishcoreSimTest, NothingStored)
{
    LogoRecord top = {1, 9, 9, 9, 9};
    EXPECT_EQ(ENG_OK, engine.GetLogo(&top));
    EXPECT_TRUE(Same(LogoRecord{0, 0, 0, 255, 0}, top));
    LogoRecord bottom = {2, 9, 9, 9, 9};
    EXPECT_EQ(ENG_OK, engine.GetLogo(&bottom));
    EXPECT_TRUE(Same(LogoRecord{0, 0, 0, 255, 0}, bottom));
}

TEST_F(PolishcoreSimTest, LogosAreSetReadAndCancelled)
{
    // A count of 12 needs two digits in the reply, so this checks that both are read back as one
    // number.
    const LogoRecord top = {1, 0x41, 0x42, 1, 12};
    // The count is 0 because a bottom logo has none, and the read gives 0 for it.
    const LogoRecord bottom = {2, 0x20, 0x21, 2, 0};
    EXPECT_EQ(ENG_OK, engine.SetLogo(&top));
    EXPECT_EQ(ENG_OK, engine.SetLogo(&bottom));

    LogoRecord r = {1, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine.GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0x41, 0x42, 1, 12}, r));
    r = {2, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine.GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0x20, 0x21, 2, 0}, r));

    EXPECT_EQ(ENG_OK, engine.CancelLogo(1));
    r = {1, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine.GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0, 0, 255, 0}, r));
    // The bottom logo must survive the cancel of the top one.
    r = {2, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine.GetLogo(&r));
    EXPECT_EQ(0x20, r.keyCode1);
}

TEST_F(PolishcoreSimTest, ExtendedSettingsRoundTrip)
{
    // Setting just the odd keys shows that values land at their own key and that the others stay
    // 0.
    const LogoExtendedPair set[] = {{1, 1}, {3, 1}, {5, 1}};
    EXPECT_EQ(ENG_OK, engine.SetLogoExtended(set, 3));
    LogoExtendedPair got[5];
    EXPECT_EQ(ENG_OK, engine.GetLogoExtended(got, 5));
    const LogoExtendedPair want[5] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}};
    EXPECT_EQ(0, memcmp(want, got, sizeof want));

    EXPECT_EQ(ENG_OK, engine.CancelLogo(3));
    EXPECT_EQ(ENG_OK, engine.GetLogoExtended(got, 5));
    // The keys are still listed after the cancel; just their values fall to 0.
    const LogoExtendedPair off[5] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    EXPECT_EQ(0, memcmp(off, got, sizeof off));
}

TEST_F(PolishcoreSimTest, SilentDeviceTimesOutAfterOneSecond)
{
    comm.silent = true;
    LogoRecord r = {1, 0, 0, 0, 0};
    // Waiting moves the virtual clock, so the test takes no real second.
    uint32_t t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, engine.GetLogo(&r));
    EXPECT_GE(clock.NowMs() - t0, 1000u);
    // The upper bound would catch a second full wait, such as a repeated request.
    EXPECT_LT(clock.NowMs() - t0, 1300u);
    LogoExtendedPair pairs[5];
    // Taken again, because the extended read has to wait a full second of its own.
    t0 = clock.NowMs();
    EXPECT_EQ(ENG_E_TIMEOUT, engine.GetLogoExtended(pairs, 5));
    EXPECT_GE(clock.NowMs() - t0, 1000u);
}
