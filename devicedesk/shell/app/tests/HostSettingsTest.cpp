// SETTING.INI's switches and the port interfaces offered, with their fallbacks.
#include "CAppInfo.h"
#include "shellapp/HostSettings.h"
#include "testkit/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Copies the fixed array into a vector, so that gtest compares all five slots at once and prints
// them on a mismatch.
std::vector<int> Interfaces(const HostDataBlock& host)
{
    return std::vector<int>(host.supportedInterfaces, host.supportedInterfaces + 5);
}

// Starts each block from zeros, which differ from the -1 of an unused slot: an expected -1 must
// have been written by the code under test.
std::unique_ptr<HostDataBlock> ZeroBlock()
{
    auto host = std::make_unique<HostDataBlock>();
    std::memset(host.get(), 0, sizeof(HostDataBlock));
    return host;
}

}  // namespace

// Each case fills just one of the three sources and leaves the other files empty, so the result
// shows which source was used. In the first, CommIFType_4=5 must be ignored because the third key
// is -1. In the second, the missing default stays -1, as a list in SETTING.INI rules out the other
// sources. In the last, the default text "x" is no number and becomes 0.
TEST(HostSettings, InterfacesFromSettingAppInfoOrLanguageFile)
{
    struct Case {
        const char* what;
        const char* setting;
        const char* appInfo;
        const char* language;
        std::vector<int> interfaces;
        int defaultInterface;
    } cases[] = {
        {"SETTING.INI up to the first -1", "[SupportCommIF]\r\nCommIFType_1=3\r\nCommIFType_2=4\r\nCommIFType_3=-1\r\n"
         "CommIFType_4=5\r\nDefaultIFType=4\r\n", "", "", {3, 4, -1, -1, -1}, 4},
        {"SETTING.INI without a default", "[SupportCommIF]\r\nCommIFType_1=1\r\n", "", "", {1, -1, -1, -1, -1}, -1},
        {"AppInfo.ini's port list", "", "[Port]\r\nPortList=0,1,2\r\nDefaultPort=2\r\n", "", {0, 1, 2, -1, -1}, 2},
        {"the language file's list", "", "", "[PORT_ADD_DLG_MSG]\r\nMSG_100=5,4\r\nMSG_101=x\r\n",
         {5, 4, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        testkit::TempFolder folder;
        std::wstring setting = folder.WriteFile(L"SETTING.INI", c.setting);
        folder.WriteFile(L"AppInfo.ini", c.appInfo);
        ::CreateDirectoryW(folder.File(L"LANG").c_str(), nullptr);
        folder.WriteFile(L"LANG\\0409.DAT", c.language);
        // Only the folder of this path matters here: no such program is written, but AppInfo.ini
        // lies beside it.
        CAppInfo appInfo(folder.File(L"Devicedesk.exe"));
        auto host = ZeroBlock();
        ReadSupportedInterfaces(setting, &appInfo, folder.File(L"LANG"), 0x409, *host);
        EXPECT_EQ(c.interfaces, Interfaces(*host)) << c.what;
        EXPECT_EQ(c.defaultInterface, host->defaultInterface) << c.what;
        ::DeleteFileW(folder.File(L"LANG\\0409.DAT").c_str());
        ::RemoveDirectoryW(folder.File(L"LANG").c_str());
    }
}

// EnableFontB and EnableIFSelect are left out of the file on purpose, to check that a missing
// switch reads as 0.
TEST(HostSettings, SwitchesAndTheSaveFileMode)
{
    testkit::TempFolder folder;
    std::wstring setting = folder.WriteFile(
        L"SETTING.INI",
        "[Font]\r\nEnableFontA=1\r\nEnableFlexibleFont=1\r\n[IFSetting]\r\nEnableBTSearch=1\r\n"
        "[Logo]\r\nAutoKeycodeNumbering=1\r\n[Support]\r\nARP=0\r\nWM=0\r\n");
    auto host = ZeroBlock();
    ReadSettingSwitches(setting, 0, *host);
    EXPECT_EQ(1, host->enableFontA);
    EXPECT_EQ(0, host->enableFontB);
    EXPECT_EQ(1, host->enableFlexibleFont);
    EXPECT_EQ(0, host->enableIfSelect);
    EXPECT_EQ(1, host->enableBtSearch);
    EXPECT_EQ(1, host->autoKeycodeNumbering);
    EXPECT_EQ(0, host->supportWM);
    EXPECT_EQ(0, host->supportARP);
    // Same file and same block, only the mode differs: both values go from 0 to 1 although the
    // file still says 0.
    ReadSettingSwitches(setting, 4, *host);
    EXPECT_EQ(1, host->supportWM);
    EXPECT_EQ(1, host->supportARP);
}
