// Polishcore.dll: its four plain-named exports and the engine object behind the handle.
#include "engine/EngineResult.h"
#include "enginetest/ScriptedComm.h"
#include "polishcore/IPolishcore.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

template <typename T>
T Proc(HMODULE module, const char* name)
{
    // The step through void* avoids compiler warnings about casting between unrelated function
    // types. A name that is not found stays null through both casts.
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads the library at run time and finds its functions by name, so the tests depend on the real
// export table and not on an import library.
class PolishcoreDll : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryW(L"Polishcore.dll");
        ASSERT_NE(nullptr, module);
        initialize = Proc<POLISHCORE_INITIALIZE>(module, "Initialize");
        finalize = Proc<POLISHCORE_FINALIZE>(module, "Finalize");
        registerCallback = Proc<POLISHCORE_REGISTERCALLBACK>(module, "RegisterCallback");
        unregisterCallback = Proc<POLISHCORE_UNREGISTERCALLBACK>(module, "UnregisterCallback");
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks module for null.
        ASSERT_TRUE(initialize && finalize && registerCallback && unregisterCallback);
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }

    HMODULE module = nullptr;
    POLISHCORE_INITIALIZE initialize = nullptr;
    POLISHCORE_FINALIZE finalize = nullptr;
    POLISHCORE_REGISTERCALLBACK registerCallback = nullptr;
    POLISHCORE_UNREGISTERCALLBACK unregisterCallback = nullptr;
};

int __stdcall Callback(int, void*) { return 0; }

}  // namespace

TEST_F(PolishcoreDll, ExportsOnlyThePlainNames)
{
    // The first two are forms that 32-bit __stdcall decoration gives a function with 4 bytes of
    // arguments. The last two are operations of the engine object and must not be found by name.
    EXPECT_EQ(nullptr, GetProcAddress(module, "Initialize@4"));
    EXPECT_EQ(nullptr, GetProcAddress(module, "_Initialize@4"));
    EXPECT_EQ(nullptr, GetProcAddress(module, "GetLogo"));
    EXPECT_EQ(nullptr, GetProcAddress(module, "GetCommand"));
}

TEST_F(PolishcoreDll, NullHandleAnswersNoCommunicationObject)
{
    EXPECT_EQ(ENG_E_NO_COMM, registerCallback(nullptr, Callback, this));
    EXPECT_EQ(ENG_E_NO_COMM, unregisterCallback(nullptr));
    // finalize takes the address of the handle, so there are two null cases: no slot at all, and a
    // slot that holds null.
    finalize(nullptr);
    IPolishcore* none = nullptr;
    finalize(&none);
    EXPECT_EQ(nullptr, none);
}

TEST_F(PolishcoreDll, EngineWithoutCommunicationObject)
{
    // A null communication object still yields an engine: callbacks can be registered and commands
    // built, and CancelLogo is what reports the missing object.
    IPolishcore* h = initialize(nullptr);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(ENG_OK, registerCallback(h, Callback, this));
    // A null callback or a null context is refused with the same code as a null handle.
    EXPECT_EQ(ENG_E_NO_COMM, registerCallback(h, nullptr, this));
    EXPECT_EQ(ENG_E_NO_COMM, registerCallback(h, Callback, nullptr));
    EXPECT_EQ(ENG_OK, unregisterCallback(h));
    EXPECT_EQ(ENG_E_NO_OBJECT, h->CancelLogo(1));
    uint8_t out[16];
    uint32_t size = sizeof out;
    const uint8_t kind = 1;
    // size goes in as the room in out, 16, and comes back as the frame length, 11. For type 1 the
    // data is the logo kind, here 1, which becomes selector 0x30.
    EXPECT_EQ(ENG_OK, h->GetCommand(1, &kind, 1, out, &size));
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x30, 0x43, 0x4C, 0x52}), ByteSeq(out, out + size));
    finalize(&h);
    EXPECT_EQ(nullptr, h);
}

TEST_F(PolishcoreDll, HandleSlotsReachTheDevice)
{
    enginetest::VirtualClock clock;  // only the test's own reads use it; the library keeps its own clock
    ScriptedComm comm(clock);
    // After '7' 'H' the reply holds '2' '0' '2', the key codes 0x41 and 0x42, alignment '1', count
    // '2' and the closing NUL.
    comm.ReplyTo({0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x30}, {0x37, 0x48, 0x32, 0x30, 0x32, 0x41, 0x42, 0x31, 0x32, 0x00});
    IPolishcore* h = initialize(&comm);
    ASSERT_NE(nullptr, h);
    // No reply is scripted for the cancel, since it succeeds without one.
    EXPECT_EQ(ENG_OK, h->CancelLogo(2));
    LogoRecord record = {1, 0, 0, 0, 0};
    EXPECT_EQ(ENG_OK, h->GetLogo(&record));
    EXPECT_EQ(0x41, record.keyCode1);
    EXPECT_EQ(0x42, record.keyCode2);
    EXPECT_EQ(1, record.alignment);
    EXPECT_EQ(2, record.count);
    ASSERT_EQ(2u, comm.writes.size());
    EXPECT_EQ((ByteSeq{0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x31, 0x43, 0x4C, 0x52}), comm.writes[0]);
    // Done while comm still exists, because the engine was given its address.
    finalize(&h);
}
