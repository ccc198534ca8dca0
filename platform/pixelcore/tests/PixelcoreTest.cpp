// PIXELCORE.dll bound by name and driven with a communication object on the simulated device:
// what each export writes, and what it refuses.
#include "CVQCEx.h"
#include "pixelcore/PixelcoreApi.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Library {
    HMODULE module = LoadLibraryW(L"PIXELCORE.dll");
    ~Library()
    {
        if (module)
            FreeLibrary(module);
    }
    template <class T>
    T Bind(const char* name) const
    {
        return reinterpret_cast<T>(GetProcAddress(module, name));
    }
};

class PixelcoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, lib.module);
        ASSERT_EQ(0u, comm->Open(0));
        ASSERT_EQ(0u, comm->Functions().VQC_Initialize());
        handle = init(comm.get());
        ASSERT_NE(nullptr, handle);
        sandbox.ClearWireLog();
    }
    void TearDown() override
    {
        if (handle)
            finalize(&handle);
        comm->Close();
    }
    Bytes Written() const { return vqtest::AllWritten(sandbox.ReadWireLog()); }

    vqtest::CommSandbox sandbox;
    std::unique_ptr<CVQCEx> comm{new CVQCEx()};
    Library lib;
    PFN_PIXEL_Initialize init = lib.Bind<PFN_PIXEL_Initialize>("Initialize");
    PFN_PIXEL_Finalize finalize = lib.Bind<PFN_PIXEL_Finalize>("Finalize");
    void* handle = nullptr;
};

}  // namespace

TEST(PixelcoreExports, AllTenExistUnderTheirPlainNames)
{
    Library lib;
    ASSERT_NE(nullptr, lib.module);
    for (const char* name : {"Initialize", "Finalize", "RegisterCallback", "UnregisterCallback", "TestPrintNVG",
                             "SendPartialCut", "TestPrintNVBI", "ExTestPrintNVG", "ExSendPartialCut", "ExSelectSheet"})
        EXPECT_NE(nullptr, GetProcAddress(lib.module, name)) << name;
}

TEST(PixelcoreExports, NoCommunicationObjectGivesNoHandle)
{
    Library lib;
    auto init = lib.Bind<PFN_PIXEL_Initialize>("Initialize");
    auto print = lib.Bind<PFN_PIXEL_TestPrintNVG>("TestPrintNVG");
    EXPECT_EQ(nullptr, init(nullptr));
    PixelLogoEntry entry{'A', '1', {}};
    EXPECT_EQ(PIXEL_E_NO_HANDLE, print(nullptr, 0, &entry, 1, 0, 1, 0));
}

TEST_F(PixelcoreTest, GraphicsPrintAndCutReachTheDevice)
{
    auto print = lib.Bind<PFN_PIXEL_TestPrintNVG>("TestPrintNVG");
    auto cut = lib.Bind<PFN_PIXEL_SendPartialCut>("SendPartialCut");
    PixelLogoEntry entry{'G', '1', {9, 9, 9}};
    EXPECT_EQ(1, print(handle, 0, &entry, 1, 0, 1, 0));
    EXPECT_EQ(1, cut(handle));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 'G', '1', 1, 1, 0x1D, 0x56, 0x42, 0x00}), Written());
}

TEST_F(PixelcoreTest, TheOtherOperationsWriteTheirCommands)
{
    PixelLogoEntry entry{'K', 'C', {}};
    EXPECT_EQ(1, lib.Bind<PFN_PIXEL_TestPrintNVBI>("TestPrintNVBI")(handle, 2, 0));
    EXPECT_EQ(1, lib.Bind<PFN_PIXEL_ExTestPrintNVG>("ExTestPrintNVG")(handle, &entry, 2, 2));
    EXPECT_EQ(1, lib.Bind<PFN_PIXEL_ExSendPartialCut>("ExSendPartialCut")(handle, 10));
    EXPECT_EQ(1, lib.Bind<PFN_PIXEL_ExSelectSheet>("ExSelectSheet")(handle, 4));
    EXPECT_EQ((Bytes{0x1C, 0x70, 2, 0, 0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 'K', 'C', 2, 2, 0x1D, 0x56, 0x42, 10,
                     0x1B, 0x63, 0x30, 4}),
              Written());
}

