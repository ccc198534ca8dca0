// Tailorcore's exports: null handles, null arguments and the size protocol of GetCommand.
#include "Tailorcore.h"

#include "engine/EngineResult.h"

#include <gtest/gtest.h>

extern "C" {
// Declared by hand, so these must match the definitions in signature and calling convention. The
// tests call the functions directly, without loading the DLL.
ITailorcore* __stdcall Initialize(IVQCommEx* comm);
void __stdcall Finalize(ITailorcore** handle);
int __stdcall RegisterCallback(ITailorcore* handle, ENGINE_CALLBACK callback, void* context);
int __stdcall UnregisterCallback(ITailorcore* handle);
int __stdcall ModeIn(ITailorcore* handle);
int __stdcall ModeOut(ITailorcore* handle);
int __stdcall Set(ITailorcore* handle, const CustomizeValueEntry* entries, uint32_t count);
int __stdcall SetSP(ITailorcore* handle, const CustomizeValueEntry* entries, uint32_t count);
int __stdcall Get(ITailorcore* handle, uint8_t number, uint16_t* value);
int __stdcall GetSP(ITailorcore* handle, uint8_t number, uint16_t* value);
int __stdcall GetPrintStartPosition(ITailorcore* handle, int* position);
int __stdcall IsSupport(ITailorcore* handle, uint8_t number);
int __stdcall IsSupportSP(ITailorcore* handle, uint8_t number);
int __stdcall GetCommand(ITailorcore* handle, uint8_t type, uint8_t number, int16_t value, uint8_t* out,
                         uint32_t* inoutSize);
}

namespace {

using Bytes = std::vector<uint8_t>;

int __stdcall Callback(int, void*)
{
    return 0;
}

// Every output starts with a marker value, and the checks at the end show that none was written.
TEST(TailorcoreExports, NullHandleTouchesNothing)
{
    CustomizeValueEntry entry{7, 0x1234};
    uint16_t value = 0xBEEF;
    int position = 42;
    uint8_t out[4] = {9, 9, 9, 9};
    // Type 5 with a value builds 9 bytes, so a call that got as far as building would have changed
    // this 4.
    uint32_t size = 4;
    int context = 0;
    EXPECT_EQ(ENG_E_NO_COMM, RegisterCallback(nullptr, Callback, &context));
    EXPECT_EQ(ENG_E_NO_COMM, UnregisterCallback(nullptr));
    EXPECT_EQ(ENG_E_NO_COMM, ModeIn(nullptr));
    EXPECT_EQ(ENG_E_NO_COMM, ModeOut(nullptr));
    EXPECT_EQ(ENG_E_NO_COMM, Set(nullptr, &entry, 1));
    EXPECT_EQ(ENG_E_NO_COMM, SetSP(nullptr, &entry, 1));
    EXPECT_EQ(ENG_E_NO_COMM, Get(nullptr, 1, &value));
    EXPECT_EQ(ENG_E_NO_COMM, GetSP(nullptr, 1, &value));
    EXPECT_EQ(ENG_E_NO_COMM, GetPrintStartPosition(nullptr, &position));
    EXPECT_EQ(ENG_E_NO_COMM, IsSupport(nullptr, 1));
    EXPECT_EQ(ENG_E_NO_COMM, IsSupportSP(nullptr, 1));
    EXPECT_EQ(ENG_E_NO_COMM, GetCommand(nullptr, 5, 1, 1, out, &size));
    EXPECT_EQ(0xBEEF, value);
    EXPECT_EQ(42, position);
    EXPECT_EQ(4u, size);
    EXPECT_EQ(9, out[0]);
    EXPECT_EQ(7, entry.number);
}

TEST(TailorcoreExports, InitializeAndFinalize)
{
    // Finalize accepts both a null argument and a pointer to a null handle.
    Finalize(nullptr);
    ITailorcore* none = nullptr;
    Finalize(&none);
    EXPECT_EQ(nullptr, none);

    // A handle is created even without a communication object; the lack shows only when a call
    // needs the device, as ModeIn does below.
    ITailorcore* h = Initialize(nullptr);
    ASSERT_NE(nullptr, h);
    int context = 0;
    EXPECT_EQ(ENG_OK, RegisterCallback(h, Callback, &context));
    // A null callback is refused with the same code as a null handle.
    EXPECT_EQ(ENG_E_NO_COMM, RegisterCallback(h, nullptr, &context));
    EXPECT_EQ(ENG_OK, UnregisterCallback(h));
    EXPECT_EQ(ENG_E_NO_COMM, ModeIn(h));
    Finalize(&h);
    // Finalize clears the caller's variable, so calling it again on the same variable is harmless.
    EXPECT_EQ(nullptr, h);
}

// No communication object is given, because GetCommand only builds bytes and sends nothing.
class GetCommandExport : public ::testing::Test {
protected:
    void TearDown() override { Finalize(&h); }
    ITailorcore* h = Initialize(nullptr);
};

// The 9 bytes are a five-byte head, whose length field says 4, then function 5, number 118 as 0x76
// and the value 30 as 0x1E 0x00.
TEST_F(GetCommandExport, AsksForTheSizeFirst)
{
    uint32_t size = 0;
    EXPECT_EQ(ENG_E_BUFFER_SMALL, GetCommand(h, 5, 118, 30, nullptr, &size));
    EXPECT_EQ(9u, size);
    uint8_t out[9];
    EXPECT_EQ(ENG_OK, GetCommand(h, 5, 118, 30, out, &size));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x76, 0x1E, 0x00}), Bytes(out, out + size));
}

