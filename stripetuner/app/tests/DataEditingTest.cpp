/*
 * Tests the editing of card data: formulas of one-byte field codes, added fields, and the rules,
 * length limits and match strings of customized cards. A code holds the track in its upper bits
 * (0x20, 0x40, 0x60) and the field's index in the lower five, so 0x42 is 2c; a code below 0x20 is
 * an added field. The dialogs work on copies that OK stores in the configuration. Some tests then
 * press Send in the settings container and compare the block the simulated reader received. A test
 * that changes the configuration directly calls RefreshPages before it reads the page.
 */
#include "AdvancedSettingsDlg.h"
#include "AppTestKit.h"
#include "CustomCardFormulaDlg.h"
#include "CustomFieldsDlg.h"
#include "DataEditingDlg.h"
#include "FormulaLimit.h"
#include "MainMenuDlg.h"
#include "NewFieldDlg.h"
#include "SequenceFormulaDlg.h"
#include "testkit/Gui.h"

#include <memory>
#include <string>
#include <vector>

using namespace stripetuner;
using apptest::Click;
using apptest::Record;

TEST(FormulaLimitTest, SendCommandLimitComesBeforeTheFormulaLimit) {
    DataEditConfig config;
    std::string message;
    // The arguments are the format being edited and the formula as it stands in the dialog; the
    // codes stored for the other formats count towards the limit as well.
    EXPECT_TRUE(MayAppendCode(config, 0, Bytes(), message));
    config.formulas[1] = Bytes(70, 0x21);
    config.formulas[2] = Bytes(70, 0x22);
    EXPECT_FALSE(MayAppendCode(config, 0, Bytes(), message)) << "the stored formulas hold 140 codes";
    EXPECT_EQ("Only 140 items can be added for Send Command.", message);
    config.formulas[2].clear();
    // Formula 1 still stores 70 codes: with 69 in the edited copy one more makes 140 and is
    // allowed, with 70 the total is already full.
    EXPECT_TRUE(MayAppendCode(config, 0, Bytes(69, 0x21), message));
    EXPECT_FALSE(MayAppendCode(config, 0, Bytes(70, 0x21), message));
    EXPECT_EQ("Only 140 items can be added for Send Command.", message);
    config.formulas[1].clear();
    // One formula alone can use up the whole allowance, and the message is still the one for Send
    // Command.
    EXPECT_FALSE(MayAppendCode(config, 3, Bytes(140, 0x21), message));
    EXPECT_EQ("Only 140 items can be added for Send Command.", message);
}

TEST(FormulaLimitTest, UsedAddedFieldsAndRulesCannotBeDeleted) {
    DataEditConfig config;
    config.formulas[0] = {0x21, 0x01};  // 1b and added field 0b
    // Field 0 is not in the formula, but it lies before the used field 1. Codes name added fields
    // by position, so removing it would make code 0x01 mean another field. Field 2 lies behind the
    // last used one and may go.
    EXPECT_FALSE(MayDeleteAddedField(config, nullptr, 0));
    EXPECT_FALSE(MayDeleteAddedField(config, nullptr, 1));
    EXPECT_TRUE(MayDeleteAddedField(config, nullptr, 2));
    // A formula still being edited counts like a stored one: code 0x05 blocks field 4, which lies
    // before it, but not field 6.
    Bytes editing = {0x05};
    EXPECT_FALSE(MayDeleteAddedField(config, &editing, 4));
    EXPECT_TRUE(MayDeleteAddedField(config, &editing, 6));
    Bytes stored = {0x22};  // custom field 2c
    // The rule's index is the low part of the code: 0x22 uses rule 2, so that one is refused while
    // rule 3 behind it may be deleted.
    EXPECT_FALSE(MayDeleteCustomRule(nullptr, stored, 2));
    EXPECT_TRUE(MayDeleteCustomRule(nullptr, stored, 3));
    EXPECT_TRUE(MayDeleteCustomRule(&editing, Bytes(), 0)) << "added fields do not hold custom rules";
    // Index 2 gives the letter c after the 0 that marks added fields, and the control byte 0x02 is
    // written by its name.
    EXPECT_EQ("(0c)\\stxAB", AddedFieldLine({0x02, 'A', 'B'}, 2));
}

namespace {

// Gives each test one simulated reader that does not emulate a keyboard, and a main menu window.
// TearDown destroys that window first, before the base class takes down what SetUp built.
class DataEditingTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        AddHidReader(reader, false);
    }
    void TearDown() override {
        if (main.IsWindow()) main.Destroy();
        AppTest::TearDown();
    }
    // Opens the main menu without a modal loop, clicks through to the advanced settings and finds
    // the data editing page by its tag. Returns null when the container or the page is missing, so
    // callers assert on the result. A test that needs a certain firmware sets reader.firmwareText
    // before calling this, because the captions depend on it.
    HWND OpenPage() {
        EXPECT_TRUE(main.CreateModeless(nullptr));
        main.Show();
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_ADVANCED);
        CSettingsPage* p = main.Context().advanced ? main.Context().advanced->PageByTag("DataEdit") : nullptr;
        return p ? p->Handle() : nullptr;
    }
    CMainMenuDlg main;
};

}  // namespace

