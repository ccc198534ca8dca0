#include "localize/CLocalizeManager.h"
#include "pageframework/LangResMgr.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const char kEnglish[] =
    "[MAIN_WINDOW_STR]\r\n"
    "STR_0=Communicating with the printer\r\n";

TEST(LocalizeManagerTest, LoadsTheFallbackWhenTheLanguageFileIsMissing)
{
    testkit::TempFolder folder;
    folder.WriteFile(L"0409.DAT", kEnglish);
    CLocalizeManager manager;
    manager.SetLanguageFolder(folder.Path());
    EXPECT_EQ(0x409u, manager.GetLangID());
    manager.SetLangID(0x411);
    EXPECT_EQ(0x411u, manager.GetLangID());

    CLangResMgr tables;
    EXPECT_TRUE(manager.LoadSection(L"MAIN_WINDOW", &tables));
    EXPECT_EQ(0x409u, tables.LangId());
    EXPECT_EQ(L"Communicating with the printer", tables.GetLangString(LANG_STR, 0));
}

TEST(LocalizeManagerTest, FailsWithoutAFileOrASectionName)
{
    testkit::TempFolder folder;
    CLocalizeManager manager;
    manager.SetLanguageFolder(folder.Path());
    CLangResMgr tables;
    EXPECT_FALSE(manager.LoadSection(L"MAIN_WINDOW", &tables));

    folder.WriteFile(L"0409.DAT", kEnglish);
    EXPECT_FALSE(manager.LoadSection(L"", &tables));
    EXPECT_TRUE(tables.IsOpened());  // the file was opened before the name was refused
    EXPECT_FALSE(manager.LoadSection(L"MAIN_WINDOW", nullptr));

    CLocalizeManager noFolder;
    EXPECT_FALSE(noFolder.LoadSection(L"MAIN_WINDOW", &tables));
}

} // namespace
