// The communication object bound to the real library stand-in.
#include "CVQCEx.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The names stand in table order, so entry i belongs to the pointer at byte 8 + 4 * i of the
// object. VQC_SetPort, entry 3, sits at byte 20, and VQC_GetCaller, entry 47, at byte 196. Moving
// a name here without moving its slot makes the layout test fail.
const char* const kTableNames[48] = {
    "VQC_EnumPort", "VQC_AddPort", "VQC_RemovePort", "VQC_SetPort", "VQC_GetPort", "VQC_PortSetting",
    "VQC_Open", "VQC_Close", "VQC_Lock", "VQC_Unlock", "VQC_Read", "VQC_Write", "VQC_GetStatus",
    "VQC_Initialize", "VQC_Purge", "VQC_Reset", "VQC_RegisterStatusProc", "VQC_UnregisterStatusProc",
    "VQC_CommunicationTest", "VQC_EnumDevPort", "VQC_Backup", "VQC_Restore", "VQC_FileCheck",
    "VQC_SetDisableOffOffline", "VQC_SetResponseACK", "VQC_GetDeviceName", "VQC_GetPortName",
    "VQC_SetFlowCtrlForced", "VQC_Terminate", "VQC_GetSerialNumber", "VQC_GetAccessVersion",
    "VQC_FindPort", "VQC_RegisterDeviceStateCallback", "VQC_UnregisterDeviceStateCallback",
    "VQC_RecoverySending", "VQC_ReopenPort", "VQC_GetFirmVersion", "VQC_SetModelType",
    "VQC_IsWatermarkSupported", "VQC_IsARPSupported", "VQC_SetPortConnector", "VQC_IsSupported",
    "VQC_IsPortConnectorEnabled", "VQC_RegisterBatStatusProc", "VQC_UnregisterBatStatusProc",
    "VQC_IsEnableCommand", "VQC_SetCaller", "VQC_GetCaller"};

// Copies the bytes out instead of dereferencing a cast pointer, so neither alignment nor aliasing
// rules matter. The offset counts bytes from the start of the object.
template <typename T>
T At(const void* object, size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(object) + offset, sizeof v);
    return v;
}

void* Proc(HMODULE m, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(m, name));
}

// The sandbox is declared before the communication object, so it exists before the library is
// loaded and outlives the object that uses it.
class CommObjectTest : public ::testing::Test {
protected:
    vqtest::CommSandbox sandbox;
    std::unique_ptr<CVQCEx> comm{new CVQCEx()};

    // Initialises only after a successful open. A failed open gives its own result back, so the
    // caller sees which code stopped it.
    uint32_t OpenPort()
    {
        uint32_t r = comm->Open(0);
        return r ? r : comm->Functions().VQC_Initialize();
    }
};

}  // namespace

// Reads the object the way a plug-in does, by raw offsets: the module handle at byte 4, then the
// 48 function pointers. Each pointer must equal what GetProcAddress gives for its name, which
// catches two swapped slots that a mere null check would miss.
TEST_F(CommObjectTest, TheLayoutPluginsReadInPlaceHoldsTheBinding)
{
    const void* obj = comm.get();
    HMODULE m = At<HMODULE>(obj, 4);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(GetModuleHandleW(L"VQComm.dll"), m);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(Proc(m, kTableNames[i]), At<void*>(obj, 8 + 4 * i)) << kTableNames[i];
    // The table ends at 8 + 48 * 4 = 200, and there the IVQCommEx part begins. Its virtual table
    // pointer takes four bytes, so the four callback functions follow at 204, 208, 212 and 216.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(obj) + 200,
              reinterpret_cast<const uint8_t*>(static_cast<IVQCommEx*>(comm.get())));
    EXPECT_EQ(static_cast<IVQCommEx*>(comm.get()), comm->CommEx());
    const char* const extra[4] = {"VQC_RegistRawStatusCallBack", "VQC_UnregistRawStatusCallback",
                                  "VQC_RegistReciveDataCallBack", "VQC_UnregistReciveDataCallBack"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Proc(m, extra[i]), At<void*>(obj, 204 + 4 * i)) << extra[i];
    // The IVQComm and VQC views are the object's own address.
    EXPECT_EQ(obj, static_cast<const void*>(static_cast<IVQComm*>(comm.get())));
}

