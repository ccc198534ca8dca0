// The page's edit controls on real edit windows: the time edit with its up-down button, the
// filtered edit with its range, and the decimal edit.
#include "ExEdit.h"
#include "ExEditDecimals.h"
#include "TimeEdit.h"
#include "testkit/Gui.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace tunepanel;

namespace {

// A top-level window that holds the edits (a winkit window, so notifications reach them).
class Host : public winkit::Window {
public:
    Host()
    {
        RegisterClass(L"TunepanelEditHost");
        RECT r{50, 50, 450, 250};
        Create(L"TunepanelEditHost", L"Edits", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, r, nullptr);
    }
    // Destroying the window here, while the Host part still exists, also destroys the edits, which
    // are its children.
    ~Host() override { Destroy(); }
    // Makes a plain system edit, which each test then hands to Subclass of the control it
    // examines. Without ES_AUTOHSCROLL the edit would refuse text wider than its 100 pixels.
    HWND NewEdit(int id, int y)
    {
        return ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, y, 100, 20,
                                 Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
};

// Bit 30 of lParam says the key was already down, which marks a held key's repeats. The low word
// is the repeat count, 1 in both cases.
void Char(HWND edit, wchar_t ch, bool repeat = false)
{
    ::SendMessageW(edit, WM_CHAR, ch, repeat ? (1 << 30) | 1 : 1);
}

// Sent directly, the key press is not translated, so no WM_CHAR follows. Tests that need a
// character use Char.
void Key(HWND edit, UINT vk)
{
    ::SendMessageW(edit, WM_KEYDOWN, vk, 1);
}

// Replaces whatever the clipboard held. The clipboard is shared by the whole desktop session, so
// another program using it at the same time can make these tests fail.
void PutClipboardText(HWND owner, const char* text)
{
    // A failure leaves this helper but not the calling test, which then pastes the old content.
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    // CF_TEXT data ends at a null character, so the terminator is copied too.
    size_t n = strlen(text) + 1;
    // The clipboard requires movable memory. Once SetClipboardData succeeds the system owns the
    // block, so it is not freed here.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(::GlobalLock(mem), text, n);
    ::GlobalUnlock(mem);
    ::SetClipboardData(CF_TEXT, mem);
    ::CloseClipboard();
}

// host must stay declared before edit: its window has to exist before SetUp subclasses a child of
// it, and edit is then destroyed first.
class TimeEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(edit.Subclass(host.NewEdit(5002, 10)));
        edit.SetTime(0, 0);
    }
    std::wstring Shown() const { return testkit::Text(edit.Handle()); }
    // Reads the time the control holds rather than its text, so a test can tell a wrong value from
    // a wrong display.
    int Hour() const
    {
        int h = 0, m = 0;
        edit.GetTime(&h, &m);
        return h;
    }
    int Minute() const
    {
        int h = 0, m = 0;
        edit.GetTime(&h, &m);
        return m;
    }
    Host host;
    CTimeEdit edit;
};

} // namespace

TEST_F(TimeEditTest, ShowsTheTimeAndMakesItsButtonBesideIt)
{
    edit.SetTime(7, 5);
    EXPECT_EQ(L"07:05", Shown());
    HWND spin = edit.Spin().Handle();
    ASSERT_NE(nullptr, spin);
    // The button takes the edit's id plus one, 5002 + 1, so that id must be free in the parent
    // window.
    EXPECT_EQ(5003, ::GetDlgCtrlID(spin));
    EXPECT_EQ(host.Handle(), ::GetParent(spin));
    EXPECT_EQ(edit.Handle(), edit.Spin().EditWindow());
    // Five characters are exactly the length of "07:05".
    EXPECT_EQ(5, ::SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0));
}

