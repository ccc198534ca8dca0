// Stripetuner.exe with a reader on USB HID: the simulated HID reader (ZentraHid.sys) is a HID
// device of the test's prefix, reached through the program's own SetupAPI and HID calls. Found,
// checked, edited and written back, all by window messages from outside. The test runs once per
// kind of HID reader (plain or keyboard-emulating, newer or older generation); the suite
// HidReaderE2ETestAfterRestart runs after the prefix started again (hid_driver_test.sh).
#include "DriverPicture.h"
#include "StripetunerDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace stdriver;

namespace {

// The interface the reader of the prefix has, from the product id it shows: the maker's
// keyboard-emulating HID readers have the product ids 0x02xx, the plain ones 0x01xx.
struct ReaderInterface {
    const wchar_t* text;
    DWORD type;
};
ReaderInterface PrefixReader() {
    wchar_t product[16] = L"0111";
    GetEnvironmentVariableW(L"ZENTRA_HID_PRODUCT", product, 16);
    return wcstoul(product, nullptr, 16) >= 0x0200 ? ReaderInterface{L"USB-HID-KB", 3} : ReaderInterface{L"USB-HID", 5};
}

// A picture of the display in screens\<name>_<product id>.png beside the test program.
void ProductPicture(const std::wstring& name) {
    wchar_t product[16] = L"0111";
    GetEnvironmentVariableW(L"ZENTRA_HID_PRODUCT", product, 16);
    Picture(name + L"_" + product);
}

}  // namespace

// With no reader remembered, the one USB reader there is (the HID one) is found without a
// question; a setting sent to it is read back, and the program remembers the reader.
TEST(HidReaderE2ETest, TheHidReaderIsFoundReadEditedAndWritten) {
    Program program;
    HWND main = StartFresh(program);
    ASSERT_NE(nullptr, main);

    const ReaderInterface reader = PrefixReader();
    const std::wstring interfaceLine = std::wstring(L"INTERFACE_TYPE: ") + reader.text + L"\r";
    std::wstring report = CheckReport(program, main);
    EXPECT_NE(std::wstring::npos, report.find(interfaceLine)) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"Beep Volume: HIGH\r")) << report;
    EXPECT_EQ(std::wstring::npos, report.find(L"Baud Rate:")) << "no RS232 lines for a HID reader";

    const BasicDialog basic = OpenBasic(main);
    ASSERT_NE(nullptr, basic.general);
    EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(basic.general, 1029), BM_GETCHECK, 0, 0));
    PostClick(basic.general, 1027);  // beep OFF
    EXPECT_EQ(L"The configuration settings have been written to Cardglyd device successfully!\n",
              SendAndClose(program, main, basic.dialog));

    report = CheckReport(program, main);
    EXPECT_NE(std::wstring::npos, report.find(L"Beep Volume: OFF\r")) << report;
    EXPECT_NE(std::wstring::npos, report.find(interfaceLine)) << report;

    ASSERT_TRUE(ExitsCleanly(program, main));
    EXPECT_EQ(reader.type, ReadSetting(L"InterfaceType", 99));
    EXPECT_NE(0xFFFFFFFFu, ReadSetting(L"DeviceIndex", 0xFFFFFFFFu));
}

// A change made on a page and not sent is not thrown away by CHECK CURRENT READER SETTINGS
// without a word: the program asks first, No keeps the page as it was and reads nothing, Yes
// reads the reader and the page shows what it holds.
TEST(HidReaderE2ETest, CheckCurrentAsksBeforeItReplacesAnUnsentChange) {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zentra");
    Program program;
    ASSERT_TRUE(program.Start());
    HWND main = program.Wait(L"Cardglyd configuration utility");
    ASSERT_NE(nullptr, main);
    PostClick(main, 1231);  // CHANGE BASIC READER SETTINGS: finds and reads the reader
    HWND basic = WaitChildDialog(main, 1126);
    ASSERT_NE(nullptr, basic);
    HWND general = WaitChildDialog(basic, 1027);
    ASSERT_NE(nullptr, general);
    // The reader keeps what the tests before wrote: OFF or HIGH. The page is changed to the other.
    const bool off = SendMessageW(GetDlgItem(general, 1027), BM_GETCHECK, 0, 0) == BST_CHECKED;
    const int held = off ? 1027 : 1029, changed = off ? 1029 : 1027;
    ASSERT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(general, held), BM_GETCHECK, 0, 0));
    PostClick(general, changed);  // not sent

    const std::wstring question =
        L"The settings pages hold changes that have not been sent to the reader. Reading the reader's settings "
        L"replaces them.\n\nRead the reader's settings now?";
    for (int answer : {IDNO, IDYES}) {
        PostClick(main, 1230);  // CHECK CURRENT READER SETTINGS
        HWND box = program.Wait(L"Cardglyd configuration utility", main);
        ASSERT_NE(nullptr, box) << "a question before the read";
        EXPECT_EQ(question, TextOf(GetDlgItem(box, 0xFFFF)));
        if (answer == IDNO) ProductPicture(L"stripetuner_unsent_question");
        PostMessageW(box, WM_COMMAND, answer, 0);
        for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
        if (answer == IDNO) {
            Sleep(300);
            EXPECT_EQ(nullptr, program.Find(L"Current Cardglyd Settings")) << "No reads nothing";
            EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(general, changed), BM_GETCHECK, 0, 0))
                << "the page keeps the change";
        } else {
            HWND report = program.Wait(L"Current Cardglyd Settings");
            ASSERT_NE(nullptr, report) << "Yes reads";
            EXPECT_NE(std::wstring::npos,
                      TextOf(GetDlgItem(report, 1238)).find(off ? L"Beep Volume: OFF\r" : L"Beep Volume: HIGH\r"));
            PostClick(report, IDOK);
            for (int i = 0; i < 100 && IsWindow(report); ++i) Sleep(50);
            EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(general, held), BM_GETCHECK, 0, 0))
                << "the page shows what the reader holds";
        }
    }
    // The RS232 page of a HID reader: its values greyed, in the program's skin.
    PostMessageW(GetDlgItem(basic, 1126), TCM_SETCURSEL, 2, 0);
    HWND rs232 = WaitChildDialog(basic, 1072);
    ASSERT_NE(nullptr, rs232);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(rs232, 1072)));
    EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(rs232, 1072), BM_GETCHECK, 0, 0)) << "9600";
    ProductPicture(L"stripetuner_rs232_greyed");
    PostClick(main, 1233);  // EXIT
    DWORD code = 1;
    EXPECT_TRUE(program.WaitExit(&code));
}

// The reader holds what the tests before the restart wrote to it (beep OFF) once its driver
// started again with the prefix, as a reader keeps its settings when the machine starts again.
TEST(HidReaderE2ETestAfterRestart, TheReaderKeepsWhatWasWritten) {
    Program program;
    HWND main = StartFresh(program);
    ASSERT_NE(nullptr, main);
    const std::wstring report = CheckReport(program, main);
    EXPECT_NE(std::wstring::npos, report.find(std::wstring(L"INTERFACE_TYPE: ") + PrefixReader().text + L"\r")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"Beep Volume: OFF\r")) << report;
    ASSERT_TRUE(ExitsCleanly(program, main));
}
