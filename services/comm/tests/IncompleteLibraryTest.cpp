// The communication object against a VQComm.dll beside this program that lacks functions.
#include "CVQCEx.h"

#include <gtest/gtest.h>

#include <cstring>

#if defined(COMM_STUB_CASE_comm_missing_function)

// The constructor has already tried to load the library, so the object is examined as that failed
// attempt left it. Each call must answer with a code of its own and not jump through a null
// pointer.
TEST(IncompleteLibrary, IsRefusedFreedAndEverySlotAnswersNotBound)
{
    CVQCEx comm;
    EXPECT_EQ(nullptr, comm.Module());
    EXPECT_EQ(nullptr, GetModuleHandleW(L"VQComm.dll"));
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&comm);
    // Bytes 4 to 199 hold the module handle and the 48 pointers. Bytes 0 to 3 and 200 to 203 are
    // skipped because they hold virtual table pointers, which are never zero in a live object.
    for (size_t off = 4; off < 200; ++off)
        ASSERT_EQ(0, raw[off]) << off;  // no handle, no function left behind
    for (size_t off = 204; off < 220; ++off)
        ASSERT_EQ(0, raw[off]) << off;

    uint8_t b[4];
    uint32_t n = 0;
    IVQCommEx* ex = comm.CommEx();
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.Read(b, 4, &n, 10));
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->Write(b, 4, &n, 10));
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->Purge());
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->Lock());
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->Unlock());
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->SetFlowCtrlForced(0));
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->RecoverySending());
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.Open(0));
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.Close());
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.GetStatus(&n));
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.Reset());
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.SetDisableOffOffline());
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.SetResponseACK(0));
    // The address 1 is never called. It only has to be non-null, so that the call gets past the
    // argument check and reaches the answer for an unbound function.
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.RegistRawStatusCallBack(
                                   reinterpret_cast<VQC_RAWSTATUS_PROC>(reinterpret_cast<void*>(1)), nullptr));
    // Unregistering succeeds with nothing bound, unlike the other calls, so cleanup code can call
    // it without asking first.
    EXPECT_EQ(VQC_OK, comm.UnregistRawStatusCallback());
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->RegistReciveDataCallBack(1, 2, 3, 4, 5));
    EXPECT_EQ(VQC_E_NOT_BOUND, ex->UnregistReciveDataCallBack(1));
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.Load());  // still incomplete when asked again
}

#elif defined(COMM_STUB_CASE_comm_no_callbacks)

// The four callback functions are optional: without them the module stays loaded and the 48 others
// work, while the callback pointers remain zero.
TEST(LibraryWithoutCallbackFunctions, IsBoundButTheCallbackSlotsAnswerAlone)
{
    CVQCEx comm;
    ASSERT_NE(nullptr, comm.Module());
    uint8_t b[4];
    uint32_t n = 0;
    EXPECT_EQ(0x5AB0u, comm.CommEx()->Read(b, 4, &n, 10));  // reached the library
    EXPECT_EQ(0x5AB0u, comm.Open(0));
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&comm);
    for (size_t off = 204; off < 220; ++off)
        ASSERT_EQ(0, raw[off]) << off;
    // The argument check comes before the binding check, so a null callback gets
    // VQC_E_BAD_ARGUMENT even though the function is absent.
    EXPECT_EQ(VQC_E_BAD_ARGUMENT, comm.RegistRawStatusCallBack(nullptr, nullptr));
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.RegistRawStatusCallBack(
                                   reinterpret_cast<VQC_RAWSTATUS_PROC>(reinterpret_cast<void*>(1)), nullptr));
    EXPECT_EQ(VQC_OK, comm.UnregistRawStatusCallback());
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.CommEx()->RegistReciveDataCallBack(1, 2, 3, 4, 5));
    EXPECT_EQ(VQC_E_NOT_BOUND, comm.CommEx()->UnregistReciveDataCallBack(1));
}

#endif
