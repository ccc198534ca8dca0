/*
 * Checks in-place cell editing, the lists of non-printable characters and the flat spin control by
 * sending them window messages. In the grid tests a typed text goes from the open editor into the
 * list and the page's configuration, and Send then writes it to a simulated reader. The spin and
 * drop-down tests build bare windows of their own and need neither dialog nor reader. Messages are
 * pumped after a key that ends an edit, before its outcome is checked.
 */
#include "AppTestKit.h"
#include "BasicSettingsDlg.h"
#include "EditListCtrl.h"
#include "FlatSpinCtrl.h"
#include "MainMenuDlg.h"
#include "PrePostamblePage.h"

using namespace stripetuner;
using apptest::Click;
using apptest::Record;

namespace {

// Opens the main dialog with the basic settings on tab 1, so a test starts with the sentinel grid
// visible and the reader's values loaded.
class SentinelGridTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The reader has to be there before the button is clicked: opening the basic settings
        // reads it, and with no reader found the context's basic dialog stays null.
        AddHidReader(reader, false);
        ASSERT_TRUE(main.CreateModeless(nullptr));
        main.Show();
        Click(main.Handle(), CMainMenuDlg::IDC_CHANGE_BASIC);
        ASSERT_NE(nullptr, main.Context().basic);
        // A tab control sends its parent no selection-change notification for TCM_SETCURSEL, so
        // the visibility check below also proves that the dialog follows this message.
        SendMessageW(main.Context().basic->Item(CBasicSettingsDlg::IDC_TAB), TCM_SETCURSEL, 1, 0);
        // The cast is unchecked and relies on page 1 being the preamble and postamble page; a
        // changed tab order has to be followed here.
        page = static_cast<CPrePostamblePage*>(main.Context().basic->Page(1));
        ASSERT_TRUE(page->IsVisible());
    }
    void TearDown() override {
        // SetUp may have stopped before the window existed, so only a live one is destroyed.
        if (main.IsWindow()) main.Destroy();
        AppTest::TearDown();
    }
    // Types a text into the open editor and ends the edit by a key.
    void EditTo(const wchar_t* text, WPARAM endKey) {
        HWND editor = page->Grid().OpenEditor();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(nullptr, editor);
        SetWindowTextW(editor, text);
        SendMessageW(editor, WM_KEYDOWN, endKey, 0);
        apptest::Pump();
    }
    CMainMenuDlg main;
    CPrePostamblePage* page = nullptr;
};

}  // namespace

TEST_F(SentinelGridTest, GridShowsTheSentinelsAndEditsThemInPlace) {
    CEditListCtrl& grid = page->Grid();
    // Rows are the sentinels and columns 1 to 3 the tracks, so cell (0, 2) is kT2Start7 and cell
    // (3, 1) is kT1End.
    ASSERT_EQ(4, grid.GetItemCount());
    EXPECT_EQ(L"Bits\\Track", grid.GetColumnText(0));
    EXPECT_EQ(L"6 Bits Start Sentinel", grid.GetItemText(1, 0));
    EXPECT_EQ(L"INVALID", grid.GetItemText(1, 2));
    EXPECT_EQ(L"%", grid.GetItemText(0, 1));
    EXPECT_EQ(L"?", grid.GetItemText(3, 3));

    EXPECT_FALSE(grid.EditCell(1, 2)) << "the INVALID cell is plain text";
    // Column 0 holds the row names and cannot be edited.
    EXPECT_FALSE(grid.EditCell(0, 0));
    ASSERT_TRUE(grid.EditCell(0, 2));
    EditTo(L"#", VK_ESCAPE);  // Escape ends the edit like Enter and keeps the text
    EXPECT_FALSE(grid.HasOpenEditor());
    EXPECT_EQ('#', main.Context().config.Get(kT2Start7));
    EXPECT_EQ(L"#", grid.GetItemText(0, 2));

    ASSERT_TRUE(grid.EditCell(3, 1));
    EditTo(L"", VK_RETURN);
    EXPECT_TRUE(grid.HasOpenEditor()) << "an empty cell cannot be left";
    // The refused empty text left the same editor open, so no new EditCell is needed. Two
    // characters, unlike none, do end the edit, but with the message and the old '?' kept.
    EditTo(L"ab", VK_RETURN);
    EXPECT_FALSE(grid.HasOpenEditor());
    EXPECT_EQ("You should input one valid character!", Record().timed.back());
    EXPECT_EQ('?', main.Context().config.Get(kT1End));
    EXPECT_EQ(L"?", grid.GetItemText(3, 1));
}