TEST_F(PixelcoreTest, BadArgumentsAreRefusedAndNothingIsWritten)
{
    auto print = lib.Bind<PFN_PIXEL_TestPrintNVG>("TestPrintNVG");
    PixelLogoEntry control{0x1B, '1', {}};
    PixelLogoEntry good{'A', 'B', {}};
    EXPECT_EQ(PIXEL_E_ARGUMENT, print(handle, 0, nullptr, 1, 0, 1, 0));
    EXPECT_EQ(PIXEL_E_ARGUMENT, print(handle, 0, &control, 1, 0, 1, 0));
    EXPECT_EQ(PIXEL_E_ARGUMENT, print(handle, 0, &good, 3, 0, 1, 0));
    EXPECT_EQ(PIXEL_E_ARGUMENT, lib.Bind<PFN_PIXEL_TestPrintNVBI>("TestPrintNVBI")(handle, 0, 0));
    EXPECT_TRUE(Written().empty());
}

TEST_F(PixelcoreTest, AClosedPortFailsThePrint)
{
    comm->Close();
    PixelLogoEntry entry{'A', 'B', {}};
    EXPECT_EQ(PIXEL_E_COMM, lib.Bind<PFN_PIXEL_TestPrintNVG>("TestPrintNVG")(handle, 0, &entry, 1, 0, 1, 0));
}

namespace {

struct ProgressLog {
    std::vector<uint32_t> seen;
};

void __stdcall RecordProgress(uint32_t percent, void* context)
{
    static_cast<ProgressLog*>(context)->seen.push_back(percent);
}

}  // namespace

TEST_F(PixelcoreTest, TheRegisteredCallbackFollowsEachOperationUntilItIsUnregistered)
{
    ProgressLog log;
    ASSERT_EQ(1, lib.Bind<PFN_PIXEL_RegisterCallback>("RegisterCallback")(handle, &RecordProgress, &log));
    PixelLogoEntry entry{'G', '1', {}};
    EXPECT_EQ(1, lib.Bind<PFN_PIXEL_TestPrintNVG>("TestPrintNVG")(handle, 0, &entry, 1, 0, 1, 0));
    EXPECT_EQ(1, lib.Bind<PFN_PIXEL_SendPartialCut>("SendPartialCut")(handle));
    EXPECT_EQ((std::vector<uint32_t>{0, 100, 0, 100}), log.seen);

    // Unregistered, it is no longer called.
    log.seen.clear();
    ASSERT_EQ(1, lib.Bind<PFN_PIXEL_UnregisterCallback>("UnregisterCallback")(handle));
    EXPECT_EQ(1, lib.Bind<PFN_PIXEL_SendPartialCut>("SendPartialCut")(handle));
    EXPECT_TRUE(log.seen.empty());

    // A refused entry reports nothing; a print the device does not take never reaches 100.
    ASSERT_EQ(1, lib.Bind<PFN_PIXEL_RegisterCallback>("RegisterCallback")(handle, &RecordProgress, &log));
    PixelLogoEntry control{0x1B, '1', {}};
    EXPECT_EQ(PIXEL_E_ARGUMENT, lib.Bind<PFN_PIXEL_TestPrintNVG>("TestPrintNVG")(handle, 0, &control, 1, 0, 1, 0));
    EXPECT_TRUE(log.seen.empty());
    comm->Close();
    EXPECT_EQ(PIXEL_E_COMM, lib.Bind<PFN_PIXEL_TestPrintNVG>("TestPrintNVG")(handle, 0, &entry, 1, 0, 1, 0));
    EXPECT_EQ((std::vector<uint32_t>{0}), log.seen);
}

TEST_F(PixelcoreTest, FinalizeClearsTheHandle)
{
    finalize(&handle);
    EXPECT_EQ(nullptr, handle);
    finalize(&handle);  // a second time does nothing
}
