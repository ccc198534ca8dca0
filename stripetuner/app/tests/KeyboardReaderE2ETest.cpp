// Stripetuner.exe with a reader on the keyboard port (the hook driver stand-in with its simulated
// reader runs in the test's prefix): selected, checked, edited and written back, all by window
// messages from outside.
#include "StripetunerDriver.h"

#include <gtest/gtest.h>

using namespace stdriver;

// Each stage needs the one before it: the chosen interface gives the first report, the edit is
// confirmed by a second report, and the remembered connection is checked last.
TEST(KeyboardReaderE2ETest, ReaderOnTheKeyboardPortIsSelectedReadEditedAndWritten) {
    Program program;
    HWND main = StartFresh(program);
    ASSERT_NE(nullptr, main);

    PostClick(main, 1229);  // SELECT READER INTERFACE
    HWND select = WaitChildDialog(main, 1234);
    ASSERT_NE(nullptr, select);
    PostClick(select, 1234);  // keyboard port
    // The click is only posted to the other process and nothing signals its end, so the list gets
    // a moment to fill.
    Sleep(300);
    HWND combo = GetDlgItem(select, 1241);
    ASSERT_EQ(1, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    wchar_t name[64] = L"";
    // Windows copies the text between the processes for this system message, so a local buffer
    // works.
    SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ(L"PS/2 Keyboard port", name);
    PostClick(select, IDOK);
    // Waits up to 20 seconds (400 times 50 ms), as the dialog stays open until the reader has
    // answered.
    for (int i = 0; i < 400 && IsWindow(select); ++i) Sleep(50);
    ASSERT_FALSE(IsWindow(select)) << "the selection closes once the reader answered";

    std::wstring report = CheckReport(program, main);
    EXPECT_NE(std::wstring::npos, report.find(L"Terminal Type: IBM PC/AT\r")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"Beep Volume: HIGH\r")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"INTERFACE_TYPE: PS/2 Keyboard")) << report;
    EXPECT_EQ(std::wstring::npos, report.find(L"Baud Rate:")) << "no RS232 lines for a keyboard-port reader";

    const BasicDialog basic = OpenBasic(main);
    ASSERT_NE(nullptr, basic.general);
    EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(basic.general, 1029), BM_GETCHECK, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(basic.general, 1030))) << "inter-character delay on the keyboard port";
    PostClick(basic.general, 1027);  // beep OFF
    PostClick(basic.general, 1035);  // 100 ms
    EXPECT_EQ(L"The configuration settings have been written to Cardglyd device successfully!\n",
              SendAndClose(program, main, basic.dialog));

    // A new report shows what the reader now holds, not just what the page displayed.
    report = CheckReport(program, main);
    EXPECT_NE(std::wstring::npos, report.find(L"Beep Volume: OFF\r")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"Inter Character Delay: 100 ms\r")) << report;

    ASSERT_TRUE(ExitsCleanly(program, main));
    // The default 99 differs from both expected values, so a setting that was not stored fails the
    // check, even for the index 0.
    EXPECT_EQ(2u, ReadSetting(L"InterfaceType", 99));
    EXPECT_EQ(0u, ReadSetting(L"DeviceIndex", 99));
}