TEST_F(TimeEditTest, DigitsGoToTheFieldBeingEdited)
{
    // No field chosen: digits go to the minutes.
    Char(edit.Handle(), '3');
    EXPECT_EQ(L"00:03", Shown());
    // A digit is appended while the result can be valid: 3 * 10 + 7 = 37.
    Char(edit.Handle(), '7');
    EXPECT_EQ(L"00:37", Shown());
    Char(edit.Handle(), '8');  // 37 is above 5: a new first digit
    EXPECT_EQ(L"00:08", Shown());

    Key(edit.Handle(), VK_LEFT);
    EXPECT_EQ(CTimeEdit::FIELD_HOURS, edit.CurrentField());
    Char(edit.Handle(), '2');
    EXPECT_EQ(2, Hour());
    Char(edit.Handle(), '5');  // 25 exceeds 23
    EXPECT_EQ(5, Hour());
    // 5 * 10 + 1 = 51 is also above 23, so 1 starts the hours again, and the 9 after it makes 19.
    Char(edit.Handle(), '1');
    EXPECT_EQ(1, Hour());
    Char(edit.Handle(), '9');
    EXPECT_EQ(19, Hour());
    EXPECT_EQ(L"19:08", Shown());

    // Non-digits, and a held key's repeats, change nothing.
    Char(edit.Handle(), 'a');
    Char(edit.Handle(), '.');
    Char(edit.Handle(), 8);
    Key(edit.Handle(), VK_RIGHT);
    // Were the repeat accepted, the minutes would become 04, since 8 is above 5 and a new first
    // digit would start. The unchanged 08 shows that it was ignored.
    Char(edit.Handle(), '4', true);
    EXPECT_EQ(L"19:08", Shown());
}

TEST_F(TimeEditTest, StepsWrapAroundTheDay)
{
    // Chooses the minutes. One wheel notch down from 00:00 then borrows from the hours and wraps
    // to the day before.
    Key(edit.Handle(), VK_RIGHT);
    ::SendMessageW(edit.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(L"23:59", Shown());
    Key(edit.Handle(), VK_UP);
    EXPECT_EQ(L"00:00", Shown());
    Key(edit.Handle(), VK_LEFT);
    // A step in the hours wraps from 0 to 23 and leaves the minutes alone.
    Key(edit.Handle(), VK_DOWN);
    EXPECT_EQ(L"23:00", Shown());
    ::SendMessageW(edit.Handle(), WM_TIMEEDIT_STEP, 1, 0);
    EXPECT_EQ(L"00:00", Shown());
    // The hours field is selected after a step.
    DWORD start = 0, end = 0;
    ::SendMessageW(edit.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The selection's end is exclusive, so 0 to 2 covers the two hour digits without the colon.
    EXPECT_EQ(0u, start);
    EXPECT_EQ(2u, end);
}

TEST_F(TimeEditTest, ItsButtonStepsDownOnItsLowerHalfAndUpOnItsUpperHalf)
{
    // No field is chosen, so the steps go to the minutes. The client area's bottom is exclusive,
    // which makes bottom - 1 the last row of the lower half.
    edit.SetTime(10, 30);
    HWND spin = edit.Spin().Handle();
    RECT r;
    ::GetClientRect(spin, &r);
    ::SendMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(1, r.bottom - 1));
    EXPECT_EQ(L"10:29", Shown());
    ::SendMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(1, 0));
    ::SendMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(1, 0));
    EXPECT_EQ(L"10:31", Shown());
}

