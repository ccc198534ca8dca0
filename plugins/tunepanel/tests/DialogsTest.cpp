// The printable-area and MICR dialogs of the device-settings page, made modeless from this
// program's copy of the templates, with the shipped English texts.
#include "MICRSettingsDlg.h"
#include "PrintableAreaSettingsDlg.h"
#include "resource.h"
#include "testkit/Gui.h"
#include "testkit/RecordingMessageBox.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

using namespace tunepanel;

namespace {

// The folder is worked out from the test program's own path, so the tests find the language files
// whatever the current directory is. For C:\out\tests\t.exe the result is
// C:\out\tests\..\bin\LANG.
std::wstring LanguageFolder()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L"\\/"));
    return dir + L"\\..\\bin\\LANG";
}

// Sends what a control would send its parent, with the control's handle in lParam. SendMessageW
// returns after the dialog has handled it, so the tests can check the outcome on the next line.
void Notify(HWND dialog, int id, UINT code)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Looks an item up by its data, so the tests do not depend on the order of the list. The result is
// -1 when no item carries the value.
int ComboIndexOfData(HWND combo, LPARAM data)
{
    int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (SendMessageW(combo, CB_GETITEMDATA, i, 0) == data)
            return i;
    return -1;
}

// A drawing in a bitmap of its own, pixel by pixel.
class Picture {
public:
    // Runs draw over a white 32-bit bitmap and copies the pixels out, so the object holds no GDI
    // handles afterwards. At 32 bits a row needs no padding, so pixel (x, y) is at y * w + x.
    Picture(int width, int height, const std::function<void(HDC, const RECT&)>& draw) : w(width), h(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A positive height would store the bottom row first and turn every y in Ink upside down.
        info.bmiHeader.biHeight = -h;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        draw(dc, all);
        // GDI may batch drawing calls. Without the flush the bitmap's memory could be read before
        // the drawing has reached it.
        GdiFlush();
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        // The copy has to come before DeleteObject, which frees the memory that bits points to.
        px.assign(pixels, pixels + static_cast<size_t>(w) * h);
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    // Ink: a pixel darker than mid grey.
    bool Ink(int x, int y) const
    {
        // The three colour bytes are summed and the top byte is left out. Grey 128 gives 384 and
        // is not ink, grey 127 gives 381 and is, and white gives 765.
        const uint32_t p = px[static_cast<size_t>(y) * w + x];
        return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 384;
    }
    int w, h;
    std::vector<uint32_t> px;
};

// Checks that `text` appears in the picture as the previews draw texts, and that no other ink
// lies within `clearance` pixels of its letters' bounding box: no line runs through or touches
// it.
void ExpectTextStandsFree(const Picture& picture, const std::wstring& text, int clearance)
{
    // The reference drawing of the text. It must use the same font and background mode as the
    // previews, because the search below compares single pixels. Text starts at x = 10, so
    // anything wider than 190 pixels would be cut off and only its visible part searched for.
    const Picture alone(200, 40, [&](HDC dc, const RECT& all) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, 10, 10, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
        (void)all;
    });
    // The box starts inside out, so the first ink pixel sets all four sides. Right and bottom are
    // exclusive: ink in columns 12 to 80 gives left 12 and right 81.
    RECT box{alone.w, alone.h, 0, 0};
    std::vector<POINT> ink;
    for (int y = 0; y < alone.h; ++y)
        for (int x = 0; x < alone.w; ++x)
            if (alone.Ink(x, y)) {
                ink.push_back({x, y});
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
            }
    // With no ink, every position would count as a match and the check would mean nothing.
    ASSERT_FALSE(ink.empty());
    // The same pixels as a lookup table, so the clearance check can tell a letter's own ink from
    // foreign ink without searching the list.
    std::vector<bool> letter(static_cast<size_t>(alone.w) * alone.h, false);
    for (POINT p : ink)
        letter[static_cast<size_t>(p.y) * alone.w + p.x] = true;