TEST_F(DataEditingTest, EnableAndFormatDecideWhatCanBeEdited) {
    reader.firmwareText = "ZENTRA MSR V3.20";
    HWND page = OpenPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(L"CDL", apptest::Text(page, CDataEditingDlg::IDC_SECOND_FORMAT));
    EXPECT_TRUE(apptest::Checked(page, CDataEditingDlg::IDC_DISABLE));
    EXPECT_FALSE(apptest::Enabled(page, CDataEditingDlg::IDC_ADD_FORMULA));
    EXPECT_FALSE(apptest::Enabled(page, CDataEditingDlg::IDC_TRACK1));
    EXPECT_TRUE(apptest::Enabled(page, CDataEditingDlg::IDC_DATA_HELP));
    // The page has an OK button of its own, but it must stay hidden inside the settings container.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDOK)));

    Click(page, CDataEditingDlg::IDC_ENABLE);
    EXPECT_EQ('1', main.Context().config.Get(kDataEditing));
    EXPECT_TRUE(apptest::Enabled(page, CDataEditingDlg::IDC_ADD_FORMULA));
    EXPECT_TRUE(apptest::Enabled(page, CDataEditingDlg::IDC_TRACK1));
    EXPECT_FALSE(apptest::Enabled(page, CDataEditingDlg::IDC_TRACK3)) << "credit card: tracks 1 and 2";
    // The setting is one character: '0' for disabled, '1' for enabled and '3' after this button.
    // The format buttons below change which tracks can be chosen.
    Click(page, CDataEditingDlg::IDC_UNMATCHED);
    EXPECT_EQ('3', main.Context().config.Get(kDataEditing));
    Click(page, CDataEditingDlg::IDC_SECOND_FORMAT);
    EXPECT_TRUE(apptest::Enabled(page, CDataEditingDlg::IDC_TRACK3)) << "DMV: all three tracks";
    Click(page, CDataEditingDlg::IDC_CUSTOM);
    EXPECT_FALSE(apptest::Enabled(page, CDataEditingDlg::IDC_TRACK1));
    Click(page, CDataEditingDlg::IDC_DISABLE);
    EXPECT_EQ('0', main.Context().config.Get(kDataEditing));
    EXPECT_FALSE(apptest::Enabled(page, CDataEditingDlg::IDC_FORMULA_LIST));
}

TEST_F(DataEditingTest, FormulaListNamesTheFormatsAndClearAllEmptiesTheRules) {
    reader.firmwareText = "ZENTRA MSR V3.40";
    HWND page = OpenPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(L"Custom2", apptest::Text(page, CDataEditingDlg::IDC_SECOND_FORMAT));
    // A reference into the live configuration, so the checks after the clicks see what the page
    // stored.
    ReaderConfig& c = main.Context().config;
    c.formulas[0] = {0x21, 0x2A};  // 1b, 1k
    c.formulas[1] = {0x42};        // 2c
    for (int i = 0; i < 5; ++i) {
        c.customSets[0].rules.push_back({kRecBefore, static_cast<uint8_t>(0x20 + i), 1, 1, 'x'});
        c.customSets[1].rules.push_back({kRecBefore, static_cast<uint8_t>(0x20 + i), 1, 1, 'y'});
    }
    main.Context().advanced->RefreshPages();
    HWND list = GetDlgItem(page, CDataEditingDlg::IDC_FORMULA_LIST);
    // Only formulas that hold codes get a line; the two empty ones are left out.
    ASSERT_EQ(2, SendMessageW(list, LB_GETCOUNT, 0, 0));
    wchar_t line[128];
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    // Code 0x2A is track 1, index 10, and is written as the track digit 1 followed by the
    // character 0. The line therefore reads 1b and 10, not one field and a count of ten.
    EXPECT_STREQ(L"Credit Card: 1b10", line);
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(L"Custom2: 2c", line);
    // The item data of a line is the index of its formula, here 1 for the second format.
    EXPECT_EQ(1, SendMessageW(list, LB_GETITEMDATA, 1, 0));

    Click(page, CDataEditingDlg::IDC_ENABLE);
    // LB_SETCURSEL sends no notification, so the Delete button has to read the selection itself
    // when it is clicked.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    Click(page, CDataEditingDlg::IDC_DELETE_FORMULA);
    EXPECT_TRUE(c.formulas[0].empty());
    EXPECT_EQ(1, SendMessageW(list, LB_GETCOUNT, 0, 0));
    // Clear All goes further than the list shows: besides the remaining formula it empties the
    // rules of both customized sets.
    Click(page, CDataEditingDlg::IDC_CLEAR_ALL);
    EXPECT_TRUE(c.formulas[1].empty());
    EXPECT_TRUE(c.customSets[0].rules.empty());
    EXPECT_TRUE(c.customSets[1].rules.empty());
    EXPECT_EQ(0, SendMessageW(list, LB_GETCOUNT, 0, 0));
}

