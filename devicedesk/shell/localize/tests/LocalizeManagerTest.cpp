/*
 * Checks CLocalizeManager::LoadSection against language files written to a temporary folder. Each
 * test points a manager at the folder with SetLanguageFolder, loads a section into a CLangResMgr
 * and looks at the result and the texts. The cases cover the fallback from language 0x411 to
 * 0409.DAT, missing files or arguments, and files that are present but give no texts.
 */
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
    // The section is asked for without its ending: "MAIN_WINDOW" finds [MAIN_WINDOW_STR], and
    // LANG_STR with 0 finds STR_0.
    EXPECT_TRUE(manager.LoadSection(L"MAIN_WINDOW", &tables));
    // The manager keeps the language asked for, 0x411, while the tables name the one whose file
    // was found.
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

TEST(LocalizeManagerTest, FailsForAFileWithoutTheSectionsTexts)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool lock;  // held open without sharing, as another program may
    };
    const Case cases[] = {
        {"emptied", "", false},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[\x01\x02", 20), false},
        {"other sections only", "[CMN_STR]\r\nSTR_1=OK\r\n[MENU_ITEM_STR]\r\nSTR_1=Information\r\n", false},
        {"held by another program", kEnglish, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::TempFolder folder;
        std::wstring file = folder.WriteFile(L"0409.DAT", c.bytes);
        // A share mode of 0 makes other opens of the file fail until the handle is closed, which
        // has to happen before WriteFile replaces the contents.
        HANDLE held = c.lock ? ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE;
        ASSERT_EQ(c.lock, held != INVALID_HANDLE_VALUE);
        CLocalizeManager manager;
        manager.SetLanguageFolder(folder.Path());
        CLangResMgr tables;
        EXPECT_FALSE(manager.LoadSection(L"MAIN_WINDOW", &tables));
        EXPECT_FALSE(tables.FoundPrefixSections());
        if (held != INVALID_HANDLE_VALUE)
            ::CloseHandle(held);
        // The same file with the section's texts loads.
        folder.WriteFile(L"0409.DAT", std::string(kEnglish));
        // The same manager and tables are used again, so a failed load must not block a later one.
        EXPECT_TRUE(manager.LoadSection(L"MAIN_WINDOW", &tables));
        EXPECT_EQ(L"Communicating with the printer", tables.GetLangString(LANG_STR, 0));
    }
}

} // namespace