TEST(ExEdit, FilterFlags)
{
    Host host;
    CExEdit edit;
    ASSERT_TRUE(edit.Subclass(host.NewEdit(100, 10)));
    // Combined flags add up: a character passes if one of them admits it. Digits-only still lets
    // the control characters 8 (backspace) and 17 through, while printable refuses 7.
    const struct { uint32_t flags; wchar_t ch; bool rejected; } cases[] = {
        {EXEDIT_ALL, L'x', false}, {EXEDIT_ALL, 0x100, true},
        {EXEDIT_DIGITS_ONLY, L'5', false}, {EXEDIT_DIGITS_ONLY, L'a', true}, {EXEDIT_DIGITS_ONLY, 8, false},
        {EXEDIT_DIGITS_ONLY, 17, false}, {EXEDIT_DIGITS_ONLY, 0x263A, true},
        {EXEDIT_PRINTABLE, L'a', false}, {EXEDIT_PRINTABLE, 7, true},
        {EXEDIT_UPPER | EXEDIT_LOWER, L'A', false}, {EXEDIT_UPPER | EXEDIT_LOWER, L'z', false},
        {EXEDIT_UPPER | EXEDIT_LOWER, L'1', true}, {EXEDIT_UPPER, L'a', true},
        {EXEDIT_DIGITS | EXEDIT_MINUS, L'-', false}, {EXEDIT_DIGITS, L'-', true},
    };
    for (const auto& c : cases) {
        // The same edit serves every row, so setting flags must replace the earlier ones and not
        // add to them.
        edit.SetFilterFlags(c.flags);
        EXPECT_EQ(c.rejected, edit.RejectChar(c.ch)) << std::hex << c.flags << " " << int(c.ch);
    }
    // "-" only at the first position of a text without one.
    edit.SetFilterFlags(EXEDIT_DIGITS | EXEDIT_MINUS);
    edit.SetText(L"-1");
    // The caret is at the start, but the text already has a minus.
    edit.SetSel(0, 0);
    EXPECT_TRUE(edit.RejectChar(L'-'));
    edit.SetText(L"12");
    // The text has no minus, but the caret is behind the first digit.
    edit.SetSel(1, 1);
    EXPECT_TRUE(edit.RejectChar(L'-'));
    edit.SetSel(0, 0);
    EXPECT_FALSE(edit.RejectChar(L'-'));
    // A rejected character never reaches the text.
    edit.SetFilterFlags(EXEDIT_DIGITS);
    edit.SetText(L"");
    Char(edit.Handle(), 'q');
    Char(edit.Handle(), '4');
    EXPECT_EQ(L"4", testkit::Text(edit.Handle()));
}

TEST(ExEdit, PasteMustPassTheFilterAsAWhole)
{
    Host host;
    CExEdit edit;
    ASSERT_TRUE(edit.Subclass(host.NewEdit(100, 10)));
    edit.SetFilterFlags(EXEDIT_DIGITS | EXEDIT_PASTE);
    // One bad character refuses the whole paste. The field stays empty and does not keep the "12".
    PutClipboardText(host.Handle(), "12a");
    ::SendMessageW(edit.Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(L"", testkit::Text(edit.Handle()));
    PutClipboardText(host.Handle(), "123");
    ::SendMessageW(edit.Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(L"123", testkit::Text(edit.Handle()));
    EXPECT_TRUE(edit.AcceptText("0987"));
    EXPECT_FALSE(edit.AcceptText("09 87"));
}

TEST(ExEdit, RangeLimitsTheTextWhenTheFocusLeaves)
{
    Host host;
    CExEdit edit;
    ASSERT_TRUE(edit.Subclass(host.NewEdit(100, 10)));
    edit.SetNumericRange(1, 60);
    // The length limit follows from the upper bound: 60 has two digits.
    EXPECT_EQ(2, ::SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0));
    // Values outside the range move to the nearer bound, and an empty text becomes the lower one.
    const struct { const wchar_t* typed; const wchar_t* after; } cases[] = {
        {L"75", L"60"}, {L"0", L"1"}, {L"", L"1"}, {L"42", L"42"}};
    for (const auto& c : cases) {
        edit.SetText(c.typed);
        ::SendMessageW(edit.Handle(), WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(c.after, testkit::Text(edit.Handle())) << c.typed;
    }
    edit.SetNumericRange(0, 0x1FFFFFFFFLL);
    // The upper bound is held to 32 bits. 0xFFFFFFFF is 4294967295, hence the limit of ten
    // characters below.
    EXPECT_EQ(0xFFFFFFFFLL, edit.RangeMax());
    EXPECT_EQ(10, ::SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0));
}

TEST(ExEdit, LengthLimits)
{
    Host host;
    CExEdit edit;
    ASSERT_TRUE(edit.Subclass(host.NewEdit(100, 10)));
    edit.SetLengthLimits(2, 4);
    EXPECT_EQ(4, ::SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0));
    const struct { const wchar_t* text; bool valid; } cases[] = {{L"", false}, {L"1", false}, {L"12", true}, {L"1234", true}};
    for (const auto& c : cases) {
        edit.SetText(c.text);
        EXPECT_EQ(c.valid, edit.IsLengthValid()) << c.text;
    }
    // With a minimum of 0, the empty text that failed above is valid.
    edit.SetLengthLimits(0, -1);
    edit.SetText(L"");
    EXPECT_TRUE(edit.IsLengthValid());
}