TEST_F(DataEditingTest, DeletingACustomRuleRenumbersTheRest) {
    ReaderContext ctx;
    // Each record holds its kind, its field code, a number, the length of the string and the
    // string. The codes 0x20 to 0x22 make these rules a, b and c of track 1.
    for (uint8_t i = 0; i < 3; ++i) ctx.config.customSets[0].rules.push_back({kRecBefore, uint8_t(0x20 + i), 1, 1, 'x'});
    // The last argument is the set's number counted from 1, so 1 edits customSets[0].
    CCustomFieldsDlg dlg(&ctx, nullptr, 1);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    SendMessageW(dlg.Item(CCustomFieldsDlg::IDC_RULE_LIST), LB_SETCURSEL, 1, 0);
    Click(dlg.Handle(), CCustomFieldsDlg::IDC_DELETE);
    ASSERT_EQ(2u, dlg.Rules().size());
    // The record that had code 0x22 moves into the gap and gets 0x21, which keeps the index in the
    // code equal to the rule's position.
    EXPECT_EQ(0x21, dlg.Rules()[1][1]) << "rule c becomes b";
    EXPECT_EQ(3u, ctx.config.customSets[0].rules.size()) << "stored only on OK";

    SetDlgItemTextW(dlg.Handle(), 1182, L"2");
    SetDlgItemTextW(dlg.Handle(), 1183, L"^");
    // Row 1 is track 2. Two rules are left, so the new one gets index 2 and the code 0x40 + 2 =
    // 0x42. No kind is clicked first, because the dialog opens with the kRecBefore inputs in use.
    SendMessageW(dlg.Item(CCustomFieldsDlg::IDC_TRACK_NO), CB_SETCURSEL, 1, 0);
    Click(dlg.Handle(), CCustomFieldsDlg::IDC_ADD);
    ASSERT_EQ(3u, dlg.Rules().size());
    EXPECT_EQ((Bytes{kRecBefore, 0x42, 2, 1, '^'}), dlg.Rules()[2]);
    Click(dlg.Handle(), IDOK);
    EXPECT_EQ(3u, ctx.config.customSets[0].rules.size());
    EXPECT_EQ(0x21, ctx.config.customSets[0].rules[1][1]);
    dlg.Destroy();
}

TEST_F(DataEditingTest, NewFieldDialogKeepsAtMostEightFields) {
    ReaderContext ctx;
    // Seven stored fields leave room for exactly one: the eighth is accepted and the ninth
    // refused.
    for (int i = 0; i < 7; ++i) ctx.config.addedFields.push_back({'A'});
    CNewFieldDlg dlg(&ctx, nullptr);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    Click(dlg.Handle(), CNewFieldDlg::IDC_ADD);
    EXPECT_EQ("Please input invalid field.", Record().boxes.back());
    dlg.FieldEdit().InsertChar('Z');
    Click(dlg.Handle(), CNewFieldDlg::IDC_ADD);
    EXPECT_EQ(8u, dlg.Fields().size());
    dlg.FieldEdit().InsertChar('Y');
    Click(dlg.Handle(), CNewFieldDlg::IDC_ADD);
    EXPECT_EQ("Only 8 added field can be set!", Record().boxes.back());
    // The dialog already holds eight fields, but the configuration keeps its seven until OK.
    EXPECT_EQ(7u, ctx.config.addedFields.size());
    Click(dlg.Handle(), CNewFieldDlg::IDC_OK);
    EXPECT_EQ(8u, ctx.config.addedFields.size());
    EXPECT_EQ(Bytes{'Z'}, ctx.config.addedFields[7]);
    dlg.Destroy();
}

