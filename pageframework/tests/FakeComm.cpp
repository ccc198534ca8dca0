/*
 * Supplies the library functions behind FakeComm and the state they share. Constructing a FakeComm
 * clears g_fakeComm and points the function table at the fakes; each call then records its name
 * and answers from the fields a test has set. As there is a single state, a test sets its answers
 * after the construction, and a second FakeComm would wipe the first one's record.
 */
#include "FakeComm.h"

namespace pagetest {

FakeCommState g_fakeComm;

int FakeCommState::Count(const std::string& name) const
{
    int n = 0;
    for (const std::string& call : calls)
        n += call == name;
    return n;
}

namespace {

uint32_t __stdcall FakeOpen(uint32_t mode)
{
    g_fakeComm.calls.push_back("Open");
    g_fakeComm.openModes.push_back(mode);
    // A negative count is never used up, so every open fails. A positive one counts down: with 2,
    // two opens fail and the third succeeds.
    if (g_fakeComm.openFailures < 0)
        return VQC_E_COMM;
    if (g_fakeComm.openFailures > 0) {
        --g_fakeComm.openFailures;
        return VQC_E_COMM;
    }
    return VQC_OK;
}

uint32_t __stdcall FakeClose()
{
    g_fakeComm.calls.push_back("Close");
    return VQC_OK;
}

uint32_t __stdcall FakeSetPort(const PortRecord* record)
{
    g_fakeComm.calls.push_back("SetPort");
    g_fakeComm.lastSetPortName = record ? record->portName : L"";
    return g_fakeComm.setPortResult;
}

uint32_t __stdcall FakeGetPort(PortRecord*)
{
    g_fakeComm.calls.push_back("GetPort");
    return g_fakeComm.getPortResult;
}

uint32_t __stdcall FakeInitialize()
{
    g_fakeComm.calls.push_back("Initialize");
    return g_fakeComm.initializeResult;
}

uint32_t __stdcall FakeGetStatus(uint32_t* status)
{
    g_fakeComm.calls.push_back("GetStatus");
    if (status)
        *status = 0;
    return g_fakeComm.statusResult;
}

uint32_t __stdcall FakeCommunicationTest(PortRecord*)
{
    g_fakeComm.calls.push_back("CommunicationTest");
    if (g_fakeComm.commTestFailures < 0)
        return VQC_E_TIMEOUT;
    if (g_fakeComm.commTestFailures > 0) {
        --g_fakeComm.commTestFailures;
        return VQC_E_TIMEOUT;
    }
    return VQC_OK;
}

uint32_t __stdcall FakeReset()
{
    g_fakeComm.calls.push_back("Reset");
    return VQC_OK;
}

} // namespace

// The base's own handle is kept aside before a substitute goes in. When the base loaded nothing,
// the program's own module stands in, since a null handle counts as not loaded.
FakeComm::FakeComm() : loaded_(m_module)
{
    g_fakeComm = FakeCommState();
    if (!m_module)
        m_module = ::GetModuleHandleW(nullptr);
    m_fn.VQC_Open = &FakeOpen;
    m_fn.VQC_Close = &FakeClose;
    m_fn.VQC_SetPort = &FakeSetPort;
    m_fn.VQC_GetPort = &FakeGetPort;
    m_fn.VQC_Initialize = &FakeInitialize;
    m_fn.VQC_GetStatus = &FakeGetStatus;
    m_fn.VQC_CommunicationTest = &FakeCommunicationTest;
    m_fn.VQC_Reset = &FakeReset;
}

FakeComm::~FakeComm()
{
    m_module = loaded_;  // the base frees what it loaded, and nothing else
}

} // namespace pagetest
