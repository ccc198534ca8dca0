// The program carries the network-configuration functions under their export names.
#include <winsock2.h>
#include <windows.h>

#include "NetifProcess.h"
#include "services/NcfTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
const char* const kExportNames[] = {
#include "NcfExportNames.inc"
};

// The base that Devicedesk.exe is linked for.
void* const kProgramBase = reinterpret_cast<void*>(0x20000000);
// Enough to hold the whole program: any address of it that was not moved lands in here.
const SIZE_T kTakenSize = 64 * 1024 * 1024;

std::wstring ProgramPath()
{
    std::string bin = VQ_BIN_DIR;
    return std::wstring(bin.begin(), bin.end()) + L"\\Devicedesk.exe";
}

// A program of this test's own folder.
std::wstring TestProgramPath(const wchar_t* name)
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Holds the program's base, as another program's own code or data may.
class BaseTaken {
public:
    BaseTaken() : m_block(::VirtualAlloc(kProgramBase, kTakenSize, MEM_RESERVE, PAGE_NOACCESS)) {}
    ~BaseTaken()
    {
        if (m_block) ::VirtualFree(m_block, 0, MEM_RELEASE);
    }
    BaseTaken(const BaseTaken&) = delete;
    BaseTaken& operator=(const BaseTaken&) = delete;
    bool Held() const { return m_block == kProgramBase; }

private:
    void* m_block;
};

// The program loaded as a module, with the functions the tests call.
struct LoadedProgram {
    typedef int32_t(__stdcall* NoArgs)();
    typedef int32_t(__stdcall* GetText)(uint32_t, char*);
    typedef int32_t(__stdcall* GetSettings)(uint32_t, NcfTcpIpSettings*, NcfWirelessSettings*);

    explicit LoadedProgram(const std::wstring& path) : module(::LoadLibraryW(path.c_str()))
    {
        if (!module) return;
        startup = Bind<NoArgs>("_NCFStartup@0");
        cleanup = Bind<NoArgs>("_NCFCleanup@0");
        getVersion = Bind<NoArgs>("_NCFGetVersion@0");
        getMaxTimeout = Bind<NoArgs>("_NCFGetMaxTimeout@0");
        getLastError = Bind<NoArgs>("_NCFGetLastError@0");
        getLocation = Bind<GetText>("_NCFGetLocation@8");
        getSettings = Bind<GetSettings>("_NCFGetSettingsByIP@12");
    }
    ~LoadedProgram()
    {
        if (module) ::FreeLibrary(module);
    }
    LoadedProgram(const LoadedProgram&) = delete;
    LoadedProgram& operator=(const LoadedProgram&) = delete;

    bool Complete() const
    {
        return startup && cleanup && getVersion && getMaxTimeout && getLastError && getLocation && getSettings;
    }

    template <typename F>
    F Bind(const char* name) const
    {
        return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    }

    HMODULE module;
    NoArgs startup = nullptr;
    NoArgs cleanup = nullptr;
    NoArgs getVersion = nullptr;
    NoArgs getMaxTimeout = nullptr;
    NoArgs getLastError = nullptr;
    GetText getLocation = nullptr;
    GetSettings getSettings = nullptr;
};

// Each page of a loaded module and its protection, write-copy counted as read-write (a page the
// program writes to turns from the one into the other).
std::vector<DWORD> PageProtections(HMODULE module)
{
    auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    std::vector<DWORD> protections;
    for (DWORD at = 0; at < nt->OptionalHeader.SizeOfImage; at += 0x1000) {
        MEMORY_BASIC_INFORMATION info = {};
        ::VirtualQuery(base + at, &info, sizeof info);
        DWORD p = info.Protect & 0xFF;
        if (p == PAGE_WRITECOPY) p = PAGE_READWRITE;
        if (p == PAGE_EXECUTE_WRITECOPY) p = PAGE_EXECUTE_READWRITE;
        protections.push_back(p);
    }
    return protections;
}

bool Writable(DWORD protection)
{
    return (protection & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) != 0;
}

// One thread's first calls, made once `go` is set: the settings, which reach the client state
// (made on first use, through the run-time library's imports). Windows Sockets' start and end
// are left to one thread, as Wine counts them without a lock.
struct Call {
    LoadedProgram* program;
    HANDLE go;
    int32_t version;
    int32_t timeout;
};