// The New Field dialog's list of non-printable characters inserts the chosen one into the field
// and then shows no name, like the lists of the settings pages.
TEST_F(DataEditingTest, NewFieldCharacterListShowsNoNameAfterAChoice) {
    ReaderContext ctx;
    CNewFieldDlg dlg(&ctx, nullptr);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    dlg.Show();
    HWND combo = dlg.Item(CNewFieldDlg::IDC_CHAR_COMBO);
    // The choice is made as a user makes it: F4 drops the list, the row is set and Return accepts
    // it. CB_SETCURSEL alone sends no notification, so without the Return key the dialog would not
    // learn of a choice.
    SetFocus(combo);
    SendMessageW(combo, WM_KEYDOWN, VK_F4, 0);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageW(combo, CB_SETCURSEL, 13, 0);  // "\cr"
    SendMessageW(combo, WM_KEYDOWN, VK_RETURN, 0);
    // Anything the choice has posted must be dispatched before the edit and the combo box are
    // read.
    apptest::Pump();
    EXPECT_EQ(Bytes{0x0D}, dlg.FieldEdit().BytesHeld());
    EXPECT_EQ(CB_ERR, SendMessageW(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(0, GetWindowTextLengthW(combo));
    dlg.Destroy();
}

TEST(FieldRuleTest, RecordsFollowTheirKindAndRefuseWhatTheirCountByteCannotSay) {
    Bytes r;
    // The inputs come in the order of the dialog's edits, but this kind's record puts the numbers
    // first: 2, 5 and 7, then the length 2 and the string AB.
    ASSERT_TRUE(BuildFieldRule(kRecAfter, 0x23, {"2", "AB", "5", "7"}, r));
    EXPECT_EQ((Bytes{kRecAfter, 0x23, 2, 5, 7, 2, 'A', 'B'}), r);
    // Here each string directly follows its own number, with its length in between: 1, 1, '^',
    // then 2, 1, '='. The last two numbers close the record.
    ASSERT_TRUE(BuildFieldRule(kRecAmong, 0x41, {"1", "^", "2", "=", "3", "4"}, r));
    EXPECT_EQ((Bytes{kRecAmong, 0x41, 1, 1, '^', 2, 1, '=', 3, 4}), r);
    std::string longest(255, 'x');
    ASSERT_TRUE(BuildFieldRule(kRecBefore, 0x20, {"1", longest}, r));
    EXPECT_EQ(4u + 255u, r.size());
    EXPECT_EQ(255, r[3]);
    // The refused calls below must leave the caller's record as it was, so the last good one is
    // kept for comparison.
    Bytes kept = r;
    EXPECT_FALSE(BuildFieldRule(kRecBefore, 0x20, {"1", std::string(256, 'x')}, r));
    EXPECT_FALSE(BuildFieldRule(kRecBetween, 0x20, {"1", "a", "1", std::string(300, 'x')}, r));
    EXPECT_FALSE(BuildFieldRule(kRecBefore, 0x20, {"1"}, r)) << "an input missing";
    EXPECT_EQ(kept, r);
}

// Only the chosen kind's labels and edits are enabled; its string edits take at most 255
// characters, so that a pasted long text cannot make a record its count byte cannot say.
TEST_F(DataEditingTest, CustomFieldsEnableTheChosenKindAndBoundItsStrings) {
    ReaderContext ctx;
    CCustomFieldsDlg dlg(&ctx, nullptr, 1);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    // Each kind's controls are listed as pairs of a label and its edit, in the order the dialog
    // shows them.
    const struct {
        int radio;
        std::vector<int> controls;
    } kinds[] = {
        {CCustomFieldsDlg::IDC_BEFORE, {1301, 1182, 1302, 1183}},
        {CCustomFieldsDlg::IDC_BETWEEN, {1303, 1184, 1304, 1185, 1305, 1186, 1306, 1187}},
        {CCustomFieldsDlg::IDC_AFTER, {1307, 1173, 1308, 1174, 1309, 1175, 1310, 1176}},
        {CCustomFieldsDlg::IDC_AMONG, {1311, 1177, 1312, 1178, 1313, 1180, 1314, 1181, 1315, 1191, 1316, 1179}},
    };
    // Every choice is checked against the controls of all four kinds, which also proves that the
    // kind chosen before is disabled again.
    for (const auto& chosen : kinds) {
        Click(dlg.Handle(), chosen.radio);
        for (const auto& k : kinds)
            for (int id : k.controls)
                EXPECT_EQ(k.radio == chosen.radio, apptest::Enabled(dlg.Handle(), id)) << chosen.radio << " " << id;
    }
    for (int id : {1183, 1185, 1187, 1174, 1178, 1181})
        EXPECT_EQ(255, SendMessageW(dlg.Item(id), EM_GETLIMITTEXT, 0, 0)) << id;

    Click(dlg.Handle(), CCustomFieldsDlg::IDC_BEFORE);
    SetDlgItemTextW(dlg.Handle(), 1182, L"1");
    std::wstring pasted(300, L'x');
    // EM_REPLACESEL respects the edit's text limit as a paste does, so 300 characters are cut to
    // 255.
    SendMessageW(dlg.Item(1183), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(pasted.c_str()));  // as a paste
    EXPECT_EQ(255, GetWindowTextLengthW(dlg.Item(1183)));
    Click(dlg.Handle(), CCustomFieldsDlg::IDC_ADD);
    ASSERT_EQ(1u, dlg.Rules().size());
    EXPECT_EQ(255, dlg.Rules()[0][3]);
    EXPECT_EQ(4u + 255u, dlg.Rules()[0].size()) << "the record's length byte says its length";

    // Setting the text by program ignores that limit, so 300 characters do get into the edit. The
    // Add button must therefore check the length itself and keep the one rule already there.
    SetDlgItemTextW(dlg.Handle(), 1183, pasted.c_str());  // past the edit's limit by program
    Click(dlg.Handle(), CCustomFieldsDlg::IDC_ADD);
    EXPECT_EQ("Please input valid value in the field.", Record().boxes.back());
    EXPECT_EQ(1u, dlg.Rules().size());
    dlg.Destroy();
}

// Every number of a field rule is one byte of its record: a number the byte cannot hold is
// refused like an empty input and nothing of it reaches the reader, while 255 goes out whole.
TEST_F(DataEditingTest, RuleNumbersTheirByteCannotHoldAreRefused) {
    ASSERT_NE(nullptr, OpenPage());
    // The dialog edits the main window's own context, so what OK stores here is what the settings
    // container sends at the end.
    CCustomFieldsDlg dlg(&main.Context(), nullptr, 1);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    const struct {
        int radio;
        std::vector<int> numbers, strings;
    } kinds[] = {
        {CCustomFieldsDlg::IDC_BEFORE, {1182}, {1183}},
        {CCustomFieldsDlg::IDC_BETWEEN, {1184, 1186}, {1185, 1187}},
        {CCustomFieldsDlg::IDC_AFTER, {1173, 1175, 1176}, {1174}},
        {CCustomFieldsDlg::IDC_AMONG, {1177, 1180, 1191, 1179}, {1178, 1181}},
    };
    // One number at a time is made too large while the other numbers are 1 and the strings are A.
    // A refusal can then come only from the number under test.
    for (const auto& k : kinds) {
        Click(dlg.Handle(), k.radio);
        for (int id : k.strings) SetDlgItemTextW(dlg.Handle(), id, L"A");
        for (int bad : k.numbers) {
            // Three digits still allow 256 to 999, so the edit's limit alone does not keep the
            // number within a byte.
            EXPECT_EQ(3, SendMessageW(dlg.Item(bad), EM_GETLIMITTEXT, 0, 0)) << bad;
            // 256 is the first value that does not fit. Cut to one byte it would become 0, and 300
            // would become 44, both of which look like valid numbers in a record.
            for (const wchar_t* text : {L"300", L"256"}) {
                for (int id : k.numbers) SetDlgItemTextW(dlg.Handle(), id, id == bad ? text : L"1");
                // Cleared for each attempt, so that the count below shows exactly one message for
                // one click.
                Record().boxes.clear();
                Click(dlg.Handle(), CCustomFieldsDlg::IDC_ADD);
                ASSERT_EQ(1u, Record().boxes.size()) << bad;
                EXPECT_EQ("Please input valid value in the field.", Record().boxes.back()) << bad;
                EXPECT_TRUE(dlg.Rules().empty()) << bad << " " << Narrow(text);
            }
        }
    }
    Click(dlg.Handle(), CCustomFieldsDlg::IDC_BEFORE);
    SetDlgItemTextW(dlg.Handle(), 1182, L"255");
    SetDlgItemTextW(dlg.Handle(), 1183, L"A");
    Click(dlg.Handle(), CCustomFieldsDlg::IDC_ADD);
    ASSERT_EQ(1u, dlg.Rules().size());
    Click(dlg.Handle(), IDOK);
    dlg.Destroy();

    Click(main.Context().advanced->Handle(), CSettingsContainer::IDC_SEND);
    // The set has no length limits or match strings, so the block is this single rule with 255 as
    // its number.
    EXPECT_EQ((Bytes{kRecBefore, 0x20, 255, 1, 'A'}), reader.items[kBlockCustomSet1]);
}

// The length limits and the match offset are bytes too: a number its byte cannot hold is refused
// as it is typed, the edit keeps the number it had, and the reader gets what the edits show.
TEST_F(DataEditingTest, LimitNumbersTheirByteCannotHoldAreRefused) {
    ASSERT_NE(nullptr, OpenPage());
    CCustomCardFormulaDlg dlg(&main.Context(), 1);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    HWND h = dlg.Handle();
    // The track is chosen before the numbers are written, because the edits show and change the
    // record of the chosen track.
    apptest::Select(h, CCustomCardFormulaDlg::IDC_LIMIT_TRACK, 0, CBN_SELCHANGE);
    SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_MIN, L"5");
    SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_MAX, L"40");
    apptest::Select(h, CCustomCardFormulaDlg::IDC_MATCH_TRACK, 0, CBN_SELCHANGE);
    SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_OFFSET, L"2");
    SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_STRING, L"AB");
    // The values each edit must go back to after a refused number.
    const struct {
        int edit;
        const wchar_t* kept;
    } edits[] = {{CCustomCardFormulaDlg::IDC_MIN, L"5"},
                 {CCustomCardFormulaDlg::IDC_MAX, L"40"},
                 {CCustomCardFormulaDlg::IDC_OFFSET, L"2"}};
    for (const auto& e : edits) {
        for (const wchar_t* text : {L"300", L"256"}) {
            Record().boxes.clear();
            // Setting the text of an edit raises the same change notification as typing, so the
            // check runs at once and not on OK. Putting the old number back changes the text
            // again, yet only one box may appear.
            SetDlgItemTextW(h, e.edit, text);
            ASSERT_EQ(1u, Record().boxes.size()) << e.edit;
            EXPECT_EQ("Please input valid value in the field.", Record().boxes.back()) << e.edit;
            EXPECT_EQ(e.kept, apptest::Text(h, e.edit)) << e.edit;
        }
    }
    SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_MAX, L"255");
    Click(h, IDOK);
    dlg.Destroy();
    const CustomCardSet& set = main.Context().config.customSets[0];
    // A length limit holds its kind, the track's code, the minimum and the maximum; a match string
    // holds its kind, the track's code, the offset, the length and the string.
    EXPECT_EQ((Bytes{kRecLengthLimit, 0x20, 5, 255}), set.lengthLimit[0]);
    EXPECT_EQ((Bytes{kRecMatchString, 0x20, 2, 2, 'A', 'B'}), set.matchString[0]);

    Click(main.Context().advanced->Handle(), CSettingsContainer::IDC_SEND);
    // The records follow each other without separators, the length limit before the match string.
    // Tracks without a record add nothing to the block.
    EXPECT_EQ((Bytes{kRecLengthLimit, 0x20, 5, 255, kRecMatchString, 0x20, 2, 2, 'A', 'B'}),
              reader.items[kBlockCustomSet1]);
}

