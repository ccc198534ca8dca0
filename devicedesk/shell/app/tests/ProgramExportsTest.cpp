// The program carries the network-configuration functions under their export names.
#include <windows.h>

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
