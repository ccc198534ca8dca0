// The export list carries every NCF function under its stdcall-decorated name.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {
const char* const kExportNames[] = {
#include "NcfExportNames.inc"
};
}  // namespace

TEST(NcfExports, EveryFunctionUnderItsDecoratedName)
{
    // Adding or removing an export needs this count changed along with the list.
    ASSERT_EQ(34u, sizeof kExportNames / sizeof kExportNames[0]);
    HMODULE dll = LoadLibraryW(L"NcfExports.dll");
    ASSERT_NE(nullptr, dll);
    for (const char* name : kExportNames) {
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(dll, name))) << name;
        // Only the decorated name: neither the plain nor the MinGW form.
        std::string plain(name + 1);
        // For "_NCFGetVersion@0", name + 1 is "NCFGetVersion@0", the MinGW form, and cutting at
        // '@' leaves "NCFGetVersion". Neither may resolve.
        plain = plain.substr(0, plain.find('@'));
        EXPECT_EQ(nullptr, reinterpret_cast<void*>(GetProcAddress(dll, plain.c_str()))) << plain;
        EXPECT_EQ(nullptr, reinterpret_cast<void*>(GetProcAddress(dll, name + 1))) << name + 1;
    }
    // The calling convention must match the decoration: @0 takes no argument bytes, @4 one 32-bit
    // argument.
    typedef int32_t(__stdcall * GetVersionFn)();
    typedef int32_t(__stdcall * SetTimeoutFn)(int32_t);
    auto getVersion = reinterpret_cast<GetVersionFn>(GetProcAddress(dll, "_NCFGetVersion@0"));
    auto setTimeout = reinterpret_cast<SetTimeoutFn>(reinterpret_cast<void*>(GetProcAddress(dll, "_NCFSetMaxTimeout@4")));
    ASSERT_NE(nullptr, getVersion);
    ASSERT_NE(nullptr, setTimeout);
    EXPECT_EQ(0x310, getVersion());
    EXPECT_EQ(3, setTimeout(3));
    // Zero is not stored as a zero time-out: the call answers 6, where 3 above came back
    // unchanged.
    EXPECT_EQ(6, setTimeout(0));
    FreeLibrary(dll);
}
