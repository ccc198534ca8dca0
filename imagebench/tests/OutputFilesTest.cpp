/*
 * Checks how a run's output files are named, composed and written by calling the functions
 * directly, with no program window or scanner. The naming, MICR text and UTF-8 tests only compare
 * returned strings, while the writing tests put real files in the temporary folder and read them
 * back as raw bytes. The tests share no state, so their order is free. A failed ASSERT leaves its
 * test at once, before the clean-up at its end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "imagebench/OutputFiles.h"

// The parent folder may come with or without its trailing backslash; either way exactly one
// precedes the stamp. Fields are zero-padded, so March 7, 9:05:02 ends in 0307090502.
TEST(OutputFiles, RunFolderIsTheStartTime) {
  SYSTEMTIME t{};
  t.wYear = 2026, t.wMonth = 3, t.wDay = 7, t.wHour = 9, t.wMinute = 5, t.wSecond = 2;
  EXPECT_EQ(RunFolderName(L"C:\\users\\root\\Documents\\", t), L"C:\\users\\root\\Documents\\20260307090502\\");
  EXPECT_EQ(RunFolderName(L"D:\\scans", t), L"D:\\scans\\20260307090502\\");
}

// Three digits are a minimum width: 1 becomes 001, while 1234 keeps all four. The bw flag alone
// switches .jpg to .tif.
TEST(OutputFiles, FileNames) {
  struct Case {
    DWORD transaction;
    bool ir, back, bw;
    const wchar_t* name;
  } cases[] = {
      {1, false, false, false, L"R\\001_ImageFront.jpg"}, {1, false, true, false, L"R\\001_ImageBack.jpg"},
      {1, true, false, false, L"R\\001_IR_ImageFront.jpg"}, {12, true, true, true, L"R\\012_IR_ImageBack.tif"},
      {1234, false, false, true, L"R\\1234_ImageFront.tif"},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageFileName(L"R\\", c.transaction, c.ir, c.back, c.bw), c.name);
  EXPECT_EQ(MicrFileName(L"R\\", 3), L"R\\003_Micr.txt");
}

TEST(OutputFiles, MicrFileTextIsExact) {
  CMicrResult r;
  r.transaction = 2;
  r.result = -1050;
  r.status = 1;
  r.detail = 16;
  r.micr = "T021000021T 123O 1001";
  r.accountNumber = "123";
  // An empty field keeps its line: the label, the equals sign and the space after it stay.
  r.amount = "";
  r.bankNumber = "021000021";
  r.serialNumber = "1001";
  r.epc = "4";
  r.transitNumber = "021000021";
  r.checkType = 1;
  r.countryCode = 2;
  r.onUs = "123O";
  r.auxOnUs = "1001";
  EXPECT_EQ(MicrFileText(r),
            "# General Transaction Information:\n"
            "TransactionNumber = 2\n"
            "\n"
            "# Magnetic Character Results:\n"
            "Status = 1\n"
            "Detail = 16\n"
            "MicrResult = ERR_MICR_BADDATA(-1050)\n"
            "MicrString = T021000021T 123O 1001\n"
            "MicrAccountNumber = 123\n"
            "MicrAmount        = \n"
            "MicrBankNumber    = 021000021\n"
            "MicrSerialNumber  = 1001\n"
            "MicrEPC           = 4\n"
            "MicrTransitNumber = 021000021\n"
            "MicrCheckType     = 1\n"
            "MicrCountryCode   = 2\n"
            "MicrOnUSField     = 123O\n"
            "MicrAuxiliatyOnUSField = 1001\n");
  r.result = 0;
  EXPECT_NE(MicrFileText(r).find("MicrResult = SUCCESS\n"), std::string::npos);
}

TEST(OutputFiles, TextFilesGetWindowsLineEnds) {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"ibt", 0, file);
  const std::string text = "a\nb\n";
  ASSERT_TRUE(WriteWholeFile(file, text.data(), text.size(), true));
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  // Closed before the next write, since an open reader can block replacing the file on Windows.
  in.close();
  // With the last argument true each \n gains a \r, so 4 bytes become 6; with false the bytes stay
  // as given.
  EXPECT_EQ(all.str(), "a\r\nb\r\n");
  ASSERT_TRUE(WriteWholeFile(file, text.data(), text.size(), false));
  std::ifstream again(file, std::ios::binary);
  std::ostringstream raw;
  raw << again.rdbuf();
  again.close();
  EXPECT_EQ(raw.str(), text);
  DeleteFileW(file);
  EXPECT_FALSE(WriteWholeFile(std::wstring(dir) + L"no such folder\\x.txt", "x", 1, true));
}

// A read-only file of the name is refused and left as it was, with no temporary file beside it.
TEST(OutputFiles, AReadOnlyFileIsNotReplaced) {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"ibt", 0, file);
  // The content goes in before the attribute is set, because a read-only file refuses the write.
  ASSERT_TRUE(WriteWholeFile(file, "kept", 4, false));
  ASSERT_TRUE(SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY));
  DWORD error = 0;
  EXPECT_FALSE(WriteWholeFile(file, "new", 3, false, &error));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  in.close();
  EXPECT_EQ(all.str(), "kept");
  EXPECT_NE(GetFileAttributesW(file) & FILE_ATTRIBUTE_READONLY, 0u);
  // The extra 32 characters hold the two dots, a process id of up to ten digits, "tmp" and the
  // terminator.
  wchar_t temporary[MAX_PATH + 32];
  swprintf(temporary, MAX_PATH + 32, L"%ls.%lu.tmp", file, GetCurrentProcessId());
  EXPECT_EQ(GetFileAttributesW(temporary), INVALID_FILE_ATTRIBUTES);
  // DeleteFileW fails on a read-only file, so the attribute is cleared first.
  SetFileAttributesW(file, FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(file);
}

TEST(OutputFiles, Utf8BothWays) {
  EXPECT_EQ(ToUtf8(L"ERR \u00e9"), "ERR \xc3\xa9");
  EXPECT_EQ(FromUtf8("T\xe2\x91\x86"), L"T\u2446");
}