// A cell takes one character that is one byte, and shows it as it is sent: a character of a
// code above 0xFF (the euro sign, whose low byte is 0xAC) is refused with the message, the cell
// and the setting keep the old one, and Send to MSR writes that.
TEST_F(SentinelGridTest, ACellTakesOnlyACharacterOfOneByte) {
    CEditListCtrl& grid = page->Grid();
    ReaderConfig& c = main.Context().config;
    // The refused characters would turn into other bytes if they were cut to the low one: 0x0100
    // into 0x00 and 0x4E2D into 0x2D, a plausible '-'. 0x00FF is the highest code taken.
    const struct {
        const wchar_t* typed;
        bool taken;
    } cases[] = {{L"\x20AC", false}, {L"\x0100", false}, {L"\x4E2D", false}, {L"\x00E9", true}, {L"\x00FF", true},
                 {L"#", true}};
    for (const auto& k : cases) {
        // Read anew in each round, because an accepted character becomes the old value of the next
        // one.
        const uint8_t before = c.Get(kT1End);
        // Send at the end of a round reports its success in this list too; clearing it leaves just
        // the messages of the cell edit to count.
        Record().timed.clear();
        if (k.typed[0] == 0x20AC) Record().showNextTimed = L"stripetuner_sentinel_refused";  // for a person to look at
        ASSERT_TRUE(grid.EditCell(3, 1));
        EditTo(k.typed, VK_RETURN);
        ASSERT_FALSE(grid.HasOpenEditor());
        const uint8_t expected = k.taken ? static_cast<uint8_t>(k.typed[0]) : before;
        EXPECT_EQ(expected, c.Get(kT1End)) << std::hex << int(k.typed[0]);
        // The byte is widened as it is, without a code page: 0xE9 has to show as the character
        // 0x00E9.
        EXPECT_EQ(std::wstring(1, wchar_t(expected)), grid.GetItemText(3, 1)) << std::hex << int(k.typed[0]);
        if (k.taken) {
            EXPECT_TRUE(Record().timed.empty()) << std::hex << int(k.typed[0]);
        } else {
            ASSERT_EQ(1u, Record().timed.size()) << std::hex << int(k.typed[0]);
            EXPECT_EQ("You should input one valid character!", Record().timed[0]);
        }
        // Sent after a refusal as well, to show that the reader then gets the old byte.
        Click(main.Context().basic->Handle(), CSettingsContainer::IDC_SEND);
        EXPECT_EQ(expected, reader.Setting(kT1End)) << std::hex << int(k.typed[0]) << ": the cell's byte is sent";
    }
}

TEST_F(SentinelGridTest, HeaderClicksAreIgnored) {
    HWND header = reinterpret_cast<HWND>(page->Grid().Send(LVM_GETHEADER));
    ASSERT_NE(nullptr, header);
    int width = page->Grid().GetColumnWidth(1);
    RECT item;
    SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    // Presses on the divider at the right edge of column 1 and drags it 30 pixels, which would
    // widen the column in an ordinary header.
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.right - 1, 5));
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.right + 30, 5));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(item.right + 30, 5));
    EXPECT_EQ(width, page->Grid().GetColumnWidth(1));
}

TEST_F(SentinelGridTest, StringEditsStoreTheirBytes) {
    HWND edit = page->Item(1041);  // preamble
    SendMessageW(edit, WM_CHAR, 'P', 0);
    // A carriage return is stored as a byte of the string and shown by its name, not taken as a
    // key that ends the input.
    SendMessageW(edit, WM_CHAR, 0x0D, 0);
    EXPECT_EQ((Bytes{'P', 0x0D}), main.Context().config.GetString(kPreamble));
    EXPECT_EQ(L"P\\cr", apptest::Text(page->Handle(), 1041));
    HWND combo = page->Item(1043);
    SetFocus(combo);
    SendMessageW(combo, WM_KEYDOWN, VK_F4, 0);  // open the list
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    // CB_SETCURSEL notifies nobody, so it only sets the starting point: from index 1 the Down key
    // moves to index 2.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);  // walked to "\stx": nothing is inserted yet
    EXPECT_EQ((Bytes{'P', 0x0D}), main.Context().config.GetString(kPreamble));
    EXPECT_EQ(2, SendMessageW(combo, CB_GETCURSEL, 0, 0));
    SendMessageW(combo, WM_KEYDOWN, VK_RETURN, 0);  // chosen
    apptest::Pump();
    EXPECT_EQ((Bytes{'P', 0x0D, 0x02}), main.Context().config.GetString(kPreamble));
    SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);  // the closed list walks too, choosing nothing
    apptest::Pump();
    EXPECT_NE(CB_ERR, SendMessageW(combo, CB_GETCURSEL, 0, 0)) << "the walk shows a name";
    EXPECT_EQ((Bytes{'P', 0x0D, 0x02}), main.Context().config.GetString(kPreamble));
    Click(page->Handle(), CSettingsPage::IDC_DEFAULT_PAGE);
    EXPECT_TRUE(main.Context().config.GetString(kPreamble).empty());
    EXPECT_EQ(L"", apptest::Text(page->Handle(), 1041));
}