// A value of -1 means none: type 6 then carries only the number, and type 210, which needs a
// value, is refused. Type 97 sends 0x0102 low byte first as 02 01, while type 210 sends its value
// as a single byte.
TEST_F(GetCommandExport, Table)
{
    const struct {
        uint8_t type, number;
        int16_t value;
        int result;
        Bytes bytes;
    } cases[] = {
        {1, 0, -1, ENG_OK, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}},
        {2, 0, -1, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}},
        {210, 0, 7, ENG_OK, {0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x07}},
        {211, 0, -1, ENG_OK, {0x1D, 0x28, 0x7A, 0x01, 0x00, 0xD3}},
        {6, 119, -1, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x77}},
        {98, 2, -1, ENG_OK, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 0x02}},
        {97, 1, 0x0102, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 0x01, 0x02, 0x01}},
        {5, 255, 1, ENG_OK, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0xFF, 0x01, 0x00}},
        {210, 0, -1, ENG_E_NOT_SUPPORTED, {}},
        {3, 1, 1, ENG_E_NOT_SUPPORTED, {}},
        {0, 1, 1, ENG_E_NOT_SUPPORTED, {}},
    };
    for (const auto& c : cases) {
        // 32 bytes exceed the longest command here, 9 bytes, so no row can end in
        // ENG_E_BUFFER_SMALL.
        uint8_t out[32] = {};
        // Set anew for each row, because a successful call replaces it with the command's length.
        uint32_t size = sizeof out;
        EXPECT_EQ(c.result, GetCommand(h, c.type, c.number, c.value, out, &size)) << int(c.type);
        if (c.result == ENG_OK)
            EXPECT_EQ(c.bytes, Bytes(out, out + size)) << int(c.type);
        else
            EXPECT_EQ(sizeof out, size) << int(c.type);  // a failed build leaves the size alone
    }
}

TEST_F(GetCommandExport, SizeIsReturnedWithEveryOutcome)
{
    uint8_t out[8] = {};
    // One byte less than the "IN" command needs. The call reports 8 and copies nothing, not even a
    // part.
    uint32_t size = 7;
    EXPECT_EQ(ENG_E_BUFFER_SMALL, GetCommand(h, 1, 0, -1, out, &size));
    EXPECT_EQ(8u, size);
    EXPECT_EQ(0, out[0]);
    size = 8;
    // With enough size offered, the null buffer itself becomes the error, and the size is still
    // reported.
    EXPECT_EQ(ENG_E_ARGUMENT, GetCommand(h, 1, 0, -1, nullptr, &size));
    EXPECT_EQ(8u, size);
    EXPECT_EQ(ENG_E_ARGUMENT, GetCommand(h, 1, 0, -1, out, nullptr));
    EXPECT_EQ(ENG_OK, GetCommand(h, 1, 0, -1, out, &size));
}

}  // namespace
