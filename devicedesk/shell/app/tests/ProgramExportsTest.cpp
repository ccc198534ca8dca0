// The program carries the network-configuration functions under their export names.
#include <winsock2.h>
#include <windows.h>

#include "NetifProcess.h"
#include "services/NcfTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {
const char* const kExportNames[] = {
#include "NcfExportNames.inc"
};
}  // namespace

TEST(ProgramExports, EveryNetworkConfigurationFunction)
{
    std::string bin = VQ_BIN_DIR;
    std::wstring path = std::wstring(bin.begin(), bin.end()) + L"\\Devicedesk.exe";
    HMODULE program = ::LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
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
