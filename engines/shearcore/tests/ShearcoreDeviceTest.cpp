// Shearcore.dll driving the simulated device through VQComm.dll: every device operation, the
// device's answers and the selections it keeps, and a check read that finds no check.
#include "engine/EngineResult.h"
#include "enginetest/LibraryComm.h"
#include "shearcore/IShearcore.h"
#include "simulator/CheckQueue.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

template <typename T>
T Proc(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The scan stops at 80 bytes because a text that fills the field has no NUL behind it.
std::string Micr(const CheckReadResult& r)
{
    return std::string(reinterpret_cast<const char*>(r.micr), strnlen(reinterpret_cast<const char*>(r.micr), 80));
}

// Runs the engine library on top of the communication library. The port is opened before the
// engine is created, and the engine gets the address of comm, so comm has to outlive it.
class ShearcoreDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.Loaded());
        ASSERT_EQ(0u, library.OpenPort());
        module = LoadLibraryW(L"Shearcore.dll");
        ASSERT_NE(nullptr, module);
        auto initialize = Proc<SHEARCORE_INITIALIZE>(module, "Initialize");
        finalize = Proc<SHEARCORE_FINALIZE>(module, "Finalize");
        ASSERT_TRUE(initialize && finalize);
        engine = initialize(&comm);
        ASSERT_NE(nullptr, engine);
        // Drops what opening the port may have logged, so that Written returns only the bytes of
        // the test itself.
        sandbox.ClearWireLog();
    }
    void TearDown() override
    {
        // The engine goes first, because its destructor is code inside the module that is unloaded
        // next.
        if (engine)
            finalize(&engine);
        if (module)
            FreeLibrary(module);
    }
    // Puts checks into the device's reader.
    void LoadChecks(const std::vector<vqsim::QueuedCheck>& checks)
    {
        // The queue is built in a local state and handed to the sandbox in saved form.
        vqsim::SimState s;
        for (const vqsim::QueuedCheck& c : checks)
            vqsim::PushCheck(s, c);
        sandbox.SetState(s.Save());
    }
    ByteSeq Written() { return vqtest::AllWritten(sandbox.ReadWireLog()); }

    vqtest::CommSandbox sandbox;
    vqtest::VQCommLibrary library;
    // Declared after library because it is built from it; members are constructed in declaration
    // order and destroyed in reverse.
    LibraryComm comm{library};
    HMODULE module = nullptr;
    SHEARCORE_FINALIZE finalize = nullptr;
    IShearcore* engine = nullptr;
};

vqsim::QueuedCheck Check(uint8_t status, const std::string& micr)
{
    vqsim::QueuedCheck c;
    c.status = status;
    c.micr = micr;
    return c;
}

}  // namespace

TEST_F(ShearcoreDevice, CommandsReachTheDeviceAndItKeepsTheSelections)
{
    EXPECT_EQ(ENG_OK, engine->SetFn48Value(0x05));
    EXPECT_EQ(ENG_OK, engine->SendCheckPaperC());
    EXPECT_EQ(ENG_OK, engine->SelectSheet(4));
    EXPECT_EQ(ENG_OK, engine->SendFn81());
    EXPECT_EQ(ENG_OK, engine->SendFn82());
    EXPECT_EQ(ENG_OK, engine->SendFn83());
    EXPECT_EQ(ENG_OK, engine->SendFn84());
    EXPECT_EQ(ENG_OK, engine->SetFn85Value(0x02));
    EXPECT_EQ(ENG_OK, engine->SelectPaperType(0x01));
    EXPECT_EQ(ENG_OK, engine->SendFormFeed());
    // The writes of all ten calls joined in call order, so a changed order fails as surely as a
    // changed byte. FS c, ESC c 0 and FF go out as plain sequences without the length bytes of the
    // GS ( G frames.
    const ByteSeq expected = {
        0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x05,
        0x1C, 0x63,
        0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04,
        0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30,
        0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30,
        0x1D, 0x28, 0x47, 0x02, 0x00, 0x53, 0x30,
        0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01,
        0x1D, 0x28, 0x47, 0x02, 0x00, 0x55, 0x02,
        0x1B, 0x63, 0x30, 0x01,
        0x0C,
    };
    EXPECT_EQ(expected, Written());
    EXPECT_EQ("4", sandbox.StateValue("cut.sheet"));
    EXPECT_EQ("1", sandbox.StateValue("paper.type"));

    // A second selection must replace the first one, not merely be accepted.
    EXPECT_EQ(ENG_OK, engine->SelectSheet(2));
    EXPECT_EQ("2", sandbox.StateValue("cut.sheet"));
}

TEST_F(ShearcoreDevice, Function32AnswersTheDevicesValue)
{
    sandbox.SetState("cut.fn32=0x34\n");
    uint8_t value = 0;
    EXPECT_EQ(ENG_OK, engine->GetFn32Value(&value));
    EXPECT_EQ(0x34, value);
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30}), Written());
}

TEST_F(ShearcoreDevice, ChecksAreReadInBothModes)
{
    // The two lengths sit on either side of the limit: 80 characters fill the text field, 81 are
    // too many and leave it empty while the read still succeeds.
    const std::string t80(80, '8');
    const std::string t81(81, '9');
    // The literal is split after \x1F because a hex escape takes in all the hex digits that
    // follow, and the 0 would become part of it. In the reply that 0 is the extra byte skipped
    // after the separator, so MICR remains.
    LoadChecks({Check(0x00, "T0123456789A"), Check(0x00, t80), Check(0x00, t81),
                Check(0x00, "FS1"), Check(0x08, "ab\x1F" "0MICR"), Check(0x00, t81)});
    struct Case {
        int readMode;
        uint8_t status;
        std::string micr;
    } cases[] = {
        {0, 0x00, "T0123456789A"},
        {0, 0x00, t80},
        {0, 0x00, ""},
        {1, 0x00, "FS1"},
        {1, 0x08, "MICR"},
        {1, 0x00, ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        engine->SetReadMode(c.readMode);
        CheckReadResult r;
        // The filler shows that ReadCheck clears the structure itself; without that, the rows with
        // an empty text would read back EE bytes.
        memset(&r, 0xEE, sizeof r);
        EXPECT_EQ(ENG_OK, engine->ReadCheck(0x01, &r)) << i;
        EXPECT_EQ(c.status, r.status) << i;
        EXPECT_EQ(c.micr, Micr(r)) << i;
        ++i;
    }
    // Six reads leave this at 6, including the two whose text was too long to return.
    EXPECT_EQ("6", sandbox.StateValue("check.first"));
}

TEST_F(ShearcoreDevice, ReadCheckSendsTheSetupFirst)
{
    LoadChecks({Check(0x00, "1")});
    engine->SetReadMode(1);
    CheckReadResult r;
    EXPECT_EQ(ENG_OK, engine->ReadCheck(0x03, &r));
    // Eleven set-up bytes come first, then FS a 0 with the mode 3 passed to ReadCheck.
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x66, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00,
                       0x1C, 0x61, 0x30, 0x03}),
              Written());
}

TEST_F(ShearcoreDevice, NoCheckWaitingTimesOut)
{
    CheckReadResult r;
    const DWORD t0 = GetTickCount();
    EXPECT_EQ(ENG_E_TIMEOUT, engine->ReadCheck(0, &r));
    // The limit lies a little under the 5000 ms time-out because GetTickCount advances in coarse
    // steps and the measured span can come out short.
    EXPECT_GE(GetTickCount() - t0, 4900u);
}
