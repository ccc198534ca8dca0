/*
 * Writes small language files to a temporary folder and checks how CLangResMgr picks, parses and
 * applies them. OpenLanguageFile has to come first: it chooses the file and clears the tables, and
 * LoadLanguageSections then fills them from the sections that start with the given name, along
 * with the common ones. Lookups read those tables by kind and number, and the Apply, Fill and
 * Setup calls carry them over to a dialog's controls. The last test reads the language file of the
 * build instead.
 */
#include "pageframework/LangResMgr.h"
#include "testkit/Gui.h"
#include "testkit/TempFolder.h"
#include "winkit/Dialog.h"
#include "winkit/ListView.h"
#include "lang_test_res.h"

#include <gtest/gtest.h>

namespace {

// Mixes good entries with ones that must be dropped: keys without a number, an empty value, and
// combo or column lines with too few fields. A value such as [CMN_STR_2] stands for that entry of
// the common section, and a number may be decimal or hexadecimal, so STR_0x1A is 26.
const char kFile[] =
    "[CMN_STR]\r\n"
    "STR_1=Common one\r\n"
    "STR_2=Common\\stwo\r\n"
    "[CMN_MSG]\r\n"
    "MSG_5=Communication error.\r\n"
    "[PAGE_STR]\r\n"
    "STR_0x1A=Twenty-six\r\n"
    "STR_3=[CMN_STR_2]\r\n"
    "STR_4=[CMN_STR_0x1]\r\n"
    "STR_5=[CMN_STR_9]\r\n"
    "STR_6=tab\\there||ignored\r\n"
    "NOUNDERSCORE=skipped\r\n"
    "STR_=skipped\r\n"
    "STR_7=\r\n"
    "[PAGE_MSG]\r\n"
    "MSG_10=First line\\nSecond\r\n"
    "MSG_11=Third\r\n"
    "MSG_12=[CMN_MSG_5]\r\n"
    "MSG_20=Lonely\r\n"
    "[PAGE_CAP]\r\n"
    "CAP_2001=Translated label\r\n"
    "CAP_2004=edit text||7\r\n"
    "CAP_9999=no such control\r\n"
    "[PAGE_CMB]\r\n"
    "CMB_2002=Alpha||10\r\n"
    "CMB_2002=Beta||20||3\r\n"
    "CMB_2002=TooShort\r\n"
    "CMB_2004=not a combo||1\r\n"
    "[PAGE_LSTCTRL]\r\n"
    "COL_2003=Name||0||90||0\r\n"
    "COL_2003=Value||1||70||2\r\n"
    "COL_2003=Short||2||40\r\n";

class LangResMgrTest : public ::testing::Test {
protected:
    testkit::TempFolder folder;
    CLangResMgr mgr;