// Texts of the New Field and Customized Card dialogs show whole.
TEST_F(DataEditingTest, DialogCaptionsShowWhole) {
    ReaderContext ctx;
    CNewFieldDlg field(&ctx, nullptr);
    ASSERT_TRUE(field.CreateModeless(nullptr));
    field.Show();
    for (const wchar_t* label : {L"Non-Printable Char", L"Input New Field"}) {
        HWND h = apptest::ChildWithText(field.Handle(), label);
        ASSERT_NE(nullptr, h);
        RECT r;
        GetClientRect(h, &r);
        // The client area starts at 0, so its right edge is the width the label's text has to fit
        // in.
        EXPECT_LE(apptest::TextWidth(h), r.right) << stripetuner::Narrow(label);
    }
    apptest::Screenshot(L"stripetuner_new_field");
    field.Destroy();

    // One rule is stored so that the lists in the two customized card pictures are not empty.
    ctx.config.customSets[0].rules.push_back({kRecBefore, 0x20, 1, 1, '^'});
    CCustomCardFormulaDlg card(&ctx, 1);
    ASSERT_TRUE(card.CreateModeless(nullptr));
    card.Show();
    const int kFrame = 4;  // the skin's two frames on each side
    for (int id : {CCustomCardFormulaDlg::IDC_CLEAR_LIMITS, CCustomCardFormulaDlg::IDC_CLEAR_MATCHES}) {
        RECT r;
        GetClientRect(card.Item(id), &r);
        EXPECT_LE(apptest::TextWidth(card.Item(id)) + kFrame, r.right) << id;
    }
    EXPECT_EQ(255, SendMessageW(card.Item(CCustomCardFormulaDlg::IDC_STRING), EM_GETLIMITTEXT, 0, 0));
    apptest::Screenshot(L"stripetuner_customized_card");
    card.Destroy();

    CCustomFieldsDlg fields(&ctx, nullptr, 1);
    ASSERT_TRUE(fields.CreateModeless(nullptr));
    fields.Show();
    apptest::Screenshot(L"stripetuner_customized_fields");
    fields.Destroy();
}

