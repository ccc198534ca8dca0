#include "localize/CMessageBox.h"
#include "testkit/Gui.h"
#include "testkit/OtherWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

class CapturingMessageBox : public CMessageBox {
public:
    HWND owner = nullptr;
    std::wstring text, caption;
    UINT style = 0;

protected:
    int ShowBox(HWND o, const wchar_t* t, const wchar_t* c, UINT s) override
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

} // namespace