// Calls go through IVQCommEx, IVQComm and the object itself in turn, so a view whose slots are out
// of order shows up as a wrong result or a missing device answer.
TEST_F(CommObjectTest, SlotsReachTheDeviceThroughEveryView)
{
    ASSERT_EQ(VQC_OK, OpenPort());
    IVQCommEx* ex = comm->CommEx();
    IVQComm* base = comm.get();
    uint32_t n = 0;
    ASSERT_EQ(VQC_OK, ex->Purge());
    ASSERT_EQ(VQC_OK, ex->Write(reinterpret_cast<const uint8_t*>("\x1D\x72\x01"), 3, &n, 1000));
    EXPECT_EQ(3u, n);
    uint8_t buf[16] = {};
    ASSERT_EQ(VQC_OK, base->Read(buf, sizeof buf, &n, 1000));
    EXPECT_EQ(1u, n);
    // Bits 4 and 7 of the answer must both be clear. An answer of 0x12 would fail, because 0x12 &
    // 0x90 is 0x10.
    EXPECT_EQ(0, buf[0] & 0x90);
    uint32_t status = 0;
    EXPECT_EQ(VQC_OK, comm->GetStatus(&status));
    EXPECT_EQ(0u, status);  // online
    EXPECT_EQ(VQC_OK, ex->Lock());
    EXPECT_EQ(VQC_OK, ex->Unlock());
    EXPECT_EQ(VQC_OK, ex->SetFlowCtrlForced(1));
    EXPECT_EQ(VQC_OK, ex->RecoverySending());
    EXPECT_EQ(VQC_OK, comm->Reset());
    EXPECT_EQ(VQC_OK, comm->SetDisableOffOffline());
    EXPECT_EQ(VQC_OK, comm->SetResponseACK(1));
    EXPECT_EQ(VQC_OK, ex->RegistReciveDataCallBack(1, 2, 3, 4, 5));
    EXPECT_EQ(VQC_OK, ex->UnregistReciveDataCallBack(1));
    EXPECT_EQ(VQC_OK, comm->Close());
    // Closing the port does not unbind the library, so the call still gets through and the answer
    // is VQC_E_COMM, not VQC_E_NOT_BOUND.
    EXPECT_EQ(VQC_E_COMM, ex->Purge());  // closed: the library's own answer

    auto log = sandbox.ReadWireLog();
    auto writes = vqtest::Named(log, "VQC_Write");
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ((Bytes{0x1D, 0x72, 0x01}), writes[0].written);
}

namespace {

// The counter is volatile and raised by an interlocked increment because the callback may run on
// another thread while the test polls it.
struct RawSeen {
    volatile LONG calls = 0;
};

uint32_t __stdcall OnRawStatus(uint32_t, const int32_t*, void* context)
{
    InterlockedIncrement(&static_cast<RawSeen*>(context)->calls);
    return 0;
}

}  // namespace

// A null callback is turned away before the library is called, which the empty wire log proves. A
// real one must then be called at least once.
TEST_F(CommObjectTest, RawStatusRegistrationGoesToTheLibraryAndRefusesANullCallback)
{
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, comm->RegistRawStatusCallBack(nullptr, nullptr));
    EXPECT_TRUE(vqtest::Named(sandbox.ReadWireLog(), "VQC_RegistRawStatusCallBack").empty());
    ASSERT_EQ(VQC_OK, OpenPort());
    RawSeen seen;
    ASSERT_EQ(VQC_OK, comm->RegistRawStatusCallBack(OnRawStatus, &seen));
    // The unsigned difference stays right even when the tick count wraps to zero. After three
    // seconds without a call the loop gives up and the check at the end reports it.
    for (DWORD t0 = GetTickCount(); seen.calls == 0 && GetTickCount() - t0 < 3000;)
        Sleep(10);
    // Unregistering has to come before the end of the test, because the library holds a pointer to
    // the local counter.
    EXPECT_EQ(VQC_OK, comm->UnregistRawStatusCallback());
    EXPECT_GT(seen.calls, 0);
}

TEST_F(CommObjectTest, PrinterDriverNameOfAnEmptyOrUnknownQueueIsFalseAndAllZero)
{
    wchar_t out[260];
    // The fill makes every character nonzero beforehand, so the loop below proves that all 260
    // were cleared and not just the first.
    std::memset(out, 0xAB, sizeof out);
    EXPECT_FALSE(comm->GetPrinterDriverName(L"", out));
    for (wchar_t c : out)
        ASSERT_EQ(0, c);
    std::memset(out, 0xAB, sizeof out);
    EXPECT_FALSE(comm->GetPrinterDriverName(L"No Such Queue 4711", out));
    for (wchar_t c : out)
        ASSERT_EQ(0, c);
}

TEST_F(CommObjectTest, DestroyingTheObjectFreesTheLibrary)
{
    // GetModuleHandleW takes no reference, so asking for the handle does not itself keep the
    // library loaded.
    HMODULE before = GetModuleHandleW(L"VQComm.dll");
    ASSERT_NE(nullptr, before);
    comm.reset();
    // A status thread still ending keeps the library for a moment.
    for (DWORD t0 = GetTickCount(); GetModuleHandleW(L"VQComm.dll") && GetTickCount() - t0 < 2000;)
        Sleep(10);
    EXPECT_EQ(nullptr, GetModuleHandleW(L"VQComm.dll"));
}