// A list of non-printable characters is no value of its own: once a character is inserted it
// shows no name, and Default All, which empties the edits, leaves it showing none either.
TEST_F(SentinelGridTest, CharacterListsShowNoNameAfterAChoiceOrDefaultAll) {
    CBasicSettingsDlg* basic = main.Context().basic;
    const struct {
        int tab;
        int combo;
    } lists[] = {{1, 1043}, {1, 1064}, {3, 1083}};
    // The lists fill the preamble, the Track 1 prefix and the track separator. The separator is a
    // single byte, which is why it is checked with Get and not GetString.
    for (const auto& l : lists) {
        SendMessageW(basic->Item(CBasicSettingsDlg::IDC_TAB), TCM_SETCURSEL, l.tab, 0);
        HWND combo = basic->Page(l.tab)->Item(l.combo);
        SetFocus(combo);
        SendMessageW(combo, WM_KEYDOWN, VK_F4, 0);
        ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << l.combo;
        SendMessageW(combo, CB_SETCURSEL, 2, 0);  // "\stx"
        SendMessageW(combo, WM_KEYDOWN, VK_RETURN, 0);
        apptest::Pump();
        EXPECT_EQ(CB_ERR, SendMessageW(combo, CB_GETCURSEL, 0, 0)) << l.combo << ": after the insert";
        EXPECT_EQ(0, GetWindowTextLengthW(combo)) << l.combo;
        // Leaves a name showing in each list. Without this step the lists would already be blank
        // and the check after Default All would prove nothing.
        SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);  // walked, closed: a name shows, nothing chosen
        apptest::Pump();
        EXPECT_NE(CB_ERR, SendMessageW(combo, CB_GETCURSEL, 0, 0)) << l.combo;
    }
    EXPECT_EQ((Bytes{0x02}), main.Context().config.GetString(kPreamble));
    EXPECT_EQ((Bytes{0x02}), main.Context().config.GetString(kTrack1Prefix));
    EXPECT_EQ(0x02, main.Context().config.Get(kTrackSeparator));

    Click(basic->Handle(), CBasicSettingsDlg::IDC_DEFAULT_ALL);
    EXPECT_EQ("Set default settings to Cardglyd device successfully!", Record().timed.back());
    for (const auto& l : lists)
        EXPECT_EQ(CB_ERR, SendMessageW(basic->Page(l.tab)->Item(l.combo), CB_GETCURSEL, 0, 0))
            << l.combo << ": after Default All";
}