// A formula line wider than the list can be scrolled to its end.
TEST_F(DataEditingTest, LongFormulaLinesScrollSideways) {
    HWND page = OpenPage();
    ASSERT_NE(nullptr, page);
    // Sixty codes of two characters each make a line of more than 120 characters, far wider than
    // the list.
    main.Context().config.formulas[0] = Bytes(60, 0x21);
    main.Context().config.Set(kDataEditing, '1');
    main.Context().advanced->RefreshPages();
    SendMessageW(main.Context().advanced->Item(1237), TCM_SETCURSEL, 1, 0);
    HWND list = GetDlgItem(page, CDataEditingDlg::IDC_FORMULA_LIST);
    ASSERT_EQ(1, SendMessageW(list, LB_GETCOUNT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    // A list box does not work out its own horizontal extent. The page has to set it from the
    // width of its lines, or the end of a long line could not be reached.
    int extent = static_cast<int>(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
    EXPECT_GT(extent, client.right) << "the line is wider than the list";
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &info));
    // Both ends of the scroll range are included, which is why 1 is added to get its width.
    EXPECT_GE(info.nMax - info.nMin + 1, extent) << "the scroll bar reaches the end of the line";
    apptest::Screenshot(L"stripetuner_data_editing");
}

namespace {

// Which formula dialog a button of the page opened: its title and the customized fields it
// listed; it is cancelled as soon as it shows.
struct OpenedDialog {
    std::wstring title;
    // Stays -1 when the opened dialog has no rule list, which tells it apart from a list with no
    // rules in it.
    int rules = -1;
};
// Global because a timer procedure gets no pointer of the caller's; each case resets it before it
// starts the timer.
OpenedDialog g_opened;

// Runs from the message loop of the modal dialog that the clicked button opened. It looks for the
// known titles at each tick and does nothing until one of them is found.
void CALLBACK CancelFormulaDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    for (const wchar_t* title : {L"Credit Card Sent Sequence(Formula)", L"DMV Sent Sequence(Formula)",
                                 L"AAMVA Sent Sequence(Formula)", L"Customized Card Sent Sequence(Formula)"}) {
        HWND dlg = FindWindowW(L"#32770", title);
        DWORD process = 0;
        // FindWindowW searches the windows of all processes, so a dialog with the same title in
        // another process must be passed over. The comma expression fetches the process id just
        // before it is compared.
        if (!dlg || (GetWindowThreadProcessId(dlg, &process), process != GetCurrentProcessId())) continue;
        // Stopped before the dialog is cancelled, so a later tick cannot act on another dialog.
        KillTimer(nullptr, timer);
        g_opened.title = title;
        HWND rules = GetDlgItem(dlg, CCustomCardFormulaDlg::IDC_RULE_LIST);
        if (rules) g_opened.rules = static_cast<int>(SendMessageW(rules, LB_GETCOUNT, 0, 0));
        // Posted and not sent, so the dialog handles the cancel in its own loop after this
        // procedure has returned.
        PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        return;
    }
}

}  // namespace