DWORD WINAPI FirstCalls(void* param)
{
    auto* call = static_cast<Call*>(param);
    ::WaitForSingleObject(call->go, INFINITE);
    call->version = call->program->getVersion();
    call->timeout = call->program->getMaxTimeout();
    return 0;
}
}  // namespace

TEST(ProgramExports, EveryNetworkConfigurationFunction)
{
    HMODULE program = ::LoadLibraryExW(ProgramPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, program);
    for (const char* name : kExportNames) {
        EXPECT_NE(nullptr, reinterpret_cast<void*>(::GetProcAddress(program, name))) << name;
        std::string plain(name + 1);
        plain = plain.substr(0, plain.find('@'));
        EXPECT_EQ(nullptr, reinterpret_cast<void*>(::GetProcAddress(program, plain.c_str()))) << plain;
    }
    ::FreeLibrary(program);
}

// Another program that loads the program as a module calls the functions: the loader binds
// no imports of an executable, so they must do without the loader's help.
TEST(ProgramExports, CallableFromAProgramThatLoadsIt)
{
    ncftest::NetifProcess device({"addr=127.0.0.1", "location=Counter 3", "ip=127.0.0.1"});
    ASSERT_TRUE(device.Ready());
    std::string bin = VQ_BIN_DIR;
    std::wstring path = std::wstring(bin.begin(), bin.end()) + L"\\Devicedesk.exe";
    HMODULE program = ::LoadLibraryW(path.c_str());
    ASSERT_NE(nullptr, program);
    typedef int32_t(__stdcall * NoArgs)();
    typedef int32_t(__stdcall * GetText)(uint32_t, char*);
    typedef int32_t(__stdcall * GetSettings)(uint32_t, NcfTcpIpSettings*, NcfWirelessSettings*);
    auto startup = reinterpret_cast<NoArgs>(reinterpret_cast<void*>(::GetProcAddress(program, "_NCFStartup@0")));
    auto cleanup = reinterpret_cast<NoArgs>(reinterpret_cast<void*>(::GetProcAddress(program, "_NCFCleanup@0")));
    auto getLocation =
        reinterpret_cast<GetText>(reinterpret_cast<void*>(::GetProcAddress(program, "_NCFGetLocation@8")));
    auto getSettings =
        reinterpret_cast<GetSettings>(reinterpret_cast<void*>(::GetProcAddress(program, "_NCFGetSettingsByIP@12")));
    ASSERT_TRUE(startup && cleanup && getLocation && getSettings);

    ASSERT_EQ(0, startup());
    const uint32_t local = ncftest::Addr("127.0.0.1");
    char location[256] = {};
    EXPECT_EQ(NCF_OK, getLocation(local, location));
    EXPECT_STREQ("Counter 3", location);
    NcfTcpIpSettings tcpip{};
    EXPECT_EQ(NCF_OK, getSettings(local, &tcpip, nullptr));
    EXPECT_EQ(local, tcpip.address);
    EXPECT_EQ(0, cleanup());
    ::FreeLibrary(program);
}

// A program that holds the address Devicedesk.exe is linked for gets it placed elsewhere, and
// under Wine not relocated: its first call moves it, and every call works as at its own base.
TEST(ProgramExports, CallableWhenItsBaseIsTaken)
{
    ncftest::NetifProcess device({"addr=127.0.0.1", "location=Counter 3", "ip=127.0.0.1"});
    ASSERT_TRUE(device.Ready());
    BaseTaken taken;
    ASSERT_TRUE(taken.Held());
    LoadedProgram program(ProgramPath());
    ASSERT_NE(nullptr, program.module);
    ASSERT_NE(kProgramBase, static_cast<void*>(program.module));
    ASSERT_TRUE(program.Complete());

    ASSERT_EQ(0, program.startup());
    EXPECT_EQ(6, program.getMaxTimeout());
    const uint32_t local = ncftest::Addr("127.0.0.1");
    char location[256] = {};
    EXPECT_EQ(NCF_OK, program.getLocation(local, location));
    EXPECT_STREQ("Counter 3", location);
    NcfTcpIpSettings tcpip{};
    EXPECT_EQ(NCF_OK, program.getSettings(local, &tcpip, nullptr));
    EXPECT_EQ(local, tcpip.address);
    EXPECT_EQ(0, program.cleanup());
}

