// Polishcore.dll driving the simulated device through VQComm.dll: logos set, read ("none
// stored" too) and cancelled, the extended settings, and a silent device.
#include "engine/EngineResult.h"
#include "enginetest/LibraryComm.h"
#include "polishcore/IPolishcore.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace {

template <typename T>
T Proc(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Compares raw bytes, so the kind counts too; GetLogo sets it to 0, hence the leading 0 in the
// expected records.
bool Same(const LogoRecord& a, const LogoRecord& b) { return memcmp(&a, &b, sizeof a) == 0; }

class PolishcoreDevice : public ::testing::Test {
protected:
    // Called by each test in place of SetUp, so that a test can first write the settings that the
    // port is opened with.
    void Start()
    {
        ASSERT_TRUE(library.Loaded());
        ASSERT_EQ(0u, library.OpenPort());
        module = LoadLibraryW(L"Polishcore.dll");
        ASSERT_NE(nullptr, module);
        auto initialize = Proc<POLISHCORE_INITIALIZE>(module, "Initialize");
        finalize = Proc<POLISHCORE_FINALIZE>(module, "Finalize");
        ASSERT_TRUE(initialize && finalize);
        engine = initialize(&comm);
        ASSERT_NE(nullptr, engine);
        // Drops whatever was logged while the port and engine were set up, so Written() begins
        // with the test's own commands.
        sandbox.ClearWireLog();
    }
    void TearDown() override
    {
        // The engine goes first: its code and finalize itself lie in the module that is freed
        // next. Either may be null if Start stopped early.
        if (engine)
            finalize(&engine);
        if (module)
            FreeLibrary(module);
    }
    ByteSeq Written() { return vqtest::AllWritten(sandbox.ReadWireLog()); }

    vqtest::CommSandbox sandbox;
    // Must stay above comm, whose initializer uses it; members are built in the order of
    // declaration.
    vqtest::VQCommLibrary library;
    LibraryComm comm{library};
    HMODULE module = nullptr;
    POLISHCORE_FINALIZE finalize = nullptr;
    IPolishcore* engine = nullptr;
};

}  // namespace

TEST_F(PolishcoreDevice, NoneStored)
{
    Start();
    // The 9s prove that GetLogo overwrites the fields. With no logo stored, the alignment reads
    // 255 and the rest 0.
    LogoRecord r = {1, 9, 9, 9, 9};
    EXPECT_EQ(ENG_OK, engine->GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0, 0, 255, 0}, r));
    r = {2, 9, 9, 9, 9};
    EXPECT_EQ(ENG_OK, engine->GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0, 0, 255, 0}, r));
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x30,
                       0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x31}),
              Written());
}

TEST_F(PolishcoreDevice, LogosAreSetReadAndCancelled)
{
    Start();
    const LogoRecord top = {1, 0x41, 0x42, 1, 2};
    // A bottom logo is sent without a count, so its length is 5 where the top one has 6. Alignment
    // travels as a digit, 0 as 0x30, but the top count as the raw byte 0x02.
    const LogoRecord bottom = {2, 0x20, 0x21, 0, 0};
    EXPECT_EQ(ENG_OK, engine->SetLogo(&top));
    EXPECT_EQ(ENG_OK, engine->SetLogo(&bottom));
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x45, 0x06, 0x00, 0x3E, 0x02, 0x41, 0x42, 0x31, 0x02,
                       0x1C, 0x28, 0x45, 0x05, 0x00, 0x3F, 0x02, 0x20, 0x21, 0x30}),
              Written());

    LogoRecord r = {1, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine->GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0x41, 0x42, 1, 2}, r));
    r = {2, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine->GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0x20, 0x21, 0, 0}, r));

    // Without this, Written() would also return the sets and reads above.
    sandbox.ClearWireLog();
    EXPECT_EQ(ENG_OK, engine->CancelLogo(2));
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x31, 0x43, 0x4C, 0x52}), Written());
    r = {2, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine->GetLogo(&r));
    EXPECT_TRUE(Same(LogoRecord{0, 0, 0, 255, 0}, r));
    // Cancelling the bottom logo must leave the top one stored.
    r = {1, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, engine->GetLogo(&r));
    EXPECT_EQ(0x41, r.keyCode1);
}

TEST_F(PolishcoreDevice, ExtendedSettings)
{
    Start();
    // Sets two of the five settings; the read below returns all five in order, with 0 for those
    // not set.
    const LogoExtendedPair set[] = {{2, 1}, {4, 1}};
    EXPECT_EQ(ENG_OK, engine->SetLogoExtended(set, 2));
    LogoExtendedPair got[5];
    EXPECT_EQ(ENG_OK, engine->GetLogoExtended(got, 5));
    const LogoExtendedPair want[5] = {{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}};
    EXPECT_EQ(0, memcmp(want, got, sizeof want));
    // Kind 3 clears the extended settings; items 1 and 3 of the array are the keys 2 and 4 that
    // were on.
    EXPECT_EQ(ENG_OK, engine->CancelLogo(3));
    EXPECT_EQ(ENG_OK, engine->GetLogoExtended(got, 5));
    EXPECT_EQ(0, got[1].value);
    EXPECT_EQ(0, got[3].value);
}

TEST_F(PolishcoreDevice, SilentDeviceTimesOutAfterOneSecond)
{
    // Has to come before Start, which opens the port.
    sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nSilent=1\n");
    Start();
    LogoRecord r = {1, 0, 0, 0, 0};
    const DWORD t0 = GetTickCount();
    EXPECT_EQ(ENG_E_TIMEOUT, engine->GetLogo(&r));
    // This is real time, and GetTickCount moves in steps of some 10 to 16 ms, so the bound lies a
    // little under the full second. The unsigned difference stays right if the counter wraps.
    EXPECT_GE(GetTickCount() - t0, 950u);
}
