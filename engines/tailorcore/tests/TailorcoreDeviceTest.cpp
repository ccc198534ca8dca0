// Tailorcore.dll on the simulated device through VQComm.dll: the exports as Devicedesk binds
// them, the bytes on the wire and the values the device keeps.
#include "engine/EngineResult.h"
#include "enginetest/LibraryComm.h"
#include "tailorcore/ITailorcore.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
T Proc(HMODULE module, const char* name)
{
    // Nothing checks T against the real export, so name and type must be paired correctly by hand.
    // A missing export gives null, which SetUp asserts on.
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Each test loads the DLL and makes its own handle, then drives the exports while the sandbox
// records the traffic.
class TailorcoreDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device stays away for 300 ms after a restart, so tests that leave the mode must call
        // WaitForDevice before they read again.
        sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
        ASSERT_TRUE(library.Loaded());
        ASSERT_EQ(0u, library.OpenPort());
        module = LoadLibraryW(L"Tailorcore.dll");
        ASSERT_NE(nullptr, module);
        initialize = Proc<TAILORCORE_INITIALIZE>(module, "Initialize");
        finalize = Proc<TAILORCORE_FINALIZE>(module, "Finalize");
        modeIn = Proc<TAILORCORE_MODE>(module, "ModeIn");
        modeOut = Proc<TAILORCORE_MODE>(module, "ModeOut");
        set = Proc<TAILORCORE_SET>(module, "Set");
        setSP = Proc<TAILORCORE_SET>(module, "SetSP");
        get = Proc<TAILORCORE_GET>(module, "Get");
        getSP = Proc<TAILORCORE_GET>(module, "GetSP");
        getPosition = Proc<TAILORCORE_GETPRINTSTARTPOSITION>(module, "GetPrintStartPosition");
        isSupport = Proc<TAILORCORE_ISSUPPORT>(module, "IsSupport");
        isSupportSP = Proc<TAILORCORE_ISSUPPORT>(module, "IsSupportSP");
        getCommand = Proc<TAILORCORE_GETCOMMAND>(module, "GetCommand");
        ASSERT_TRUE(initialize && finalize && modeIn && modeOut && set && setSP && get && getSP && getPosition &&
                    isSupport && isSupportSP && getCommand);
        ASSERT_TRUE(GetProcAddress(module, "RegisterCallback") && GetProcAddress(module, "UnregisterCallback"));
        h = initialize(&comm);
        ASSERT_NE(nullptr, h);
        // Drops whatever opening the port and creating the handle logged, so Written() holds only
        // the test's own traffic.
        sandbox.ClearWireLog();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, hence the null checks. The handle
        // must go before the library, because finalize is code inside that DLL.
        if (h)
            finalize(&h);
        if (module)
            FreeLibrary(module);
    }
    Bytes Written() { return vqtest::AllWritten(sandbox.ReadWireLog()); }
    // Waits until the device is back after a restart.
    void WaitForDevice()
    {
        // Ends when the offline mark is empty, when the device answers, or after 50 tries. Running
        // out of tries reports nothing here; the reads that follow would fail instead.
        for (int i = 0; i < 50 && sandbox.StateValue("sim.offlineUntil") != ""; ++i) {
            Bytes reply;
            if (library.Exchange({0x1D, 0x72, 0x01}, reply, 100) == 0)
                return;
            Sleep(50);
        }
    }

    vqtest::CommSandbox sandbox;
    vqtest::VQCommLibrary library;
    LibraryComm comm{library};
    HMODULE module = nullptr;
    ITailorcore* h = nullptr;
    TAILORCORE_INITIALIZE initialize = nullptr;
    TAILORCORE_FINALIZE finalize = nullptr;
    TAILORCORE_MODE modeIn = nullptr, modeOut = nullptr;
    TAILORCORE_SET set = nullptr, setSP = nullptr;
    TAILORCORE_GET get = nullptr, getSP = nullptr;
    TAILORCORE_GETPRINTSTARTPOSITION getPosition = nullptr;
    TAILORCORE_ISSUPPORT isSupport = nullptr, isSupportSP = nullptr;
    TAILORCORE_GETCOMMAND getCommand = nullptr;
};

// The number travels as one byte, 119 as 0x77 and 128 as 0x80. Get uses function 0x06 and GetSP
// 0x62, and each read sends just one command.
TEST_F(TailorcoreDevice, GetReadsTheShippedStartValues)
{
    uint16_t value = 0;
    EXPECT_EQ(ENG_OK, get(h, 119, &value));
    EXPECT_EQ(500, value);
    EXPECT_EQ(ENG_OK, get(h, 128, &value));
    EXPECT_EQ(3000, value);
    EXPECT_EQ(ENG_OK, getSP(h, 1, &value));
    EXPECT_EQ(0, value);
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77, 0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x80,
                     0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 0x01}),
              Written());
}