    // dx and dy shift the reference onto the picture. They start at minus the box's corner, so the
    // box, not the whole 200 by 40 bitmap, moves over each place where it fits.
    for (int dy = -box.top; dy + box.bottom <= picture.h; ++dy) {
        for (int dx = -box.left; dx + box.right <= picture.w; ++dx) {
            bool match = true;
            // A match asks just that each letter pixel is inked, not that the gaps are white. Text
            // crossed by a line is therefore still found, and the clearance check then reports the
            // line.
            for (size_t i = 0; i < ink.size() && match; ++i)
                match = picture.Ink(ink[i].x + dx, ink[i].y + dy);
            if (!match)
                continue;
            for (int y = box.top - clearance; y < box.bottom + clearance; ++y)
                for (int x = box.left - clearance; x < box.right + clearance; ++x) {
                    const int px = x + dx, py = y + dy;
                    // Text near the edge has part of its clearance outside the picture, where
                    // there is nothing to check.
                    if (px < 0 || py < 0 || px >= picture.w || py >= picture.h)
                        continue;
                    // The clearance can reach beyond the reference bitmap too, so the coordinates
                    // are tested before the table is indexed.
                    const bool isLetter = x >= 0 && y >= 0 && x < alone.w && y < alone.h &&
                                          letter[static_cast<size_t>(y) * alone.w + x];
                    EXPECT_TRUE(isLetter || !picture.Ink(px, py))
                        << "ink at (" << px << ", " << py << ") next to \"" << std::string(text.begin(), text.end())
                        << "\"";
                }
            // The first match, from the top and then from the left, settles the result. Later
            // occurrences of the text are not examined.
            return;
        }
    }
    ADD_FAILURE() << "no \"" << std::string(text.begin(), text.end()) << "\" in the picture";
}

