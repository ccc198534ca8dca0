// Stripetuner.exe with a reader on a serial port (COM5; the simulated reader answers on the other
// end of the pseudo-terminal pair, COM6): selected, edited and written back from outside.
#include "SerialFrontEnd.h"
#include "StripetunerDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace stdriver;

TEST(SerialReaderE2ETest, ReaderOnASerialPortIsSelectedEditedAndWritten) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    zentra::ZentraReader reader;
    zentra::SerialFrontEnd frontEnd(reader);
    ASSERT_TRUE(frontEnd.Start(L"\\\\.\\COM6"));
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);

    PostClick(main, 1229);  // SELECT READER INTERFACE
    HWND select = WaitChildDialog(main, 1235);
    ASSERT_NE(nullptr, select);
    PostClick(select, 1235);  // RS232
    Sleep(300);
    HWND combo = GetDlgItem(select, 1241);
    int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    int com5 = -1;
    for (int i = 0; i < count; ++i) {
        wchar_t name[64] = L"";
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
        if (std::wstring(name) == L"COM5") com5 = i;
    }
    ASSERT_GE(com5, 0) << "COM5 is offered";
    SendMessageW(combo, CB_SETCURSEL, com5, 0);
    PostClick(select, IDOK);
    for (int i = 0; i < 600 && IsWindow(select); ++i) Sleep(50);
    ASSERT_FALSE(IsWindow(select)) << "the selection closes once the reader answered";

    PostClick(main, 1231);  // CHANGE BASIC READER SETTINGS
    HWND basic = WaitChildDialog(main, 1126);
    ASSERT_NE(nullptr, basic);
    HWND tab = GetDlgItem(basic, 1126);
    PostMessageW(tab, TCM_SETCURSEL, 2, 0);  // RS232 Parameter
    HWND rs232 = WaitChildDialog(basic, 1073);
    ASSERT_NE(nullptr, rs232);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(rs232, 1073))) << "RS232 settings of an RS232 reader";
    EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(rs232, 1072), BM_GETCHECK, 0, 0)) << "9600";
    EXPECT_EQ(L"17", TextOf(GetDlgItem(rs232, 1067)));
    PostClick(rs232, 1061);  // RTS/CTS
    PostClick(basic, 1012);  // Send to MSR
    HWND message = program.Wait(L"Cardglyd configuration utility", main);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(L"The configuration settings have been written to Cardglyd device successfully!\n",
              TextOf(GetDlgItem(message, 1238)));
    PostClick(message, IDOK);
    for (int i = 0; i < 100 && IsWindow(message); ++i) Sleep(50);
    frontEnd.Lock();
    EXPECT_EQ('1', reader.Setting(0x44)) << "the handshake reached the reader";
    frontEnd.Unlock();

    PostClick(main, 1233);  // EXIT
    DWORD code = 1;
    ASSERT_TRUE(program.WaitExit(&code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ(1u, ReadSetting(L"InterfaceType", 99));
    frontEnd.Stop();
}