TEST(FlatSpinTest, PositionStaysInTheRangeAndTypingInTheBuddyMovesIt) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, parent,
                                reinterpret_cast<HMENU>(10), nullptr, nullptr);
    HWND spin = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, 0, 0, 16, 20, parent,
                                reinterpret_cast<HMENU>(11), nullptr, nullptr);
    CFlatSpinCtrl flat;
    ASSERT_TRUE(flat.Subclass(spin));
    // The limits go by number and not by argument: 0 counts as the lower one although it is passed
    // as the high end, and 10 as the upper one.
    flat.Send(UDM_SETRANGE32, 10, 0);  // reversed
    EXPECT_EQ(CFlatSpinCtrl::kLimitLower, flat.LimitState());
    flat.Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit));
    EXPECT_EQ(&flat, CFlatSpinCtrl::ForBuddy(edit));

    // The parent passes the up-down notification to the control first.
    struct Parent : winkit::Window {
    } hook;
    // A bare STATIC parent would do nothing with the notifications of its children; the subclassed
    // one hands them on to the spin control.
    hook.Subclass(parent);
    NMUPDOWN n = {};
    n.hdr.hwndFrom = spin;
    n.hdr.idFrom = 11;
    n.hdr.code = UDN_DELTAPOS;
    n.iPos = 0;
    // With the reversed range the delta is subtracted: 0 - (-1) = 1.
    n.iDelta = -1;  // reversed: moves up
    SendMessageW(parent, WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(1, flat.Position());
    EXPECT_EQ(CFlatSpinCtrl::kLimitNone, flat.LimitState());
    n.iPos = 10;
    // 10 - (-5) = 15 lies past the range and is held at 10. The sum starts from iPos, since the
    // stored position 1 would give 6.
    n.iDelta = -5;
    SendMessageW(parent, WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(10, flat.Position());
    EXPECT_EQ(CFlatSpinCtrl::kLimitUpper, flat.LimitState());

    SetWindowTextW(edit, L"3");  // the edit's update notification goes through the hook
    EXPECT_EQ(3, flat.Position());
    DestroyWindow(spin);
    // The edit still exists here, so the lookup has to drop its entry when the spin window goes,
    // or it would return a control without a window.
    EXPECT_EQ(nullptr, CFlatSpinCtrl::ForBuddy(edit));
    DestroyWindow(parent);
}

namespace {

// A parent window that records the list's end-edit notifications.
class RecordingParent : public winkit::Window {
public:
    int ends = 0;
    bool lastHadText = false;
    std::wstring lastText;
    // Index of the chosen item, taken from lParam; -1 until a notification arrives.
    LPARAM lastChosen = -1;

protected:
    bool OnNotify(NMHDR* header, LRESULT* result) override {
        if (header->code != LVN_ENDLABELEDITW) return false;
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        ++ends;
        // A null text marks a cancelled edit, so it must be tested before the string is built from
        // it.
        lastHadText = info->item.pszText != nullptr;
        lastText = lastHadText ? info->item.pszText : L"";
        lastChosen = info->item.lParam;
        *result = 0;
        // Handled with a result of 0, which does not make this list reject the edit: the test
        // below still finds the new text in the cell.
        return true;
    }
};

}  // namespace

TEST(EditListChoiceTest, DropDownCellStoresTheChosenItem) {
    RecordingParent parent;
    ASSERT_TRUE(parent.Create(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 400, 200}, nullptr));
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 380, 180,
                                parent.Handle(), reinterpret_cast<HMENU>(1125), nullptr, nullptr);
    CEditListCtrl list;
    ASSERT_TRUE(list.Subclass(hwnd));
    list.InsertColumn(0, L"Name", 100);
    list.InsertColumn(1, L"Value", 150);
    std::vector<CellDesc> cells(2);
    cells[0].text = L"Parity";
    cells[1].kind = kCellChoice;
    cells[1].items = {L"None", L"Even", L"Odd"};
    cells[1].chosen = 7;  // out of range: the first item
    ASSERT_EQ(0, list.InsertRow(0, cells));
    EXPECT_EQ(L"None", list.GetItemText(0, 1));

    ASSERT_TRUE(list.EditCell(0, 1));
    HWND combo = list.OpenEditor();
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(kInPlaceId, GetDlgCtrlID(combo));
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    // Enter takes the selection as it stands, so index 2 arrives as the text "Odd" together with
    // its index.
    SendMessageW(combo, WM_KEYDOWN, VK_RETURN, 0);
    apptest::Pump();
    EXPECT_FALSE(list.HasOpenEditor());
    EXPECT_EQ(1, parent.ends);
    EXPECT_TRUE(parent.lastHadText);
    EXPECT_EQ(L"Odd", parent.lastText);
    EXPECT_EQ(2, parent.lastChosen);
    EXPECT_EQ(2, list.GetCell(0, 1)->chosen);
    EXPECT_EQ(L"Odd", list.GetItemText(0, 1));

    ASSERT_TRUE(list.EditCell(0, 1));
    combo = list.OpenEditor();
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // Escape drops the choice here, whereas in the sentinel grid's text cells it keeps what was
    // typed. The parent is still notified, so the count rises to 2 while the cell stays "Odd".
    SendMessageW(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    apptest::Pump();
    EXPECT_EQ(2, parent.ends);
    EXPECT_FALSE(parent.lastHadText) << "a cancelled choice comes without a text";
    EXPECT_EQ(L"Odd", list.GetItemText(0, 1));
    EXPECT_FALSE(list.EditCell(0, 0)) << "plain cells open nothing";
    list.Destroy();
    parent.Destroy();
}
