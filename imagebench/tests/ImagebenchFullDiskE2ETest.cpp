// Imagebench.exe saving onto a disk that fills up during a scan: a small RAM disk of its own,
// mounted by full_disk_test.sh, named in IMAGEBENCH_FULL_DISK.
#include <gtest/gtest.h>

#include "../../platform/korstmapiwrapper/tests/DecodedImage.h"
#include "ImagebenchFixture.h"
#include "SimSession.h"
#include "testkit/Screenshot.h"

using namespace ibtest;

namespace {

const int kChecks = 4;
const DWORD kPage = 4096;  // the RAM disk hands out space a page at a time

std::string Script() {
  std::string script = "delay 20\n";
  for (int i = 1; i <= kChecks; ++i) {
    const std::string n = std::to_string(1000 + i);
    script += "document label=\"Check " + n + "\" micr=\"T021000021T 123456789O " + n +
              "\" account=123456789 bank=021000021 serial=" + n + " transit=021000021 checktype=1 country=1 "
              "onus=123456789O auxonus=" + n + "\n";
  }
  return script;
}

std::string MicrFile(int check) {
  const std::string n = std::to_string(1000 + check);
  return "# General Transaction Information:\r\nTransactionNumber = " + std::to_string(check) +
         "\r\n\r\n# Magnetic Character Results:\r\nStatus = 0\r\nDetail = 0\r\nMicrResult = SUCCESS\r\n"
         "MicrString = T021000021T 123456789O " + n + "\r\nMicrAccountNumber = 123456789\r\n"
         "MicrAmount        = \r\nMicrBankNumber    = 021000021\r\nMicrSerialNumber  = " + n + "\r\n"
         "MicrEPC           = \r\nMicrTransitNumber = 021000021\r\nMicrCheckType     = 1\r\n"
         "MicrCountryCode   = 1\r\nMicrOnUSField     = 123456789O\r\nMicrAuxiliatyOnUSField = " + n + "\r\n";
}

// Every file of the run in the order the program writes them: each check's front and back
// (when images are saved) and its MICR file.
std::vector<std::wstring> RunFiles(bool images) {
  std::vector<std::wstring> names;
  for (int i = 1; i <= kChecks; ++i) {
    wchar_t n[8];
    swprintf(n, 8, L"%03d", i);
    if (images) {
      names.push_back(n + std::wstring(L"_ImageFront.jpg"));
      names.push_back(n + std::wstring(L"_ImageBack.jpg"));
    }
    names.push_back(n + std::wstring(L"_Micr.txt"));
  }
  return names;
}

std::wstring DiskFolder() {
  wchar_t folder[MAX_PATH] = L"";
  GetEnvironmentVariableW(L"IMAGEBENCH_FULL_DISK", folder, MAX_PATH);
  return folder;
}

// Fills the disk with page-sized files, then frees `freePages` of them.
bool FillDisk(const std::wstring& disk, DWORD freePages) {
  const std::string page(kPage, 'x');
  std::vector<std::wstring> fillers;
  for (int i = 0; i < 100000; ++i) {
    const std::wstring name = disk + L"filler" + std::to_wstring(i);
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = WriteFile(h, page.data(), kPage, &written, nullptr) && written == kPage;
    CloseHandle(h);
    if (!whole) {
      DeleteFileW(name.c_str());
      break;
    }
    fillers.push_back(name);
  }
  if (fillers.size() < freePages) return false;
  for (DWORD i = 0; i < freePages; ++i) DeleteFileW(fillers[i].c_str());
  return true;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The disk fills at some file of the run, swept over how much room is left and over what the
// run saves (the MICR files alone, or with the images): that file and every later one of the
// run are not saved, the files before it are whole under their names, no temporary file
// stays, and one message says which file failed and why. The scan goes on to its last check.
TEST_F(Imagebench, AFullDiskLeavesOnlyWholeFilesAndIsSaidOnce) {
  const std::wstring disk = DiskFolder();
  ASSERT_FALSE(disk.empty()) << "run through full_disk_test.sh";
  CreateDirectoryW(L"screens", nullptr);
  struct Case {
    DWORD freePages;
    bool images;  // MICR files are saved in every case
  } cases[] = {{0, false}, {0, true}, {2, true}, {15, true}, {40, true}};
  for (const Case& c : cases) {
    const DWORD freePages = c.freePages;
    const std::vector<std::wstring> all = RunFiles(c.images);
    SCOPED_TRACE(std::to_string(freePages) + (c.images ? " pages, images" : " pages"));
    for (const std::wstring& n : Entries(disk)) {
      if (GetFileAttributesW((disk + n).c_str()) & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(disk + n + L"\\");
      else DeleteFileW((disk + n).c_str());
    }
    ASSERT_TRUE(FillDisk(disk, freePages));
    SimSession sim(Script());
    Launch();
    const std::wstring output = disk + L"scans\\";
    ASSERT_TRUE(CreateDirectoryW(output.c_str(), nullptr));
    SetOutputFolder(output);
    ProgramDriver::Click(main_, IDC_SAVE_MICR);
    if (!c.images) ProgramDriver::Click(main_, IDC_SAVE_IMAGE);
    ProgramDriver::Post(main_, IDC_SCAN);

    HWND box = program_.WaitWindow(L"Fail to Create File");
    ASSERT_NE(box, nullptr);
    if (freePages == 15 && c.images) testkit::TakeScreenshot(L"screens\\imagebench_full_disk.png");
    std::wstring text;
    ASSERT_TRUE(program_.Answer(L"Fail to Create File", text));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main_, IDC_SCAN)) != FALSE; })) << "the scan ends";
    EXPECT_EQ(MicrText(), L"T021000021T 123456789O 1004");  // the scan went on to its last check
    EXPECT_FALSE(WaitFor([&] { return !OpenMessages().empty(); }, 1000)) << OpenMessages();

    // A run that saved nothing leaves no folder: the message names the one it had made.
    std::vector<std::wstring> runs = Entries(output);
    ASSERT_LE(runs.size(), 1u);
    const std::wstring prefix = L"Cannot create a file.\n";
    const std::wstring run =
        runs.empty() ? text.substr(prefix.size(), output.size() + 15) : output + runs[0] + L"\\";
    const std::vector<std::wstring> saved = Entries(run);
    // The files before the failed one, and nothing else.
    size_t count = 0;
    while (count < all.size() && std::find(saved.begin(), saved.end(), all[count]) != saved.end()) ++count;
    ASSERT_LT(count, all.size());
    EXPECT_EQ(runs.empty(), count == 0);
    EXPECT_EQ(saved.size(), count) << "a file after the failed one, or a temporary file";
    EXPECT_TRUE(text.rfind(prefix + run + all[count] + L"\n", 0) == 0)
        << std::string(text.begin(), text.end());
    EXPECT_TRUE(EndsWith(text, L"\nNo more files of this scan are saved.")) << std::string(text.begin(), text.end());
    for (size_t i = 0; i < count; ++i) {
      const std::string bytes = ReadBytes(run + all[i]);
      if (EndsWith(all[i], L".txt")) {
        EXPECT_EQ(bytes, MicrFile(static_cast<int>(i * kChecks / all.size() + 1))) << i;
      } else {
        EXPECT_TRUE(DecodeImageFile(run + all[i]).ok) << i;
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9") << "the image's end marker, " << i;
      }
    }
    TearDown();
    main_ = nullptr;
    output_.clear();
  }
}
