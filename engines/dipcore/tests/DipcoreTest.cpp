// Dipcore's engine object and exports on the simulated device, in virtual time.
#include "Dipcore.h"

#include "engine/EngineResult.h"
#include "enginetest/SimComm.h"

#include <gtest/gtest.h>

extern "C" {
// The linker does not compare parameter or return types, so these declarations must be kept in
// step with the definitions by hand.
IDipcore* __stdcall Initialize(IVQCommEx* comm);
void __stdcall Finalize(IDipcore** handle);
int __stdcall RegisterCallback(IDipcore* handle, ENGINE_CALLBACK callback, void* context);
int __stdcall UnregisterCallback(IDipcore* handle);
int __stdcall ModeIn(IDipcore* handle);
int __stdcall ModeOut(IDipcore* handle);
int __stdcall Set(IDipcore* handle, const MemorySwitchRecord* records, uint32_t count);
int __stdcall Get(IDipcore* handle, uint8_t number, uint8_t* bits);
int __stdcall GetCommand(IDipcore* handle, uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out,
                         uint32_t* inoutSize);
}

namespace {

using Bytes = std::vector<uint8_t>;

// The tests need only an address of the right type to register.
int __stdcall Callback(int, void*)
{
    return 0;
}

// Calls the exports directly, with the engine and the simulated device in one process. The virtual
// clock lets time-outs of up to 100 seconds run without real waiting.
class DipcoreSim : public ::testing::Test {
protected:
    // Switch 8 starts with only bit 1 on, and switch 9 is left out for the test of an unknown
    // number.
    void SetUp() override { comm.state.Merge("ust.mode=0\nmsw.1=00000000\nmsw.8=00000001\n"); }
    uint32_t Elapsed() const { return clock.now - t0; }

    enginetest::ScopedVirtualClock clock;
    // The order of the members matters: the device needs the clock, Initialize needs the device,
    // and t0 is taken last.
    SimComm comm{clock};
    IDipcore* h = Initialize(&comm);
    uint32_t t0 = clock.now;

    // Runs before the members are destroyed, so the engine is deleted while its communication
    // object still exists.
    void TearDown() override { Finalize(&h); }
};

TEST_F(DipcoreSim, SetInTheModeAndReadBack)
{
    uint8_t bits[8] = {};
    ASSERT_EQ(ENG_OK, Get(h, 8, bits));
    EXPECT_EQ((Bytes{1, 0, 0, 0, 0, 0, 0, 0}), Bytes(bits, bits + 8));

    // Switch 8 travels as '1', six times '2', then '0': bit 8 goes on, bit 1 goes off, and
    // 00000001 becomes 10000000.
    const MemorySwitchRecord records[] = {{1, {1, 0, 0, 0, 1, 0, 0, 0}}, {8, {0, 2, 2, 2, 2, 2, 2, 1}}};
    ASSERT_EQ(ENG_OK, ModeIn(h));
    EXPECT_EQ(ENG_OK, Set(h, records, 2));
    EXPECT_EQ(ENG_OK, ModeOut(h));
    EXPECT_TRUE(comm.device.TakeRestart());

    ASSERT_EQ(ENG_OK, Get(h, 1, bits));
    EXPECT_EQ((Bytes{1, 0, 0, 0, 1, 0, 0, 0}), Bytes(bits, bits + 8));
    ASSERT_EQ(ENG_OK, Get(h, 8, bits));  // '2' kept bits 2 to 7
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0, 0, 1}), Bytes(bits, bits + 8));
}

TEST_F(DipcoreSim, UnknownSwitchAndSilentDeviceTimeOut)
{
    uint8_t bits[8] = {};
    // No reply comes for a number the device does not hold, so Get uses up its 5000 ms.
    EXPECT_EQ(ENG_E_TIMEOUT, Get(h, 9, bits));
    EXPECT_GE(Elapsed(), 5000u);
    comm.silent = true;
    // Starts the measurement again, so the time Get spent does not count towards ModeIn.
    t0 = clock.now;
    EXPECT_EQ(ENG_E_TIMEOUT, ModeIn(h));
    EXPECT_GE(Elapsed(), 100000u);
    // The 300 ms above the time-out leave room for the last steps of waiting.
    EXPECT_LE(Elapsed(), 100300u);
}

TEST_F(DipcoreSim, NullArguments)
{
    EXPECT_EQ(ENG_E_ARGUMENT, Get(h, 1, nullptr));
    EXPECT_EQ(ENG_E_ARGUMENT, Set(h, nullptr, 1));
    // An empty log shows that both calls were refused before a byte went out.
    EXPECT_TRUE(comm.device.ByteLog().empty());
}

// The values 7, 9 and 4 are markers: the export macro returns before the operation is called, so
// the output arguments must keep them.
TEST(DipcoreExports, NullHandleTouchesNothing)
{
    MemorySwitchRecord r{1, {1, 1, 1, 1, 1, 1, 1, 1}};
    uint8_t bits[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    uint8_t out[4] = {9, 9, 9, 9};
    uint32_t size = 4;
    int context = 0;
    EXPECT_EQ(ENG_E_NO_COMM, RegisterCallback(nullptr, Callback, &context));
    EXPECT_EQ(ENG_E_NO_COMM, UnregisterCallback(nullptr));
    EXPECT_EQ(ENG_E_NO_COMM, ModeIn(nullptr));
    EXPECT_EQ(ENG_E_NO_COMM, ModeOut(nullptr));
    EXPECT_EQ(ENG_E_NO_COMM, Set(nullptr, &r, 1));
    EXPECT_EQ(ENG_E_NO_COMM, Get(nullptr, 1, bits));
    EXPECT_EQ(ENG_E_NO_COMM, GetCommand(nullptr, 3, reinterpret_cast<uint8_t*>(&r), 1, out, &size));
    EXPECT_EQ(7, bits[0]);
    EXPECT_EQ(9, out[0]);
    EXPECT_EQ(4u, size);
    // Finalize accepts both a null address and the address of a null handle, and deletes nothing.
    Finalize(nullptr);
    IDipcore* none = nullptr;
    Finalize(&none);
}

// A null communication object still gives a usable handle. Callbacks and command building work on
// it, while whatever must reach the device answers ENG_E_NO_COMM.
TEST(DipcoreExports, WithoutCommunicationObject)
{
    enginetest::ScopedVirtualClock clock;
    IDipcore* h = Initialize(nullptr);
    ASSERT_NE(nullptr, h);
    int context = 0;
    EXPECT_EQ(ENG_OK, RegisterCallback(h, Callback, &context));
    EXPECT_EQ(ENG_OK, UnregisterCallback(h));
    uint8_t bits[8] = {};
    const MemorySwitchRecord r{1, {1, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(ENG_E_NO_COMM, ModeIn(h));
    EXPECT_EQ(ENG_E_NO_COMM, ModeOut(h));
    EXPECT_EQ(ENG_E_NO_COMM, Set(h, &r, 1));
    EXPECT_EQ(ENG_E_NO_COMM, Get(h, 1, bits));
    uint8_t out[16];
    uint32_t size = sizeof out;
    const uint8_t number = 8;
    EXPECT_EQ(ENG_OK, GetCommand(h, 4, &number, 1, out, &size));
    // The count 02 00 covers function 4 and the switch number 8, so the whole command is 7 bytes.
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), Bytes(out, out + size));
    Finalize(&h);
    // Finalize clears the caller's variable as well as deleting the engine.
    EXPECT_EQ(nullptr, h);
}

}  // namespace