// The first call moves the program page by page; afterwards every page has the protection the
// loader gave it: no page of code or read-only data (.rdata among them) is writable, and every
// page of data still is.
TEST(ProgramExports, AMovedProgramKeepsEachPagesProtection)
{
    BaseTaken taken;
    ASSERT_TRUE(taken.Held());
    LoadedProgram program(ProgramPath());
    ASSERT_NE(nullptr, program.module);
    ASSERT_NE(kProgramBase, static_cast<void*>(program.module));
    ASSERT_TRUE(program.Complete());
    const std::vector<DWORD> loaded = PageProtections(program.module);

    ASSERT_EQ(0, program.startup());
    EXPECT_EQ(6, program.getMaxTimeout());
    const std::vector<DWORD> moved = PageProtections(program.module);
    EXPECT_EQ(loaded, moved);

    auto* base = reinterpret_cast<const uint8_t*>(program.module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    bool sawReadOnlyData = false;
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        const std::string name(reinterpret_cast<const char*>(section->Name),
                               strnlen(reinterpret_cast<const char*>(section->Name), IMAGE_SIZEOF_SHORT_NAME));
        const bool writable = (section->Characteristics & IMAGE_SCN_MEM_WRITE) != 0;
        sawReadOnlyData = sawReadOnlyData || name == ".rdata";
        for (DWORD at = section->VirtualAddress; at < section->VirtualAddress + section->Misc.VirtualSize;
             at += 0x1000) {
            ASSERT_LT(at / 0x1000, moved.size());
            EXPECT_EQ(writable, Writable(moved[at / 0x1000])) << name << " page " << std::hex << at;
        }
    }
    EXPECT_TRUE(sawReadOnlyData);
    EXPECT_EQ(0, program.cleanup());
}

// Several threads make the first calls into a freshly loaded program at the same moment, at its
// own base and moved: each waits until the program is ready and gets the right results. The
// moment cannot be forced, so it is tried many times, the threads released together each time.
TEST(ProgramExports, FirstCallsFromManyThreadsAtOnce)
{
    const int kRounds = 30;
    const int kThreads = 6;
    for (int round = 0; round < kRounds; ++round) {
        std::unique_ptr<BaseTaken> taken;
        if (round % 2) taken.reset(new BaseTaken);
        {
            LoadedProgram program(ProgramPath());
            ASSERT_NE(nullptr, program.module) << round;
            ASSERT_EQ(round % 2 == 0, static_cast<void*>(program.module) == kProgramBase) << round;
            ASSERT_TRUE(program.Complete()) << round;
            HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
            std::vector<Call> calls(kThreads, Call{&program, go, -100, -100});
            std::vector<HANDLE> threads;
            for (Call& call : calls) {
                threads.push_back(::CreateThread(nullptr, 0, &FirstCalls, &call, 0, nullptr));
                ASSERT_NE(nullptr, threads.back());
            }
            ::SetEvent(go);
            EXPECT_EQ(WAIT_OBJECT_0, ::WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, 60000));
            for (HANDLE t : threads) ::CloseHandle(t);
            ::CloseHandle(go);
            for (const Call& call : calls) {
                EXPECT_EQ(0x310, call.version) << round;
                EXPECT_EQ(6, call.timeout) << round;
            }
            // The imports are bound for every later call.
            EXPECT_EQ(0, program.startup()) << round;
            EXPECT_EQ(0, program.cleanup()) << round;
        }
        // The next round's first calls find a program loaded anew.
        ASSERT_EQ(nullptr, ::GetModuleHandleW(L"Devicedesk.exe")) << round;
    }
}

// A program moved from its base that carries no relocations cannot be made callable: every call
// fails as if Windows Sockets could not be reached, and none crashes.
TEST(ProgramExports, AProgramMovedWithoutRelocationsFailsItsCalls)
{
    BaseTaken taken;
    ASSERT_TRUE(taken.Held());
    LoadedProgram program(TestProgramPath(L"NcfUnrelocatable.exe"));
    ASSERT_NE(nullptr, program.module);
    ASSERT_NE(kProgramBase, static_cast<void*>(program.module));
    ASSERT_TRUE(program.Complete());

    EXPECT_EQ(WSASYSNOTREADY, program.startup());
    EXPECT_EQ(NCF_ERR_SOCKET, program.getMaxTimeout());
    EXPECT_EQ(WSASYSNOTREADY, program.getLastError());
    char location[256] = {'x'};
    EXPECT_EQ(NCF_ERR_SOCKET, program.getLocation(ncftest::Addr("127.0.0.1"), location));
    EXPECT_EQ(SOCKET_ERROR, program.cleanup());
}
