/*
 * Drives the language selection dialog against two small language files in a temporary folder and
 * checks what it lists, selects and writes back to its host block. Each dialog test calls Open,
 * works the controls of the modeless window as a user would, then reads Result and Host. The last
 * test needs no window and checks only the text form of a language id.
 */
#include "dialogs/SelectLangDlg.h"
#include "dialogs/resource.h"
#include "testkit/Gui.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>
#include <cwchar>

namespace {

// Both files list the same ids under different names, so a name shows which file it came from:
// 0x411 is Japanese here and Nihongo in the other.
const char kEnglish[] =
    "[SELECT_LANG_DLG_STR]\r\n"
    "STR_0=Select Language\r\n"
    "[SELECT_LANG_DLG_CMB]\r\n"
    "CMB_1000=English||0x409\r\n"
    "CMB_1000=Japanese||0x411\r\n";
const char kJapanese[] =
    "[SELECT_LANG_DLG_STR]\r\n"
    "STR_0=Gengo\r\n"
    "[SELECT_LANG_DLG_CMB]\r\n"
    "CMB_1000=Eigo||0x409\r\n"
    "CMB_1000=Nihongo||0x411\r\n";

class SelectLangDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lang.WriteFile(L"0409.DAT", kEnglish);
        lang.WriteFile(L"0411.DAT", kJapanese);
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void Open(int32_t langId, const wchar_t* code)
    {
        dlg.Host().langId = langId;
        std::wcscpy(dlg.Host().langCode, code);
        std::wcscpy(dlg.Host().languageFolder, lang.Path().c_str());
        // The texts come from the 0x409 file whatever langId is, so the test with 0x407 needs no
        // file of its own.
        ASSERT_TRUE(dlg.LoadTexts(0x409));
        ASSERT_TRUE(dlg.CreateModeless(nullptr));
    }
    HWND List() { return dlg.Item(IDC_LANGUAGE_LIST); }

    testkit::TempFolder lang;
    CSelectLangDlg dlg;
};

TEST_F(SelectLangDlgTest, OffersTheListedLanguagesWithTheCurrentOneSelected)
{
    Open(0x409, L"0409");
    EXPECT_EQ(L"Select Language", testkit::Text(dlg.Handle()));
    EXPECT_EQ((std::vector<std::wstring>{L"English", L"Japanese"}), testkit::ComboItems(List()));
    EXPECT_EQ((std::vector<LPARAM>{0x409, 0x411}), testkit::ComboItemData(List()));
    EXPECT_EQ(0, testkit::ComboSelection(List()));
    EXPECT_EQ(L"Japanese", dlg.GetLanguageName(0x411));
    EXPECT_EQ(L"", dlg.GetLanguageName(0x407));
    dlg.Destroy();
}

TEST_F(SelectLangDlgTest, AnUnlistedLanguageLeavesNothingSelected)
{
    Open(0x407, L"0407");
    EXPECT_EQ(-1, testkit::ComboSelection(List()));
    // OK with nothing chosen keeps the current language.
    testkit::Click(dlg.Item(IDOK));
    EXPECT_EQ(IDOK, dlg.Result());
    EXPECT_EQ(0x407, dlg.Host().langId);
    EXPECT_STREQ(L"0407", dlg.Host().langCode);
    dlg.Destroy();
}

TEST_F(SelectLangDlgTest, OkTakesTheChosenLanguageAndItsNames)
{
    Open(0x409, L"0409");
    // Index 1 is the second entry, 0x411, while the host still holds 0x409.
    testkit::SelectCombo(List(), 1);
    testkit::Click(dlg.Item(IDOK));
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(IDOK, dlg.Result());
    EXPECT_EQ(0x411, dlg.Host().langId);
    EXPECT_STREQ(L"0411", dlg.Host().langCode);
    // The names now come from the chosen language's file.
    EXPECT_EQ(L"Nihongo", dlg.GetLanguageName(0x411));
    dlg.Destroy();
}

TEST_F(SelectLangDlgTest, CancelChangesNothing)
{
    Open(0x409, L"0409");
    testkit::SelectCombo(List(), 1);
    testkit::Click(dlg.Item(IDCANCEL));
    EXPECT_EQ(IDCANCEL, dlg.Result());
    EXPECT_EQ(0x409, dlg.Host().langId);
    EXPECT_STREQ(L"0409", dlg.Host().langCode);
    // Had Cancel switched to the 0x411 file, this name would be Eigo.
    EXPECT_EQ(L"English", dlg.GetLanguageName(0x409));
    dlg.Destroy();
}

TEST(SelectLangCode, UpperCaseHexOfAtLeastFourDigits)
{
    EXPECT_EQ(L"0409", CSelectLangDlg::LanguageCode(0x409));
    EXPECT_EQ(L"0411", CSelectLangDlg::LanguageCode(0x411));
    EXPECT_EQ(L"0C0A", CSelectLangDlg::LanguageCode(0xC0A));
    // Four digits are a minimum: 0x409 gains a leading zero, while this id keeps all five.
    EXPECT_EQ(L"10411", CSelectLangDlg::LanguageCode(0x10411));
    EXPECT_EQ(L"FFFFFFFF", CSelectLangDlg::LanguageCode(0xFFFFFFFFu));
}

} // namespace
