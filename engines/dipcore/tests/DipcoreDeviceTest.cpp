// Dipcore.dll on the simulated device through VQComm.dll.
#include "dipcore/IDipcore.h"
#include "engine/EngineResult.h"
#include "enginetest/LibraryComm.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Gives null when the module has no export of exactly this name. The step through void* lets the
// function pointer be cast to an unrelated function type without a compiler warning.
template <typename T>
T Proc(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads the library at run time and calls it through pointers, so the exported names are tested
// along with the behaviour.
class DipcoreDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the port is opened.
        sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
        ASSERT_TRUE(library.Loaded());
        ASSERT_EQ(0u, library.OpenPort());
        module = LoadLibraryW(L"Dipcore.dll");
        ASSERT_NE(nullptr, module);
        initialize = Proc<DIPCORE_INITIALIZE>(module, "Initialize");
        finalize = Proc<DIPCORE_FINALIZE>(module, "Finalize");
        modeIn = Proc<DIPCORE_MODE>(module, "ModeIn");
        modeOut = Proc<DIPCORE_MODE>(module, "ModeOut");
        set = Proc<DIPCORE_SET>(module, "Set");
        get = Proc<DIPCORE_GET>(module, "Get");
        getCommand = Proc<DIPCORE_GETCOMMAND>(module, "GetCommand");
        // A missing export stops the test here instead of crashing at the first call through a
        // null pointer.
        ASSERT_TRUE(initialize && finalize && modeIn && modeOut && set && get && getCommand);
        ASSERT_TRUE(GetProcAddress(module, "RegisterCallback") && GetProcAddress(module, "UnregisterCallback"));
        h = initialize(&comm);
        ASSERT_NE(nullptr, h);
        // Drops what opening and initializing wrote, so a test's log checks see only its own
        // traffic.
        sandbox.ClearWireLog();
    }
    void TearDown() override
    {
        // The handle goes first, since finalize and the engine's destructor are code inside the
        // module. Both checks matter when SetUp stopped half way.
        if (h)
            finalize(&h);
        if (module)
            FreeLibrary(module);
    }
    // Polls with GS r 1, a status request, until an exchange succeeds. It returns after 50 failed
    // tries as well, so the caller's next exchange is what shows a device that is still away.
    void WaitForDevice()
    {
        for (int i = 0; i < 50; ++i) {
            Bytes reply;
            if (library.Exchange({0x1D, 0x72, 0x01}, reply, 100) == 0)
                return;
            Sleep(50);
        }
    }

    vqtest::CommSandbox sandbox;
    vqtest::VQCommLibrary library;
    // Declared after library because it is built on it; members are made in this order and
    // destroyed in reverse.
    LibraryComm comm{library};
    HMODULE module = nullptr;
    IDipcore* h = nullptr;
    DIPCORE_INITIALIZE initialize = nullptr;
    DIPCORE_FINALIZE finalize = nullptr;
    DIPCORE_MODE modeIn = nullptr, modeOut = nullptr;
    DIPCORE_SET set = nullptr;
    DIPCORE_GET get = nullptr;
    DIPCORE_GETCOMMAND getCommand = nullptr;
};

TEST_F(DipcoreDevice, SwitchesSetInTheModeStayAfterTheRestart)
{
    // Only bits[0] starts as 9, so the all-zero result also shows that Get wrote it.
    uint8_t bits[8] = {9};
    ASSERT_EQ(ENG_OK, get(h, 1, bits));
    EXPECT_EQ(Bytes(8, 0), Bytes(bits, bits + 8));

    // bits[0] is bit 1, but the state text starts with bit 8: {1, 0, 0, 0, 1, 0, 0, 0} becomes
    // "00010001". Switch 8 sets bit 1 and sends '2' for the other seven, which stay 0.
    const MemorySwitchRecord records[] = {{1, {1, 0, 0, 0, 1, 0, 0, 0}}, {8, {1, 2, 2, 2, 2, 2, 2, 2}}};
    ASSERT_EQ(ENG_OK, modeIn(h));
    EXPECT_EQ(ENG_OK, set(h, records, 2));
    EXPECT_EQ(ENG_OK, modeOut(h));
    EXPECT_EQ(1u, vqtest::Named(sandbox.ReadWireLog(), "Restart").size());
    EXPECT_EQ("00010001", sandbox.StateValue("msw.1"));
    EXPECT_EQ("00000001", sandbox.StateValue("msw.8"));

    // ModeOut restarts the device, so reading at once could fail; the second Get shows that the
    // values outlast the restart.
    WaitForDevice();
    ASSERT_EQ(ENG_OK, get(h, 1, bits));
    EXPECT_EQ((Bytes{1, 0, 0, 0, 1, 0, 0, 0}), Bytes(bits, bits + 8));
}

TEST_F(DipcoreDevice, CommandBytesWrittenInOneTransfer)
{
    // The batch save's way: mode command, switch commands, written by the caller.
    const MemorySwitchRecord record{8, {1, 0, 0, 0, 0, 0, 0, 0}};
    uint8_t command[32];
    uint32_t size = sizeof command;
    ASSERT_EQ(ENG_OK, getCommand(h, 3, reinterpret_cast<const uint8_t*>(&record), 1, command, &size));
    // GS ( E with a count of 3: function 1 and the letters "IN". The switch command adds 15 bytes,
    // a 6-byte head and 9 for the record, which makes 23 in one write.
    Bytes all{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E};
    all.insert(all.end(), command, command + size);
    uint32_t written = 0;
    ASSERT_EQ(0u, library.Write(all.data(), static_cast<uint32_t>(all.size()), &written, 1000));
    EXPECT_EQ("00000001", sandbox.StateValue("msw.8"));
    // The log must equal the buffer, so the library passed the bytes on unchanged.
    EXPECT_EQ(all, vqtest::AllWritten(sandbox.ReadWireLog()));
}

}  // namespace