// Firmware 3.20 names the second format CDL and edits it in the DMV dialog; from 3.32 on it is
// Custom2, edited in the Customized Card dialog with the rules of set 2.
TEST_F(DataEditingTest, SecondFormatOpensTheDialogOfTheFirmware) {
    // For each firmware: the button's caption, the line for formula 1, the title of the dialog and
    // the number of rules it lists. The first case expects -1 because the DMV dialog has no rule
    // list.
    const struct {
        const char* firmware;
        const wchar_t* caption;
        const char* line;
        const wchar_t* dialog;
        int rules;
    } cases[] = {
        {"ZENTRA MSR V3.20", L"CDL", "DMV: 1c", L"DMV Sent Sequence(Formula)", -1},
        {"ZENTRA MSR V3.32", L"Custom2", "Custom2: 1c", L"Customized Card Sent Sequence(Formula)", 2},
    };
    for (const auto& c : cases) {
        reader.firmwareText = c.firmware;
        HWND page = OpenPage();
        ASSERT_NE(nullptr, page) << c.firmware;
        ReaderConfig& config = main.Context().config;
        config.Set(kDataEditing, '1');
        config.formulas[1] = {0x22};
        // Set 2 gets two rules while set 1 has none, so a count of 2 in the dialog shows that it
        // opened the right set.
        config.customSets[1].rules = {{kRecBefore, 0x20, 1, 1, '^'}, {kRecBefore, 0x21, 1, 1, '='}};
        main.Context().advanced->RefreshPages();
        EXPECT_EQ(c.caption, apptest::Text(page, CDataEditingDlg::IDC_SECOND_FORMAT)) << c.firmware;
        EXPECT_EQ(stripetuner::Wide(c.line), apptest::ListLine(page, CDataEditingDlg::IDC_FORMULA_LIST, 0)) << c.firmware;
        Click(page, CDataEditingDlg::IDC_SECOND_FORMAT);
        g_opened = OpenedDialog();
        // The timer must be running before the click, because the click does not return until the
        // modal dialog is closed.
        SetTimer(nullptr, 0, 20, CancelFormulaDialog);
        Click(page, CDataEditingDlg::IDC_ADD_FORMULA);
        EXPECT_EQ(c.dialog, g_opened.title) << c.firmware;
        EXPECT_EQ(c.rules, g_opened.rules) << c.firmware;
        EXPECT_EQ(Bytes{0x22}, config.formulas[1]) << "cancelled: nothing stored";
        // The window is opened anew for each case, so that the page is built for the firmware set
        // at the top of the loop.
        main.Destroy();
    }
}

// A double click appends the line's field code; OK stores the copy, Cancel keeps the stored
// formula.
TEST_F(DataEditingTest, FormulaDialogsAppendByDoubleClickAndStoreOnOk) {
    const bool tracks[3] = {true, true, true};
    for (int format : {0, 1, 2}) {
        for (bool ok : {true, false}) {
            ReaderContext ctx;
            ctx.config.addedFields = {{'A'}, {'B'}};
            ctx.config.formulas[format] = {0x21};
            std::unique_ptr<CSequenceFormulaDlg> dlg;
            if (format == 0) dlg.reset(new CCreditCardFormulaDlg(&ctx, tracks));
            if (format == 1) dlg.reset(new CDMVFormulaDlg(&ctx, tracks));
            if (format == 2) dlg.reset(new CAAMVAFormulaDlg(&ctx, tracks));
            ASSERT_TRUE(dlg->CreateModeless(nullptr));
            // Row 3 of the track 2 list is code 0x40 + 3 = 0x43, shown as 2d, and row 1 of the
            // added fields is code 0x01, shown as 0b. Both go behind the stored 0x21.
            apptest::Select(dlg->Handle(), CSequenceFormulaDlg::IDC_TRACK2_LIST, 3, LBN_DBLCLK);
            apptest::Select(dlg->Handle(), CSequenceFormulaDlg::IDC_ADDED_LIST, 1, LBN_DBLCLK);
            EXPECT_EQ((Bytes{0x21, 0x43, 0x01}), dlg->Copy()) << format;
            EXPECT_EQ(L"1b2d0b", apptest::Text(dlg->Handle(), CSequenceFormulaDlg::IDC_SEQUENCE)) << format;
            // The credit card dialog has its own ids for its OK and Cancel buttons; the other two
            // use the standard ones.
            int button = format == 0 ? (ok ? 1288 : 1289) : (ok ? IDOK : IDCANCEL);
            Click(dlg->Handle(), button);
            EXPECT_EQ(ok ? Bytes({0x21, 0x43, 0x01}) : Bytes({0x21}), ctx.config.formulas[format]) << format << ok;
            dlg->Destroy();
        }
    }
}

namespace {

// The lines of a list box that are wider than its client area, at the list's own font.
std::vector<std::wstring> CutLines(HWND list) {
    std::vector<std::wstring> cut;
    RECT client;
    GetClientRect(list, &client);
    HDC dc = GetDC(list);
    // A fresh device context has the system font, so the list's font is selected before measuring.
    // The old font is put back before the context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT takes no buffer size, so the lines measured here have to be shorter than 256
        // characters.
        wchar_t text[256] = L"";
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        if (size.cx + 2 > client.right) cut.push_back(text);  // the list draws its lines 2 pixels in
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return cut;
}

}  // namespace