// Each entry takes three bytes: the number, then the value low byte first. 1200 is 0x04B0 and goes
// out as B0 04. Two entries plus the function byte make the length 7, and the single SP entry
// makes it 4.
TEST_F(TailorcoreDevice, ValuesSetInTheModeStayAfterTheRestart)
{
    const CustomizeValueEntry values[] = {{118, 0x173B}, {128, 1200}};
    const CustomizeValueEntry sp[] = {{2, 120}};
    ASSERT_EQ(ENG_OK, modeIn(h));
    EXPECT_EQ(ENG_OK, set(h, values, 2));
    EXPECT_EQ(ENG_OK, setSP(h, sp, 1));
    EXPECT_EQ(ENG_OK, modeOut(h));
    // Read before WaitForDevice and the later reads, whose own commands would otherwise appear in
    // the comparison.
    auto log = sandbox.ReadWireLog();
    EXPECT_EQ(1u, vqtest::Named(log, "Restart").size());
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E,
                     0x1D, 0x28, 0x45, 0x07, 0x00, 0x05, 0x76, 0x3B, 0x17, 0x80, 0xB0, 0x04,
                     0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 0x02, 0x78, 0x00,
                     0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}),
              vqtest::AllWritten(log));

    WaitForDevice();
    uint16_t value = 0;
    EXPECT_EQ(ENG_OK, get(h, 118, &value));
    EXPECT_EQ(0x173B, value);
    EXPECT_EQ(ENG_OK, get(h, 128, &value));
    EXPECT_EQ(1200, value);
    EXPECT_EQ(ENG_OK, getSP(h, 2, &value));
    EXPECT_EQ(120, value);
    // Looks at the device's stored state directly, so the check does not rest on the engine's own
    // reading.
    EXPECT_EQ("1200", sandbox.StateValue("cv.128"));
}

TEST_F(TailorcoreDevice, ValuesSetOutsideTheModeAreIgnored)
{
    const CustomizeValueEntry values[] = {{119, 1}};
    // ENG_OK does not mean that the value was taken. Only reading it back shows that 119 is still
    // 500.
    EXPECT_EQ(ENG_OK, set(h, values, 1));
    uint16_t value = 0;
    EXPECT_EQ(ENG_OK, get(h, 119, &value));
    EXPECT_EQ(500, value);
}

TEST_F(TailorcoreDevice, PrintStartPositionWrittenWithTheBuiltCommand)
{
    int position = -1;
    EXPECT_EQ(ENG_OK, getPosition(h, &position));
    EXPECT_EQ(0, position);

    uint32_t size = 0;
    // The size query must succeed in its way first, since the buffer is allocated from the size it
    // returns.
    ASSERT_EQ(ENG_E_BUFFER_SMALL, getCommand(h, 210, 0, 4, nullptr, &size));
    Bytes command(size);
    ASSERT_EQ(ENG_OK, getCommand(h, 210, 0, 4, command.data(), &size));
    uint32_t written = 0;
    // The built bytes go straight to the library, past the engine, which shows that GetCommand's
    // output is a complete command on its own.
    ASSERT_EQ(0u, library.Write(command.data(), size, &written, 1000));
    EXPECT_EQ(ENG_OK, getPosition(h, &position));
    EXPECT_EQ(4, position);
}

TEST_F(TailorcoreDevice, SupportProbe)
{
    EXPECT_EQ(ENG_OK, isSupport(h, 119));
    // A refusal by a device that answers is ENG_E_NOT_SUPPORTED; the next test shows that silence
    // gives ENG_E_TIMEOUT instead.
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, isSupport(h, 200));
    EXPECT_EQ(ENG_OK, isSupportSP(h, 2));
    EXPECT_EQ(ENG_E_NOT_SUPPORTED, isSupportSP(h, 3));
}

TEST_F(TailorcoreDevice, ProbeOfASilentDeviceTimesOut)
{
    // Silenced only now, after SetUp has opened the port and created the handle.
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nSilent=1\r\n");
    EXPECT_EQ(ENG_E_TIMEOUT, isSupport(h, 119));
    // 9 is neither a failure mark nor the start value, so the -1 below must have been written by
    // the call.
    int position = 9;
    // GetPrintStartPosition always answers 1; -1 tells the failure (after its 5 s time-out).
    EXPECT_EQ(ENG_OK, getPosition(h, &position));
    EXPECT_EQ(-1, position);
}

}  // namespace
