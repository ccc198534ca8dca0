// The printer-information library stand-in, loaded by name and by ordinal, against the
// simulated device behind the communication library.
#include "CVQCEx.h"
#include "tallykeep/TallykeepApi.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Gives each test an open, initialized connection and a loaded library. Tests create their own
// handles and must finalize them before TearDown, since the code that destroys a handle lives in
// the library.
class TallykeepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0u, comm->Open(0));
        ASSERT_EQ(0u, comm->Functions().VQC_Initialize());
        module = LoadLibraryW(L"Tallykeep.dll");
        ASSERT_NE(nullptr, module);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, so the module may still be null
        // here.
        if (module)
            FreeLibrary(module);
        comm->Close();
    }
    // A missing export gives a null pointer, which the tests compare directly. The caller must
    // name the right function type, because the cast checks nothing.
    template <class F>
    F Named(const char* name) { return reinterpret_cast<F>(GetProcAddress(module, name)); }
    template <class F>
    F Ordinal(int n) { return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCEA(n))); }

    // Members are destroyed in reverse order, so the sandbox declared first outlives the
    // communication object that works inside it.
    vqtest::CommSandbox sandbox;
    std::unique_ptr<CVQCEx> comm{new CVQCEx()};
    HMODULE module = nullptr;
};

}  // namespace

TEST_F(TallykeepTest, ExportsByNameAndOrdinal)
{
    for (const char* name : {"Initialize", "Finalize", "RegisterCallback", "UnregisterCallback",
                             "GetPrinterInformation", "GetPrinterName", "GetDeviceID", "GetPrinterInfo"})
        EXPECT_NE(nullptr, GetProcAddress(module, name)) << name;
    // Equal addresses prove that the ordinal and the name lead to the same function.
    EXPECT_EQ(Named<void*>("Initialize"), Ordinal<void*>(2));
    EXPECT_EQ(Named<void*>("Finalize"), Ordinal<void*>(3));
    EXPECT_NE(nullptr, Ordinal<void*>(30));
    EXPECT_NE(nullptr, Ordinal<void*>(31));
}

TEST_F(TallykeepTest, IdentityTextsFollowTheRequestMask)
{
    sandbox.SetState("ident.model=VQ-K710-LN\nident.serial=SER42\nident.firmware=2.00 POS-A\n");
    auto init = Named<PFN_TK_Initialize>("Initialize");
    auto fin = Named<PFN_TK_Finalize>("Finalize");
    auto info = Named<PFN_TK_GetPrinterInformation>("GetPrinterInformation");
    EXPECT_EQ(nullptr, init(nullptr));
    void* handle = init(comm.get());
    ASSERT_NE(nullptr, handle);

    // Zero-filled so that a field the library does not set stays null and can be told from one it
    // filled.
    PrinterInformationRequest all{};
    all.mask = TK_MASK_ALL;
    ASSERT_EQ(1, info(handle, &all, 0));
    EXPECT_STREQ("SER42", all.serialNumber);
    EXPECT_STREQ("VQ-K710-LN", all.printerName);
    EXPECT_STREQ("2.00 POS-A", all.firmwareVersion);
    ASSERT_NE(nullptr, all.thirdText);
    ASSERT_NE(nullptr, all.font);

    // 0x1D is 0x1F without bit 0x02, so the name row is skipped and its pointer keeps the initial
    // null.
    PrinterInformationRequest noName{};
    noName.mask = TK_MASK_WITHOUT_NAME;
    ASSERT_EQ(1, info(handle, &noName, 0));
    EXPECT_EQ(nullptr, noName.printerName);
    EXPECT_STREQ("SER42", noName.serialNumber);

    int id = -1;
    // The state changes while the handle is open, so the answer 27 also shows that the identity is
    // asked from the device on each call.
    sandbox.SetState("ident.productid=27\n");
    EXPECT_EQ(1, Named<PFN_TK_GetDeviceID>("GetDeviceID")(handle, &id));
    EXPECT_EQ(27, id);
    fin(&handle);
    EXPECT_EQ(nullptr, handle);
}

TEST_F(TallykeepTest, MaintenanceCountersReadAndReset)
{
    // Counter 148 is 20 + 128: the cumulative value of counter 20, selected by the top bit of the
    // counter byte.
    sandbox.SetState("counter.20=1234\ncounter.148=99999\n");
    void* handle = Ordinal<PFN_TK_Initialize>(2)(comm.get());
    ASSERT_NE(nullptr, handle);
    auto get = Ordinal<PFN_TK_GetMaintenanceCounter>(30);
    auto reset = Ordinal<PFN_TK_ResetMaintenanceCounter>(31);
    uint32_t resettable = 0, cumulative = 0;
    ASSERT_EQ(1, get(handle, 20, 0, &resettable));
    ASSERT_EQ(1, get(handle, 20, 1, &cumulative));
    EXPECT_EQ(1234u, resettable);
    EXPECT_EQ(99999u, cumulative);
    // Both values are read again after the reset, to show that only the resettable one falls to 0.
    ASSERT_EQ(1, reset(handle, 20));
    ASSERT_EQ(1, get(handle, 20, 0, &resettable));
    ASSERT_EQ(1, get(handle, 20, 1, &cumulative));
    EXPECT_EQ(0u, resettable);
    EXPECT_EQ(99999u, cumulative);
    Ordinal<PFN_TK_Finalize>(3)(&handle);
}

TEST_F(TallykeepTest, PrinterInfo112IsTheDevicesBlock)
{
    void* handle = Named<PFN_TK_Initialize>("Initialize")(comm.get());
    ASSERT_NE(nullptr, handle);
    auto query = Named<PFN_TK_GetPrinterInfo>("GetPrinterInfo");
    struct Case {
        const char* state;
        int result;
        uint8_t first, second;
    } cases[] = {
        {"ident.printerinfo=08\n", 1, 0x08, 0x00},      // the simulated device's own
        {"ident.printerinfo=10A5\n", 1, 0x10, 0xA5},
        {"ident.printerinfo=\n", 1, 0x00, 0x00},        // a block the device leaves empty
        {"ident.printerinfo=1G\n", -6000, 0xEE, 0xEE},  // not a block: nothing is handed out
    };
    for (const Case& c : cases) {
        sandbox.SetState(c.state);
        uint8_t block[82];
        // The fill value differs from the expected bytes of the good cases, so a byte still at
        // 0xEE was not written. The "1G" case relies on this, as G is no hexadecimal digit.
        std::memset(block, 0xEE, sizeof block);
        int length = 0;
        EXPECT_EQ(c.result, query(handle, 112, block, 82, &length)) << c.state;
        EXPECT_EQ(c.first, block[0]) << c.state;
        EXPECT_EQ(c.second, block[1]) << c.state;
        if (c.result == 1) {
            EXPECT_EQ(82, length);
            // The state texts name two bytes at most, so a zero in the last byte shows that the
            // whole block was handed out.
            EXPECT_EQ(0, block[81]);
        }
    }
    int length = 0;
    uint8_t small[10];
    // A short buffer is refused, yet the length still tells the caller to bring 82 bytes.
    EXPECT_EQ(-5001, query(handle, 112, small, 10, &length));
    EXPECT_EQ(82, length);
    // The code is checked before the size, so the same short buffer now gives the unsupported-code
    // result instead of -5001.
    EXPECT_EQ(-9995, query(handle, 113, small, 10, &length));
    Named<PFN_TK_Finalize>("Finalize")(&handle);
}