// The size of a control's client area.
SIZE ClientSize(HWND control)
{
    // The previews are drawn into a bitmap of this size, so they are laid out for the same space
    // as on the screen.
    RECT rc{};
    GetClientRect(control, &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// Each test calls Open first, then works on hwnd and reads the results from dialog. The fixed 360
// and 1523 come back through Third() and Fourth().
class PrintableAreaDialog : public ::testing::Test {
protected:
    void Open(int top, int left)
    {
        dialog.reset(new CPrintableAreaSettingsDlg(L"Printable area", L"Validation", top, left, 360, 1523, 9.0,
                                                   LanguageFolder(), 0x409));
        // A failed assertion leaves Open but not the test that called it, and hwnd then stays
        // null.
        ASSERT_TRUE(dialog->CreateModeless(nullptr));
        hwnd = dialog->Handle();
    }
    void TearDown() override
    {
        // This also runs after a failed test, possibly before Open made a dialog. The window is
        // destroyed while its object still exists.
        if (dialog)
            dialog->Destroy();
    }
    std::wstring Text(int id) { return testkit::ItemText(hwnd, id); }
    std::unique_ptr<CPrintableAreaSettingsDlg> dialog;
    HWND hwnd = nullptr;
};

// The dialog is given a pointer to messageBox. Members are destroyed in reverse order, so
// messageBox must stay declared before dialog to outlive it.
class MicrDialog : public ::testing::Test {
protected:
    void Open(int noMicr, int position)
    {
        dialog.reset(new CMICRSettingsDlg(L"MICR settings", &messageBox, noMicr, position, LanguageFolder(), 0x409));
        ASSERT_TRUE(dialog->CreateModeless(nullptr));
        hwnd = dialog->Handle();
    }
    void Choose(LPARAM data)
    {
        // The data values used by the tests are 0 for off and 1 for on, the same numbers NoMicr()
        // returns.
        HWND combo = GetDlgItem(hwnd, IDC_MICR_DLG_NO_MICR);
        testkit::SelectCombo(combo, ComboIndexOfData(combo, data));
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
    }
    std::wstring Text(int id) { return testkit::ItemText(hwnd, id); }
    testkit::RecordingMessageBox messageBox;
    std::unique_ptr<CMICRSettingsDlg> dialog;
    HWND hwnd = nullptr;
};

} // namespace

TEST_F(PrintableAreaDialog, ShowsTheAreaItsMarginsAndTheStartPosition)
{
    // The texts fix the scale at 180 dots to 25.4 mm: 90 dots give 90 * 25.4 / 180 = 12.70 mm.
    Open(90, 180);
    EXPECT_EQ(L"Printable area", testkit::Text(hwnd));
    EXPECT_EQ(L"Validation", Text(IDC_AREA_NAME));
    EXPECT_EQ(L"90", Text(IDC_AREA_TOP));
    EXPECT_EQ(L"180", Text(IDC_AREA_LEFT));
    EXPECT_EQ(L"12.70 mm", Text(IDC_AREA_TOP_MM));
    EXPECT_EQ(L"25.40 mm", Text(IDC_AREA_LEFT_MM));
    EXPECT_EQ(L"9.0 mm", Text(IDC_AREA_START_POSITION));
    EXPECT_EQ(L"Top margin", Text(IDC_AREA_TOP_LABEL));
    EXPECT_EQ(L"dot", Text(IDC_AREA_TOP_UNIT));
    int low = 0, high = 0;
    // The message writes both limits through the pointers passed in wParam and lParam.
    SendMessageW(GetDlgItem(hwnd, IDC_AREA_LEFT_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(0, low);
    // The largest left margin is 1331, which is 192 below the 1523 given to the constructor.
    EXPECT_EQ(1331, high);
    SendMessageW(GetDlgItem(hwnd, IDC_AREA_TOP_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    // The largest top margin is one below the 360 given to the constructor.
    EXPECT_EQ(359, high);
}

TEST_F(PrintableAreaDialog, EditsFollowTheUpDownAndOkTakesItsPositions)
{
    Open(0, 5);
    testkit::SetText(GetDlgItem(hwnd, IDC_AREA_TOP), L"200");
    // 200 * 25.4 / 180 = 28.222, shown with two decimals. The millimetres follow the typing
    // without waiting for the field to lose the focus.
    EXPECT_EQ(L"28.22 mm", Text(IDC_AREA_TOP_MM));
    testkit::SetText(GetDlgItem(hwnd, IDC_AREA_LEFT), L"abc");  // not the up-down's number: put back
    EXPECT_EQ(L"5", Text(IDC_AREA_LEFT));
    testkit::SetText(GetDlgItem(hwnd, IDC_AREA_LEFT), L"1000");
    Notify(hwnd, IDOK, BN_CLICKED);
    EXPECT_TRUE(dialog->IsEnded());
    EXPECT_EQ(IDOK, dialog->Result());
    EXPECT_EQ(200, dialog->Top());
    EXPECT_EQ(1000, dialog->Left());
    // The two values that have no edit field pass through the dialog unchanged.
    EXPECT_EQ(360, dialog->Third());
    EXPECT_EQ(1523, dialog->Fourth());
}

TEST_F(PrintableAreaDialog, FocusMarksTheMarginInThePreview)
{
    Open(90, 0);
    Notify(hwnd, IDC_AREA_TOP, EN_SETFOCUS);
    EXPECT_EQ(CStaticPrintableArea::HIGHLIGHT_TOP, dialog->Preview().GetHighlight());
    // No EN_KILLFOCUS for the top field comes first, so gaining the focus must by itself replace
    // the earlier mark.
    Notify(hwnd, IDC_AREA_LEFT, EN_SETFOCUS);
    EXPECT_EQ(CStaticPrintableArea::HIGHLIGHT_LEFT, dialog->Preview().GetHighlight());
    Notify(hwnd, IDC_AREA_LEFT, EN_KILLFOCUS);
    EXPECT_EQ(CStaticPrintableArea::HIGHLIGHT_NONE, dialog->Preview().GetHighlight());
}

TEST_F(PrintableAreaDialog, LeavingAnEmptiedEditWritesTheUpDownPositionBack)
{
    Open(0, 0);
    testkit::SetText(GetDlgItem(hwnd, IDC_AREA_TOP), L"");
    // The field may stay empty while the user is in it. Putting the number back at once would get
    // in the way of typing a new one.
    EXPECT_EQ(L"", Text(IDC_AREA_TOP));
    Notify(hwnd, IDC_AREA_TOP, EN_KILLFOCUS);
    EXPECT_EQ(L"0", Text(IDC_AREA_TOP));
}

// A margin the user empties keeps its number: the millimetres stay, leaving the field writes
// the number back, the up-down steps from it, and OK takes it.
TEST_F(PrintableAreaDialog, AnEmptiedMarginKeepsItsNumber)
{
    Open(90, 180);
    HWND top = GetDlgItem(hwnd, IDC_AREA_TOP);
    testkit::SetText(top, L"");
    EXPECT_EQ(L"", Text(IDC_AREA_TOP));
    EXPECT_EQ(L"12.70 mm", Text(IDC_AREA_TOP_MM));
    Notify(hwnd, IDC_AREA_TOP, EN_KILLFOCUS);
    EXPECT_EQ(L"90", Text(IDC_AREA_TOP));

    HWND left = GetDlgItem(hwnd, IDC_AREA_LEFT);
    testkit::SetText(left, L"");
    // The step starts from the kept 180, not from the empty text: 181 dots are 181 * 25.4 / 180 =
    // 25.54 mm.
    SendMessageW(left, WM_KEYDOWN, VK_UP, 0);  // the up-down's arrow key
    SendMessageW(left, WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(L"181", Text(IDC_AREA_LEFT));
    EXPECT_EQ(L"25.54 mm", Text(IDC_AREA_LEFT_MM));

    // The field is emptied again and OK follows without EN_KILLFOCUS, so OK cannot rely on the
    // number having been written back.
    testkit::SetText(top, L"");
    Notify(hwnd, IDOK, BN_CLICKED);
    EXPECT_EQ(IDOK, dialog->Result());
    EXPECT_EQ(90, dialog->Top());
    EXPECT_EQ(181, dialog->Left());
}

// The millimetres and the start position are painted on the dialog's own colour.
TEST_F(PrintableAreaDialog, ValuesSitOnTheDialogsColour)
{
    Open(90, 180);
    HDC dc = CreateCompatibleDC(nullptr);
    // Asks the dialog for the brush it would paint a control with and reads the brush's colour.
    // Colours are compared because two different brush handles can have the same colour.
    auto colour = [&](UINT msg, HWND control) {
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(hwnd, msg, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(control)));
        LOGBRUSH description{};
        EXPECT_TRUE(brush && GetObjectW(brush, sizeof description, &description));
        return description.lbColor;
    };
    // The expected colour is the dialog's own answer, so the test does not depend on the system's
    // colour scheme.
    const COLORREF face = colour(WM_CTLCOLORDLG, hwnd);
    for (int id : {IDC_AREA_TOP_MM, IDC_AREA_LEFT_MM, IDC_AREA_START_POSITION})
        EXPECT_EQ(face, colour(WM_CTLCOLORSTATIC, GetDlgItem(hwnd, id))) << id;
    DeleteDC(dc);
}

TEST_F(PrintableAreaDialog, CancelKeepsTheValues)
{
    Open(90, 12);
    testkit::SetText(GetDlgItem(hwnd, IDC_AREA_TOP), L"100");
    Notify(hwnd, IDCANCEL, BN_CLICKED);
    EXPECT_EQ(IDCANCEL, dialog->Result());
    // The typed 100 is dropped: after Cancel the getters give the values from the constructor.
    EXPECT_EQ(90, dialog->Top());
    EXPECT_EQ(12, dialog->Left());
}

TEST_F(MicrDialog, OffDisablesThePositionAndShowsItsValue)
{
    Open(0, 5);
    EXPECT_EQ(L"MICR settings", testkit::Text(hwnd));
    // Positions are held in tenths of a millimetre, so 5 is shown as 0.5.
    EXPECT_EQ(L"0.5", Text(IDC_MICR_DLG_POSITION));
    EXPECT_EQ((std::vector<std::wstring>{L"Disabled", L"Enabled"}),
              testkit::ComboItems(GetDlgItem(hwnd, IDC_MICR_DLG_NO_MICR)));
    EXPECT_EQ(0, testkit::ComboSelection(GetDlgItem(hwnd, IDC_MICR_DLG_NO_MICR)));
    for (int id : {IDC_MICR_DLG_POSITION_LABEL, IDC_MICR_DLG_POSITION, IDC_MICR_DLG_UNIT})
        EXPECT_FALSE(testkit::IsEnabled(GetDlgItem(hwnd, id))) << id;
    EXPECT_EQ(L"mm", Text(IDC_MICR_DLG_UNIT));
    Notify(hwnd, IDOK, BN_CLICKED);
    EXPECT_EQ(0, dialog->NoMicr());
    // With MICR off, OK returns position 0 and not the 5 the dialog was opened with.
    EXPECT_EQ(0, dialog->Position());
    EXPECT_TRUE(messageBox.calls.empty());
}

TEST_F(MicrDialog, SwitchingOnShowsTheNoticeOnlyOnce)
{
    Open(0, 120);
    Choose(1);
    for (int id : {IDC_MICR_DLG_POSITION_LABEL, IDC_MICR_DLG_POSITION, IDC_MICR_DLG_UNIT})
        EXPECT_TRUE(testkit::IsEnabled(GetDlgItem(hwnd, id))) << id;
    // The count must be certain before calls[0] is read, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(0x70000, messageBox.calls[0].type);
    EXPECT_EQ(L"Endorsement printing without MICR is enabled.\r\n"
              L"Set the MICR detection position to match the checks in use.\r\n",
              messageBox.calls[0].text);
    Choose(0);
    EXPECT_FALSE(testkit::IsEnabled(GetDlgItem(hwnd, IDC_MICR_DLG_POSITION)));
    // Switching on a second time adds no call: the notice is shown once in the dialog's life, not
    // once per change.
    Choose(1);
    EXPECT_EQ(1u, messageBox.calls.size());
    EXPECT_TRUE(dialog->WarningShown());
}

TEST_F(MicrDialog, AlreadyOnNeverShowsTheNotice)
{
    Open(1, 120);
    EXPECT_EQ(L"12.0", Text(IDC_MICR_DLG_POSITION));
    EXPECT_TRUE(testkit::IsEnabled(GetDlgItem(hwnd, IDC_MICR_DLG_POSITION)));
    // Going off and on again stays silent as well, so the state at opening decides and not just
    // the latest change.
    Choose(0);
    Choose(1);
    EXPECT_TRUE(messageBox.calls.empty());
}

TEST_F(MicrDialog, ThePositionMovesWithTheEditAndTheUpDown)
{
    Open(1, 25);
    HWND spin = GetDlgItem(hwnd, IDC_MICR_DLG_POSITION_SPIN);
    EXPECT_EQ(25, SendMessageW(spin, UDM_GETPOS32, 0, 0));
    testkit::SetText(GetDlgItem(hwnd, IDC_MICR_DLG_POSITION), L"12.5");
    EXPECT_EQ(125, SendMessageW(spin, UDM_GETPOS32, 0, 0));
    testkit::SetText(GetDlgItem(hwnd, IDC_MICR_DLG_POSITION), L"30");
    // A whole number counts as millimetres: "30" becomes 300 tenths, not 30.
    EXPECT_EQ(300, SendMessageW(spin, UDM_GETPOS32, 0, 0));

    // A hand-made notification of the kind an up-down sends before it moves, with the current
    // position and the proposed step. The handler may change the step.
    NMUPDOWN change{};
    change.hdr.hwndFrom = spin;
    change.hdr.idFrom = IDC_MICR_DLG_POSITION_SPIN;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = 300;
    change.iDelta = 1;
    SendMessageW(hwnd, WM_NOTIFY, IDC_MICR_DLG_POSITION_SPIN, reinterpret_cast<LPARAM>(&change));
    // The dialog makes the step itself and sets the delta to 0, so the control does not add its
    // own. A real click would otherwise move from 300 to 302.
    EXPECT_EQ(0, change.iDelta);
    EXPECT_EQ(L"30.1", Text(IDC_MICR_DLG_POSITION));
    EXPECT_EQ(301, SendMessageW(spin, UDM_GETPOS32, 0, 0));

    Notify(hwnd, IDC_MICR_DLG_POSITION, EN_SETFOCUS);
    EXPECT_TRUE(dialog->Preview().Highlighted());
    Notify(hwnd, IDC_MICR_DLG_POSITION, EN_KILLFOCUS);
    EXPECT_FALSE(dialog->Preview().Highlighted());

    Notify(hwnd, IDOK, BN_CLICKED);
    EXPECT_EQ(1, dialog->NoMicr());
    EXPECT_EQ(301, dialog->Position());
}

// A position the user empties keeps its number, as the margins do: leaving the field writes
// it back, the up-down steps from it, and OK takes it.
TEST_F(MicrDialog, AnEmptiedPositionKeepsItsNumber)
{
    Open(1, 125);
    HWND edit = GetDlgItem(hwnd, IDC_MICR_DLG_POSITION);
    HWND spin = GetDlgItem(hwnd, IDC_MICR_DLG_POSITION_SPIN);
    // This test moves the real focus, so the edit itself sends the focus notifications. The dialog
    // is shown before that.
    ShowWindow(hwnd, SW_SHOW);
    testkit::SetText(edit, L"");
    // Emptying the text leaves the up-down at 125, and the "12.5" written back below matches that
    // position.
    EXPECT_EQ(125, SendMessageW(spin, UDM_GETPOS32, 0, 0));
    SetFocus(edit);
    SetFocus(GetDlgItem(hwnd, IDC_MICR_DLG_NO_MICR));  // the user leaves the field
    EXPECT_EQ(L"12.5", Text(IDC_MICR_DLG_POSITION));

    testkit::SetText(edit, L"");
    Notify(hwnd, IDOK, BN_CLICKED);
    EXPECT_EQ(IDOK, dialog->Result());
    EXPECT_EQ(1, dialog->NoMicr());
    EXPECT_EQ(125, dialog->Position());
}

// The caption of the feed arrow sits inside the arrow: no line of the arrow or of the drawing
// runs through it or touches it, with either margin marked.
TEST_F(PrintableAreaDialog, TheFeedArrowLeavesItsCaptionFree)
{
    Open(90, 180);
    const SIZE size = ClientSize(GetDlgItem(hwnd, IDC_AREA_PREVIEW));
    for (int mark : {CStaticPrintableArea::HIGHLIGHT_NONE, CStaticPrintableArea::HIGHLIGHT_TOP}) {
        // The mark is set directly instead of through a focus change, so the drawing is the one
        // thing under test.
        dialog->Preview().SetHighlight(static_cast<CStaticPrintableArea::Highlight>(mark));
        // Draw paints straight into the bitmap, so windows lying over the dialog cannot disturb
        // the pixels.
        const Picture preview(size.cx, size.cy, [&](HDC dc, const RECT& all) { dialog->Preview().Draw(dc, all); });
        ExpectTextStandsFree(preview, L"Paper feed", 2);
    }
}

TEST_F(MicrDialog, TheFeedArrowLeavesItsCaptionFree)
{
    Open(1, 25);
    // The dialog opens with MICR on, and its preview is checked as it stands, with no field
    // focused.
    const SIZE size = ClientSize(GetDlgItem(hwnd, IDC_MICR_DLG_PREVIEW));
    const Picture preview(size.cx, size.cy, [&](HDC dc, const RECT& all) { dialog->Preview().Draw(dc, all); });
    ExpectTextStandsFree(preview, L"Paper feed", 2);
}