// Every field name of the formula dialogs shows whole in its list, the longest AAMVA names too.
TEST_F(DataEditingTest, FormulaDialogsShowEveryFieldNameWhole) {
    const bool tracks[3] = {true, true, true};
    const std::vector<std::wstring> none;
    for (int format : {0, 1, 2}) {
        ReaderContext ctx;
        std::unique_ptr<CSequenceFormulaDlg> dlg;
        if (format == 0) dlg.reset(new CCreditCardFormulaDlg(&ctx, tracks));
        if (format == 1) dlg.reset(new CDMVFormulaDlg(&ctx, tracks));
        if (format == 2) dlg.reset(new CAAMVAFormulaDlg(&ctx, tracks));
        ASSERT_TRUE(dlg->CreateModeless(nullptr));
        dlg->Show(SW_SHOW);
        for (int id : {CSequenceFormulaDlg::IDC_TRACK1_LIST, CSequenceFormulaDlg::IDC_TRACK2_LIST,
                       CSequenceFormulaDlg::IDC_TRACK3_LIST}) {
            HWND list = dlg->Item(id);
            // A dialog need not have a list for every track, and a missing one is skipped.
            if (!list) continue;
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the lines that were cut.
            EXPECT_EQ(none, CutLines(list)) << format << " list " << id;
        }
        EXPECT_EQ(none, testkit::ClippedTexts(dlg->Handle())) << format;
        if (format == 2) apptest::Screenshot(L"stripetuner_aamva_formula");
        dlg->Destroy();
    }
}

// The Customized Card dialog as a whole: length limits, match strings, rules and added fields
// go into the formula and the set only on OK.
TEST_F(DataEditingTest, CustomizedCardDialogStoresItsWholeSetOnOk) {
    for (bool ok : {true, false}) {
        ReaderContext ctx;
        ctx.config.addedFields = {{'A'}};
        ctx.config.customSets[0].rules = {{kRecBefore, 0x20, 1, 1, '^'}, {kRecAfter, 0x41, 1, 2, 3, 1, '='}};
        // A match string already stored for track 3, with offset 0. The test shows it, leaves it
        // and expects it unchanged after OK.
        ctx.config.customSets[0].matchString[2] = {kRecMatchString, 0x60, 0, 1, '%'};
        CCustomCardFormulaDlg dlg(&ctx, 1);
        ASSERT_TRUE(dlg.CreateModeless(nullptr));
        HWND h = dlg.Handle();
        ASSERT_EQ(2, SendMessageW(dlg.Item(CCustomCardFormulaDlg::IDC_RULE_LIST), LB_GETCOUNT, 0, 0));
        EXPECT_EQ(L"(0a)A", apptest::ListLine(h, CCustomCardFormulaDlg::IDC_ADDED_LIST, 0));

        apptest::Select(h, CCustomCardFormulaDlg::IDC_LIMIT_TRACK, 1, CBN_SELCHANGE);  // track 2
        // Track 2 has no length limit yet, so choosing it leaves the edits empty and does not show
        // zeros.
        EXPECT_EQ(L"", apptest::Text(h, CCustomCardFormulaDlg::IDC_MIN));
        SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_MIN, L"5");
        SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_MAX, L"40");
        apptest::Select(h, CCustomCardFormulaDlg::IDC_MATCH_TRACK, 2, CBN_SELCHANGE);  // track 3 shows its string
        EXPECT_EQ(L"0", apptest::Text(h, CCustomCardFormulaDlg::IDC_OFFSET));
        EXPECT_EQ(L"%", apptest::Text(h, CCustomCardFormulaDlg::IDC_STRING));
        // Going back to track 1 must not carry over what track 3 showed; the new offset and string
        // belong to track 1 only.
        apptest::Select(h, CCustomCardFormulaDlg::IDC_MATCH_TRACK, 0, CBN_SELCHANGE);
        SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_OFFSET, L"2");
        SetDlgItemTextW(h, CCustomCardFormulaDlg::IDC_STRING, L"AB");

        apptest::Select(h, CCustomCardFormulaDlg::IDC_RULE_LIST, 1, LBN_DBLCLK);
        apptest::Select(h, CCustomCardFormulaDlg::IDC_ADDED_LIST, 0, LBN_DBLCLK);
        // The double click on row 1 appends that rule's own code, 0x41, so its track comes from
        // the rule and not from the row. The added field's code is 0x00, which is a valid code and
        // does not end the formula.
        EXPECT_EQ((Bytes{0x41, 0x00}), dlg.Copy());
        EXPECT_EQ(L"2b0a", apptest::Text(h, CCustomCardFormulaDlg::IDC_SEQUENCE));
        Click(h, ok ? IDOK : IDCANCEL);

        const CustomCardSet& set = ctx.config.customSets[0];
        if (ok) {
            // The formula of customized set 1 is stored at index 3, while index 1 belongs to the
            // second format.
            EXPECT_EQ((Bytes{0x41, 0x00}), ctx.config.formulas[3]);
            EXPECT_EQ((Bytes{kRecLengthLimit, 0x40, 5, 40}), set.lengthLimit[1]);
            EXPECT_EQ((Bytes{kRecMatchString, 0x20, 2, 2, 'A', 'B'}), set.matchString[0]);
            EXPECT_EQ((Bytes{kRecMatchString, 0x60, 0, 1, '%'}), set.matchString[2]);
        } else {
            // After Cancel neither the formula nor the edited tracks have a record, although the
            // dialog's copy had already changed.
            EXPECT_TRUE(ctx.config.formulas[3].empty());
            EXPECT_TRUE(set.lengthLimit[1].empty());
            EXPECT_TRUE(set.matchString[0].empty());
        }
        EXPECT_TRUE(ctx.config.formulas[1].empty()) << "the Custom2 formula is another one";
        dlg.Destroy();
    }
}
