// Shearcore.dll: its four plain-named exports and the engine object behind the handle.
#include "engine/EngineResult.h"
#include "enginetest/ScriptedComm.h"
#include "shearcore/IShearcore.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Looks up an export and casts it to the caller's function type. A missing name gives null, and
// nothing checks that the type fits the export.
template <typename T>
T Proc(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads the library for each test and resolves its four exports, so that a test body runs only
// when all of them were found.
class ShearcoreDll : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryW(L"Shearcore.dll");
        ASSERT_NE(nullptr, module);
        initialize = Proc<SHEARCORE_INITIALIZE>(module, "Initialize");
        finalize = Proc<SHEARCORE_FINALIZE>(module, "Finalize");
        registerCallback = Proc<SHEARCORE_REGISTERCALLBACK>(module, "RegisterCallback");
        unregisterCallback = Proc<SHEARCORE_UNREGISTERCALLBACK>(module, "UnregisterCallback");
        ASSERT_TRUE(initialize && finalize && registerCallback && unregisterCallback);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the module may still be null.
        if (module)
            FreeLibrary(module);
    }

    HMODULE module = nullptr;
    SHEARCORE_INITIALIZE initialize = nullptr;
    SHEARCORE_FINALIZE finalize = nullptr;
    SHEARCORE_REGISTERCALLBACK registerCallback = nullptr;
    SHEARCORE_UNREGISTERCALLBACK unregisterCallback = nullptr;
};

int __stdcall Callback(int, void*) { return 0; }

}  // namespace

TEST_F(ShearcoreDll, ExportsOnlyThePlainNames)
{
    // The suffix @4 is the stdcall decoration for four bytes of arguments, here one 32-bit
    // pointer.
    EXPECT_EQ(nullptr, GetProcAddress(module, "Initialize@4"));
    EXPECT_EQ(nullptr, GetProcAddress(module, "_Initialize@4"));
    EXPECT_EQ(nullptr, GetProcAddress(module, "ReadCheck"));
    EXPECT_EQ(nullptr, GetProcAddress(module, "SelectSheet"));
}

TEST_F(ShearcoreDll, NullHandleAnswersNoCommunicationObject)
{
    EXPECT_EQ(ENG_E_NO_COMM, registerCallback(nullptr, Callback, this));
    EXPECT_EQ(ENG_E_NO_COMM, unregisterCallback(nullptr));
    finalize(nullptr);
    IShearcore* none = nullptr;
    // Both a null argument and a pointer to a null handle have to pass without a delete.
    finalize(&none);
    EXPECT_EQ(nullptr, none);
}

TEST_F(ShearcoreDll, EngineWithoutCommunicationObject)
{
    IShearcore* h = initialize(nullptr);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(ENG_OK, registerCallback(h, Callback, this));
    // Registration needs both a callback and a context; leaving out either one is refused.
    EXPECT_EQ(ENG_E_NO_COMM, registerCallback(h, nullptr, this));
    EXPECT_EQ(ENG_E_NO_COMM, registerCallback(h, Callback, nullptr));
    EXPECT_EQ(ENG_OK, unregisterCallback(h));
    // Operations that need the device report the missing object, whereas SetReadMode succeeds
    // because it only stores a value.
    EXPECT_EQ(ENG_E_NO_OBJECT, h->SelectSheet(1));
    EXPECT_EQ(ENG_E_NO_OBJECT, h->Reserved(0));
    EXPECT_EQ(ENG_OK, h->SetReadMode(1));
    finalize(&h);
    EXPECT_EQ(nullptr, h);
}

TEST_F(ShearcoreDll, HandleSlotsReachTheDevice)
{
    enginetest::VirtualClock clock;  // only the test's own reads use it; the library keeps its own clock
    ScriptedComm comm(clock);
    // The scripted reply carries the identifier 3A and one data byte, 31, which GetFn32Value must
    // return.
    comm.ReplyTo({0x1D, 0x28, 0x47, 0x02, 0x00, 0x20, 0x30}, {0x37, 0x3A, 0x31, 0x00});
    IShearcore* h = initialize(&comm);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(ENG_OK, h->SelectSheet(4));
    EXPECT_EQ(ENG_OK, h->SendFn84());
    uint8_t value = 0;
    EXPECT_EQ(ENG_OK, h->GetFn32Value(&value));
    EXPECT_EQ(0x31, value);
    EXPECT_EQ(ENG_E_FAILURE, h->Reserved(1));
    // Four operations were called but only three writes are expected, so Reserved sends nothing.
    ASSERT_EQ(3u, comm.writes.size());
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04}), comm.writes[0]);
    EXPECT_EQ((ByteSeq{0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01}), comm.writes[1]);
    // The engine was given a pointer to comm, so it is finalized while comm still exists.
    finalize(&h);
}