TEST(ExEditDecimals, CompletesAndLimitsTheTextWhenTheFocusLeaves)
{
    Host host;
    CExEditDecimals edit;
    ASSERT_TRUE(edit.Subclass(host.NewEdit(100, 10)));
    edit.SetDecimals(1);
    edit.SetRange(0.1, 2184.4);
    // "2184.4", the longest text in the range, has six characters with its point.
    EXPECT_EQ(6, ::SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0));
    // An unfinished number is completed to one decimal and then held to the range: "12." gains a
    // 0, ".5" a leading 0, and an empty text becomes the minimum 0.1.
    const struct { const wchar_t* typed; const wchar_t* after; } cases[] = {
        {L"3000", L"2184.4"}, {L"12.", L"12.0"}, {L"", L"0.1"}, {L".5", L"0.5"}, {L"7", L"7.0"}, {L"12.3", L"12.3"}};
    for (const auto& c : cases) {
        edit.SetText(c.typed);
        ::SendMessageW(edit.Handle(), WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(c.after, testkit::Text(edit.Handle())) << c.typed;
    }
    // Text set through this method is limited at once, without waiting for the focus to leave.
    edit.SetDecimalText(L"9999");
    EXPECT_EQ(L"2184.4", testkit::Text(edit.Handle()));
}

TEST(ExEditDecimals, ThePointAndTheDecimalsAreFiltered)
{
    Host host;
    CExEditDecimals edit;
    ASSERT_TRUE(edit.Subclass(host.NewEdit(100, 10)));
    edit.SetText(L"12.5");
    edit.SetSel(4, 4);
    EXPECT_TRUE(edit.RejectChar(L'.'));
    EXPECT_TRUE(edit.RejectChar(L'3'));   // the one decimal is there
    // The caret is now among the whole digits, where another digit does not add a decimal.
    edit.SetSel(1, 1);
    EXPECT_FALSE(edit.RejectChar(L'3'));  // before the point
    EXPECT_TRUE(edit.RejectChar(L'x'));
    // A point at caret 2 would make "12.5" with one decimal, while at caret 1 it would make "1.25"
    // with two.
    edit.SetText(L"125");
    edit.SetSel(2, 2);
    EXPECT_FALSE(edit.RejectChar(L'.'));  // one character after the caret
    edit.SetSel(1, 1);
    EXPECT_TRUE(edit.RejectChar(L'.'));   // two would follow the point
}

TEST(ExEditDecimals, EveryChangeReachesTheCallback)
{
    Host host;
    CExEditDecimals edit;
    ASSERT_TRUE(edit.Subclass(host.NewEdit(100, 10)));
    std::vector<std::wstring> seen;
    // The lambda captures nothing and gets the vector through the context pointer, which is handed
    // back with each call.
    edit.SetChangeCallback([](const std::wstring& text, void* context) {
        static_cast<std::vector<std::wstring>*>(context)->push_back(text);
    }, &seen);
    edit.SetText(L"1.5");
    edit.SetText(L"2.0");
    // Text set by the program is reported as well, with one call for each change and in order.
    EXPECT_EQ((std::vector<std::wstring>{L"1.5", L"2.0"}), seen);
}
