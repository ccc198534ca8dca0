// Leaving the user-setting mode restarts the device: it is away for the configured time,
// every process sees that through the shared state file, and then it is back.
#include "VQCommTestBase.h"

#include <atomic>

namespace {

const Bytes kEnter = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 'I', 'N'};
const Bytes kLeave = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 'O', 'U', 'T'};
const Bytes kSetCv119To700 = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 119, 0xBC, 0x02};

std::atomic<int> g_lost{0};

uint32_t __stdcall CountLost(uint32_t type, const int32_t*, void*)
{
    if (type == VQC_RAW_STATUS_LOST)
        ++g_lost;
    return 0;
}

// Runs one test of this program in a child process, which inherits the sandbox.
DWORD RunChild(const wchar_t* filter)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 0xFFFFFFFF;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

}  // namespace

TEST_F(VQCommTest, LeavingTheUserSettingModeTakesTheDeviceAwayForItsTime)
{
    sandbox->WriteIni("[Device]\nOfflineMs=1500\n");
    g_lost = 0;
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, lib->RegistRawStatusCallBack(CountLost, nullptr));
    Bytes r;
    ASSERT_EQ(VQC_OK, Write(kEnter));
    ASSERT_EQ(VQC_OK, Read(r, 500));
    EXPECT_EQ((Bytes{0x37, 0x20, 'I', 'N', 0x00}), r);
    ASSERT_EQ(VQC_OK, Write(kSetCv119To700));
    ASSERT_EQ(VQC_OK, Write(kLeave));

    EXPECT_EQ("700", sandbox->StateValue("cv.119"));
    EXPECT_EQ("0", sandbox->StateValue("ust.mode"));
    EXPECT_EQ(1u, vqtest::Named(sandbox->ReadWireLog(), "Restart").size());

    PortRecord rec = vqtest::VQCommLibrary::Record(L"USB", L"USB001");
    EXPECT_EQ(VQC_E_COMM, Write({0x1D, 0x72, 0x01}));
    EXPECT_EQ(VQC_E_COMM, Read(r, 10));
    for (DWORD t0 = GetTickCount(); g_lost == 0 && GetTickCount() - t0 < 1000;)
        Sleep(10);
    EXPECT_EQ(1, g_lost.load());  // the status thread told of the lost connection
    EXPECT_EQ(VQC_OK, lib->UnregistRawStatusCallback());
    EXPECT_EQ(VQC_OK, lib->Close());
    EXPECT_EQ(VQC_E_TIMEOUT, lib->CommunicationTest(&rec));
    EXPECT_EQ(VQC_E_COMM, lib->Open(0));

    // Back after its time.
    DWORD t0 = GetTickCount();
    while (lib->CommunicationTest(&rec) != VQC_OK && GetTickCount() - t0 < 5000)
        Sleep(100);
    EXPECT_EQ(VQC_OK, lib->CommunicationTest(&rec));
    ASSERT_EQ(VQC_OK, lib->OpenPort());
    ASSERT_EQ(VQC_OK, Write({0x1D, 0x72, 0x01}));
    ASSERT_EQ(VQC_OK, Read(r, 500));
    EXPECT_EQ(Bytes{0x00}, r);
}

// Run by the test below in a child process, in the parent's sandbox (no sandbox of its own).
TEST(VQCommChild, DISABLED_SetsCustomizeValue119)
{
    vqtest::VQCommLibrary lib;
    ASSERT_TRUE(lib.Loaded());
    Bytes r;
    ASSERT_EQ(VQC_OK, lib.OpenPort());
    ASSERT_EQ(VQC_OK, lib.Exchange(kEnter, r, 500));
    uint32_t n = 0;
    ASSERT_EQ(VQC_OK, lib.Write(kSetCv119To700.data(), static_cast<uint32_t>(kSetCv119To700.size()), &n, 100));
    ASSERT_EQ(VQC_OK, lib.Write(kLeave.data(), static_cast<uint32_t>(kLeave.size()), &n, 100));
}

TEST_F(VQCommTest, AnotherProcessSeesTheSameDevice)
{
    sandbox->WriteIni("[Device]\nOfflineMs=800\n");
    ASSERT_EQ(0u, RunChild(L"VQCommChild.DISABLED_SetsCustomizeValue119"));
    auto log = sandbox->ReadWireLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(GetCurrentProcessId(), log[0].pid);  // the child's calls are in the same log

    // The child's restart keeps this process's port away too.
    EXPECT_EQ(VQC_E_COMM, lib->Open(0));
    DWORD t0 = GetTickCount();
    while (lib->Open(0) != VQC_OK && GetTickCount() - t0 < 5000)
        Sleep(100);
    ASSERT_EQ(VQC_OK, lib->Initialize());
    const Bytes readCv119 = {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 119};
    ASSERT_EQ(VQC_OK, Write(readCv119));
    Bytes r;
    ASSERT_EQ(VQC_OK, Read(r, 500));
    EXPECT_EQ((Bytes{0x37, 0x27, '1', '1', '9', 0x1F, '7', '0', '0', 0x00}), r);
}
