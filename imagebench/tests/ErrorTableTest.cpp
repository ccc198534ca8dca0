/*
 * Checks the error table entry by entry, then the message boxes built from it, then the names of
 * single codes. Codes without an entry are covered as well: they are shown as their plain number,
 * so an unexpected answer from the device still reaches the user.
 */
#include <gtest/gtest.h>

#include <set>

#include "imagebench/ErrorTable.h"

TEST(ErrorTable, HoldsFiftyOneCodesEachNamedWithItsCode) {
  size_t count = 0;
  const ErrorEntry* table = ErrorTable(count);
  EXPECT_EQ(count, 51u);
  // A set drops duplicates, so the size comparison at the end proves that no code occurs twice.
  std::set<int> codes;
  for (size_t i = 0; i < count; ++i) {
    codes.insert(table[i].code);
    std::wstring name = table[i].name;
    EXPECT_EQ(name.compare(0, 4, L"ERR_"), 0) << name;
    // The parentheses belong to the search text: without them, a name holding -1010 would also
    // match the code -10. A space before them is allowed but not required, as the names differ in
    // this.
    EXPECT_NE(name.find(L"(" + std::to_wstring(table[i].code) + L")"), std::wstring::npos) << name;
    EXPECT_EQ(ErrorName(table[i].code), name);
    EXPECT_FALSE(std::wstring(table[i].message).empty());
  }
  EXPECT_EQ(codes.size(), count);
}

TEST(ErrorTable, MessagesCaptionsAndIcons) {
  struct Case {
    int code;
    // This flag matters for -130, which has one text for a failed cancel and another for other
    // calls; its caption is the same in both.
    bool fromCancel;
    const wchar_t* text;
    const wchar_t* caption;
    UINT icon;
  } cases[] = {
      {-2000, false, L"Cannot execute because continuous scanning is in progress.\n Try again when it is completed.",
       L"ERR_EXEC_SCAN_CHECK_CONTINUOUS (-2000)", MB_ICONWARNING},
      {-1190, false, L"Printing data is not received.", L"ERR_PRINT_DATA_UNRECEIVE(-1190)", MB_ICONWARNING},
      {-1050, false, L"MICR data is incorrect.", L"ERR_MICR_BADDATA(-1050)", MB_ICONWARNING},
      {-1040, false, L"No MICR data.", L"ERR_MICR_NODATA(-1040)", MB_ICONWARNING},
      {-1030, false, L"Cover open.\n Operation is canceled.", L"ERR_COVER_OPEN(-1030)", MB_ICONWARNING},
      {-1020, false, L"Paper jam occurred.\n Operation is canceled.", L"ERR_PAPER_JAM(-1020)", MB_ICONWARNING},
      {-1010, false, L"Double feed is detected.", L"ERR_PAPER_PILED(-1010)", MB_ICONWARNING},
      {-430, false, L"Reading operation is canceled.", L"ERR_ABORT (-430)", MB_ICONINFORMATION},
      {-130, false, L"The callback is not registered.", L"ERR_WITHOUT_CB (-130)", MB_ICONWARNING},
      {-130, true, L"The scanner is not in operation.\n Call it while the scanner is scanning.",
       L"ERR_WITHOUT_CB (-130)", MB_ICONWARNING},
      {-120, false, L"The device is not KORVA product.", L"ERR_NOT_KORVA (-120)", MB_ICONWARNING},
      {-60, false,
       L"The handle parameter is incorrect.\n Ensure the handle parameter is the return value of KsOpenDevice.",
       L"ERR_HANDLE (-60)", MB_ICONWARNING},
      {-30, false, L"Device is powered off or is not connected..\n Check the device status.",
       L"ERR_NO_PRINTER (-30)", MB_ICONWARNING},
      {-10, false, L"Undefined parameter.", L"ERR_TYPE (-10)", MB_ICONWARNING},
      {-5, false, L"-5", L"ERR", MB_ICONWARNING},
      {-9999, false, L"-9999", L"ERR", MB_ICONWARNING},
  };
  // The last two cases have no entry: the text is the number and the caption is just ERR. Of the
  // codes listed, -430 alone gets the information icon.
  for (const Case& c : cases) {
    ErrorBox box = ErrorMessage(c.code, c.fromCancel);
    EXPECT_EQ(box.text, c.text) << c.code;
    EXPECT_EQ(box.caption, c.caption) << c.code;
    EXPECT_EQ(box.icon, c.icon) << c.code;
  }
}

TEST(ErrorTable, NamesOfCodesOutsideTheTable) {
  // Zero has a name of its own, while -5 and the positive 7 come back as decimal text.
  EXPECT_EQ(ErrorName(0), L"SUCCESS");
  EXPECT_EQ(ErrorName(-5), L"-5");
  EXPECT_EQ(ErrorName(7), L"7");
  EXPECT_EQ(ErrorName(-2040), L"ERR_EXEC_PRINT_VALIDATION (-2040)");
  EXPECT_EQ(ErrorName(-400), L"ERR_RESET(-400)");
}
