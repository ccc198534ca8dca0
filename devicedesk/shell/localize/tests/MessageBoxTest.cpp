/*
 * Tests CMessageBox in two ways. A subclass overrides ShowBox to record the arguments that Show
 * works out, so the styles and captions are checked without a window. The other tests open real
 * boxes: the call blocks until the box is answered, so a second thread finds the window by its
 * caption, reads or measures it and clicks a button. Results are compared after that thread has
 * been joined.
 */
#include "localize/CMessageBox.h"
#include "testkit/Gui.h"
#include "testkit/OtherWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Copies the texts, since the pointers need not stay valid after ShowBox returns, and answers
// IDYES so that a test can see Show pass the result on.
class CapturingMessageBox : public CMessageBox {
public:
    HWND owner = nullptr;
    std::wstring text, caption;
    UINT style = 0;

protected:
    int ShowBox(HWND o, const wchar_t* t, const wchar_t* c, UINT s, const std::vector<std::wstring>&) override
    {
        owner = o;
        text = t;
        caption = c;
        style = s;
        return IDYES;
    }
};

TEST(MessageBoxTest, TypesMapToStyles)
{
    // The last three types have no mapping of their own: 0x50000, 0 and 0x24 reach the box
    // unchanged as its style, while 0x40000 becomes 0x24 (MB_YESNO with MB_ICONQUESTION).
    const struct {
        int type;
        UINT style;
    } cases[] = {
        {0x10000, 0x40}, {0x20000, 0x30}, {0x30000, 0x23}, {0x40000, 0x24},
        {0x60000, 0x41}, {0x70000, 0x40}, {0x80000, 0x30}, {0x50000, 0x50000},
        {0, 0},          {0x24, 0x24},
    };
    for (const auto& c : cases) {
        CapturingMessageBox box;
        EXPECT_EQ(IDYES, box.Show(nullptr, c.type, L"t", nullptr));
        EXPECT_EQ(c.style, box.style) << std::hex << c.type;
    }
}

TEST(MessageBoxTest, CaptionIsTheUtilityNameUnlessGiven)
{
    CapturingMessageBox box;
    box.SetDefaultCaption(L"Devicedesk");
    box.Show(nullptr, 0x10000, L"hello", nullptr);
    EXPECT_EQ(L"Devicedesk", box.caption);
    EXPECT_EQ(L"hello", box.text);
    // c_str() of an empty string is not null, so this asks for an empty caption; only null takes
    // the default.
    std::wstring empty;
    box.Show(nullptr, 0x10000, L"hello", empty.c_str());
    EXPECT_EQ(L"", box.caption);
    box.Show(nullptr, 0x10000, L"hello", L"Own");
    EXPECT_EQ(L"Own", box.caption);
}

// The real box: answered by clicking its No button, as a user would.
TEST(MessageBoxTest, ShowsARealBoxAndReturnsTheAnswer)
{
    CMessageBox box;
    box.SetDefaultCaption(L"Localize test box");
    HWND found = nullptr;
    std::wstring staticText;
    std::thread answer([&] {
        // "#32770" is the window class of the system's dialogs, which message boxes use.
        found = testkit::WaitForWindow(L"#32770", L"Localize test box", ::GetCurrentProcessId(), 20000);
        if (found) {
            staticText = testkit::Text(testkit::FindChildWithText(found, L"Save the changes?"));
            testkit::ClickChildButton(found, IDNO);
        }
    });
    int result = box.Show(nullptr, 0x40000, L"Save the changes?", nullptr);
    answer.join();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(L"Save the changes?", staticText);
    EXPECT_EQ(IDNO, result);
}

// The width of `line` in the font of a control of this program.
int WidthInFontOf(HWND control, const std::wstring& line)
{
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    // DT_CALCRECT measures without drawing; the left edge stays 0, so the right edge is the width.
    RECT rect = {};
    ::DrawTextW(dc, line.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return rect.right;
}

// A path that the box would break at a "\", a "-", a ":" or a space shows on one line: the box
// is as wide as the line up to the end of the path needs.
TEST(MessageBoxTest, APathToKeepWholeShowsOnOneLine)
{
    const std::wstring path = L"C:\\ProgramData\\KORVA\\VQUTL_4711_1\\PORT_0\\VQ-K710-HX_Setting.DAT";
    const std::wstring spaced = L"C:\\Users\\Kasse Eins\\Documents\\Settings of the shop\\my file.DAT";
    const struct {
        const char* what;
        std::wstring text;
        std::wstring path;
        std::wstring line;  // from the start of its line through the end of the path's word
    } cases[] = {
        {"in a sentence", L"The settings could not be written to the file " + path + L".\nThe file is read-only.", path,
         L"The settings could not be written to the file " + path + L"."},
        {"on a line of its own", L"The settings are kept in\n" + path + L"\nand nowhere else.", path, path},
        {"with spaces, twice", L"First " + spaced + L" then " + spaced + L" again", spaced,
         L"First " + spaced + L" then " + spaced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMessageBox box;
        box.SetDefaultCaption(L"Localize test box");
        int needed = 0, shown = 0;
        std::thread answer([&] {
            HWND found = testkit::WaitForWindow(L"#32770", L"Localize test box", ::GetCurrentProcessId(), 20000);
            if (!found)
                return;
            // 0xFFFF is the id of the text control in a system message box. It is measured before
            // the click, which closes the box.
            HWND text = ::GetDlgItem(found, 0xFFFF);
            RECT client = {};
            if (text && ::GetClientRect(text, &client)) {
                needed = WidthInFontOf(text, c.line);
                shown = client.right;
            }
            testkit::ClickChildButton(found, IDOK);
        });
        // The path is handed over once, even for the case whose text holds it twice.
        box.ShowKeepingWhole(nullptr, 0x20000, c.text.c_str(), {c.path});
        answer.join();
        // Both widths stay 0 when the box or its text is not found, and 0 <= 0 would pass; this
        // line rules that out.
        EXPECT_LT(0, needed);
        EXPECT_LE(needed, shown);
    }
}

} // namespace