    void SetUp() override
    {
        folder.WriteFile(L"0409.DAT", kFile);
        // The file name is the language id as four hex digits, 0x409 giving 0409.DAT. The answer 2
        // means that the preferred language was found, 1 that the fallback was used.
        ASSERT_EQ(2, mgr.OpenLanguageFile(folder.Path().c_str(), 0x409, 0x409));
        ASSERT_EQ(0, mgr.LoadLanguageSections(L"PAGE"));
    }
};

TEST_F(LangResMgrTest, TextsKeysEscapesAndReferences)
{
    // Number 5 refers to a common text that does not exist: the entry is still found, with an
    // empty text. Number 6 loses what follows the || separator.
    const struct {
        LangTable table;
        int number;
        const wchar_t* text;
    } cases[] = {
        {LANG_CMN_STR, 1, L"Common one"},
        {LANG_CMN_STR, 2, L"Common two"},
        {LANG_STR, 26, L"Twenty-six"},
        {LANG_STR, 3, L"Common two"},
        {LANG_STR, 4, L"Common one"},
        {LANG_STR, 5, L""},
        {LANG_STR, 6, L"tab\there"},
        {LANG_MSG, 10, L"First line\r\nSecond"},
        {LANG_MSG, 12, L"Communication error."},
        {LANG_CAP, 2001, L"Translated label"},
    };
    for (const auto& c : cases) {
        // Starts as junk to prove that the call overwrites it, with an empty text as well.
        std::wstring out = L"junk";
        EXPECT_EQ(0, mgr.GetLangString(c.table, c.number, out)) << c.number;
        EXPECT_EQ(c.text, out) << c.number;
    }
    std::wstring out = L"junk";
    EXPECT_EQ(-3, mgr.GetLangString(LANG_STR, 7, out));  // an empty value is no entry
    EXPECT_EQ(L"", out);
    // The key STR_ has no number and must not end up as entry 0.
    EXPECT_EQ(-3, mgr.GetLangString(LANG_STR, 0, out));
    // Number 26 exists among the STR texts only; each kind has its own table.
    EXPECT_EQ(-3, mgr.GetLangString(LANG_MSG, 26, out));
}

TEST_F(LangResMgrTest, MultiLineMessagesAndComboLookups)
{
    // Collects 10, 11 and 12 and stops at the gap at 13, so 20 is not reached. Each message gets a
    // line end, the last one too.
    EXPECT_EQ(L"First line\r\nSecond\r\nThird\r\nCommunication error.\r\n", mgr.GetMultiLineMessage(10));
    EXPECT_EQ(L"Lonely\r\n", mgr.GetMultiLineMessage(20));
    EXPECT_EQ(L"", mgr.GetMultiLineMessage(13));

    // Positions count from 1 in file order. The line TooShort has no data value and was dropped,
    // so position 3 is empty, as is 0.
    EXPECT_EQ(L"Alpha", mgr.GetComboItemText(2002, 1));
    EXPECT_EQ(L"Beta", mgr.GetComboItemText(2002, 2));
    EXPECT_EQ(L"", mgr.GetComboItemText(2002, 3));
    EXPECT_EQ(L"", mgr.GetComboItemText(2002, 0));
    EXPECT_EQ(L"Beta", mgr.GetComboTextByData(2002, 20));
    EXPECT_EQ(L"", mgr.GetComboTextByData(2002, 30));
    // Several entries share the control's id; one step on from Alpha is Beta, whose third field is
    // 3.
    auto beta = ++mgr.ComboItems().find(2002);
    EXPECT_EQ(3, beta->second.number);
    EXPECT_EQ(7, mgr.Captions().at(2004).number);
    // A caption without a || field gets -1 as its number.
    EXPECT_EQ(-1, mgr.Captions().at(2001).number);
}

// The texts applied to a real dialog: captions, combo items with their data, list columns.
class LangDialog : public winkit::Dialog {
public:
    // Keeps a reference, so the manager must outlive the dialog.
    explicit LangDialog(const CLangResMgr& mgr) : Dialog(IDD_LANG_TEST), mgr_(mgr) {}

protected:
    BOOL OnInitDialog() override
    {
        // Column 0 exists beforehand, so the setup has to change its text, width and alignment;
        // column 1 has to be inserted.
        winkit::ListView(Item(IDC_LT_LIST)).InsertColumn(0, L"Old", 30, LVCFMT_RIGHT);
        mgr_.ApplyCaptions(Handle());
        mgr_.FillComboBoxes(Handle());
        mgr_.SetupListColumns(Handle());
        return TRUE;
    }

private:
    const CLangResMgr& mgr_;
};

TEST_F(LangResMgrTest, AppliesToTheControlsOfADialog)
{
    LangDialog dlg(mgr);
    // OnInitDialog has run by the time this returns, so the controls already carry their texts.
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    HWND h = dlg.Handle();
    EXPECT_EQ(L"Translated label", testkit::ItemText(h, IDC_LT_LABEL));
    EXPECT_EQ(L"edit text", testkit::ItemText(h, IDC_LT_EDIT));
    EXPECT_EQ((std::vector<std::wstring>{L"Alpha", L"Beta"}), testkit::ComboItems(dlg.Item(IDC_LT_COMBO)));
    EXPECT_EQ((std::vector<LPARAM>{10, 20}), testkit::ComboItemData(dlg.Item(IDC_LT_COMBO)));
    // The edit is no combo box: its entry adds nothing there.
    EXPECT_EQ(L"edit text", testkit::ItemText(h, IDC_LT_EDIT));

    HWND list = dlg.Item(IDC_LT_LIST);
    // The third column line lacks its alignment field and adds no column.
    EXPECT_EQ((std::vector<std::wstring>{L"Name", L"Value"}), testkit::ListViewColumns(list));
    EXPECT_EQ((std::vector<int>{90, 70}), testkit::ListViewColumnWidths(list));
    auto formats = testkit::ListViewColumnFormats(list);
    ASSERT_EQ(2u, formats.size());
    EXPECT_EQ(LVCFMT_LEFT, formats[0] & LVCFMT_JUSTIFYMASK);  // the existing column changed alignment
    EXPECT_EQ(LVCFMT_RIGHT, formats[1] & LVCFMT_JUSTIFYMASK);
}

TEST(LangResMgrOpenTest, PreferredFallbackAndFailures)
{
    testkit::TempFolder folder;
    CLangResMgr mgr;
    // The folder is still empty, so neither the preferred nor the fallback file can be found.
    EXPECT_EQ(-1, mgr.OpenLanguageFile(folder.Path().c_str(), 0x411, 0x409));
    EXPECT_EQ(-1, mgr.OpenLanguageFile(L"", 0x409, 0x409));
    EXPECT_EQ(-2, mgr.LoadLanguageSections(L"PAGE"));
    // An empty name is reported as -3 even though no file is open, so it is checked before the
    // file.
    EXPECT_EQ(-3, mgr.LoadLanguageSections(L""));

    folder.WriteFile(L"0409.DAT", "[X_STR]\r\nSTR_1=English\r\n");
    EXPECT_EQ(1, mgr.OpenLanguageFile(folder.Path().c_str(), 0x411, 0x409));
    EXPECT_EQ(0x409u, mgr.LangId());
    EXPECT_EQ(L"0409.DAT", mgr.FileName());

    // With this file in place the same request no longer falls back. It is UTF-16, so both
    // encodings are read.
    folder.WriteUtf16File(L"0411.DAT", L"[X_STR]\r\nSTR_1=\x65E5\x672C\x8A9E\r\n");
    EXPECT_EQ(2, mgr.OpenLanguageFile(folder.Path().c_str(), 0x411, 0x409));
    EXPECT_EQ(0x411u, mgr.LangId());
    ASSERT_EQ(0, mgr.LoadLanguageSections(L"X"));
    EXPECT_EQ(L"\x65E5\x672C\x8A9E", mgr.GetLangString(LANG_STR, 1));

    // Opening again empties the tables.
    EXPECT_EQ(1, mgr.OpenLanguageFile(folder.Path().c_str(), 0x407, 0x409));
    // No sections are loaded after this opening, so a text found here could only be a leftover of
    // the Japanese file.
    EXPECT_EQ(L"", mgr.GetLangString(LANG_STR, 1));
}

TEST(LangResMgrOpenTest, ALongSectionIsReadWhole)
{
    testkit::TempFolder folder;
    std::string text = "[BIG_STR]\r\n";
    // Makes nearly 9,800 characters in one section. The first and the last entry are checked, so a
    // cut at either end would show.
    for (int i = 0; i < 400; ++i)
        text += "STR_" + std::to_string(i) + "=text number " + std::to_string(i) + "\r\n";
    folder.WriteFile(L"0409.DAT", text);
    CLangResMgr mgr;
    ASSERT_EQ(2, mgr.OpenLanguageFile(folder.Path().c_str(), 0x409, 0x409));
    ASSERT_EQ(0, mgr.LoadLanguageSections(L"BIG"));
    EXPECT_EQ(L"text number 0", mgr.GetLangString(LANG_STR, 0));
    EXPECT_EQ(L"text number 399", mgr.GetLangString(LANG_STR, 399));
}

TEST(LangResMgrOpenTest, ALaterLineOverwritesAnEarlierOne)
{
    testkit::TempFolder folder;
    // STR_1 and STR_01 are different keys but the same number, so they compete for one entry.
    folder.WriteFile(L"0409.DAT", "[D_STR]\r\nSTR_1=first\r\nSTR_01=second\r\n");
    CLangResMgr mgr;
    mgr.OpenLanguageFile(folder.Path().c_str(), 0x409, 0x409);
    mgr.LoadLanguageSections(L"D");
    EXPECT_EQ(L"second", mgr.GetLangString(LANG_STR, 1));
}

// The language file the build ships.
TEST(ShippedLanguageTest, EnglishFileHasTheFrameworkTexts)
{
    // The folder is put together with forward slashes and then turned into a Windows path.
    // Widening byte by byte is right for ASCII characters only.
    std::string bin = "Z:" VQ_BIN_DIR "/LANG";
    std::wstring folder(bin.begin(), bin.end());
    for (auto& c : folder)
        if (c == L'/')
            c = L'\\';
    CLangResMgr app;
    // The answer 1 also shows that the folder has no file for 0x411.
    ASSERT_EQ(1, app.OpenLanguageFile(folder.c_str(), 0x411, 0x409));
    ASSERT_EQ(0, app.LoadLanguageSections(L"VQ_UTILITY_APP"));
    EXPECT_EQ(L"Communication error.", app.GetLangString(LANG_MSG, 5));
    EXPECT_EQ(L"Cannot launch the printer because it is in use by another application.", app.GetLangString(LANG_MSG, 4));
    CLangResMgr frame;
    ASSERT_EQ(2, frame.OpenLanguageFile(folder.c_str(), 0x409, 0x409));
    ASSERT_EQ(0, frame.LoadLanguageSections(L"MAIN_WINDOW"));
    EXPECT_EQ(L"Communicating with the printer", frame.GetLangString(LANG_STR, 0));
}

} // namespace
