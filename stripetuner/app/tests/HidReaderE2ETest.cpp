// Stripetuner.exe with a reader on USB HID: the simulated HID reader (ZentraHid.sys) is a HID
// device of the test's prefix, reached through the program's own SetupAPI and HID calls. Found,
// checked, edited and written back, all by window messages from outside. The test runs once per
// kind of HID reader (plain or keyboard-emulating, newer or older generation), and once more
// after its prefix started again (hid_driver_test.sh sets ZENTRA_PREFIX_RESTARTED then).
#include "StripetunerDriver.h"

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

bool PrefixRestarted() { return GetEnvironmentVariableW(L"ZENTRA_PREFIX_RESTARTED", nullptr, 0) > 0; }

}  // namespace

// With no reader remembered, the one USB reader there is (the HID one) is found without a
// question; a setting sent to it is read back, and the program remembers the reader.
TEST(HidReaderE2ETest, TheHidReaderIsFoundReadEditedAndWritten) {
    if (PrefixRestarted()) GTEST_SKIP() << "runs on the reader at its factory settings";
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

// The reader holds what the run before wrote to it (beep OFF) after its driver started again
// with the prefix, as a reader keeps its settings when the machine starts again.
TEST(HidReaderE2ETest, TheReaderKeepsWhatWasWrittenWhenThePrefixStartsAgain) {
    if (!PrefixRestarted()) GTEST_SKIP() << "runs once the prefix started again";
    Program program;
    HWND main = StartFresh(program);
    ASSERT_NE(nullptr, main);
    const std::wstring report = CheckReport(program, main);
    EXPECT_NE(std::wstring::npos, report.find(std::wstring(L"INTERFACE_TYPE: ") + PrefixReader().text + L"\r")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"Beep Volume: OFF\r")) << report;
    ASSERT_TRUE(ExitsCleanly(program, main));
}
