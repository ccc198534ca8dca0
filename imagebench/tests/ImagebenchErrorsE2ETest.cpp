// Imagebench.exe's error paths under Wine, with the simulated scanner's scripted failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "ImagebenchFixture.h"
#include "SimSession.h"
#include "testkit/Gui.h"
#include "testkit/Screenshot.h"

using namespace ibtest;

namespace {

const char* const kThreeChecks =
    "delay 20\n"
    "document label=\"Check 1001\" micr=\"T021000021T 123456789O 1001\"\n"
    "document label=\"Check 1002\" micr=\"T021000021T 123456789O 1002\"\n"
    "document label=\"Check 1003\" micr=\"T021000021T 123456789O 1003\"\n";

// One image fetch of the library's log: "KsGetScanImage 1 <transaction> face=<f> ... format=<n> ...".
struct Fetch {
  int transaction = 0, face = -1, format = 0;
};

std::vector<Fetch> Fetches(const SimSession& sim) {
  std::vector<Fetch> out;
  for (const std::string& line : sim.Calls("KsGetScanImage ")) {
    Fetch f;
    int handle = 0, kind = 0, bits = 0;
    if (sscanf(line.c_str(), "KsGetScanImage %d %d face=%d kind=%d bits=%d format=%d", &handle, &f.transaction,
               &f.face, &kind, &bits, &f.format) == 6)
      out.push_back(f);
  }
  return out;
}

// The local time `seconds` from now.
SYSTEMTIME LocalTimeIn(int seconds) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  t.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000LL);
  FILETIME utc{t.LowPart, t.HighPart}, local;
  FileTimeToLocalFileTime(&utc, &local);
  SYSTEMTIME out;
  FileTimeToSystemTime(&local, &out);
  return out;
}

}  // namespace

// No image can be fetched, so every image asks for a message. The second and third checks
// come while the first one's message is open: they wait, the messages follow one another,
// and each check's front and back are fetched and shown together.
TEST_F(Imagebench, EventsWaitWhileAMessageIsOpen) {
  SimSession sim(std::string(kThreeChecks) + "fail KsGetScanImage -1080 0\n");
  Launch();
  ProgramDriver::Post(main_, IDC_SCAN);
  const int kMessages = 6;  // front and back of three checks
  for (int i = 0; i < kMessages; ++i) {
    HWND box = program_.WaitWindow(L"ERR_SCN_COMPRESS(-1080)");
    ASSERT_NE(box, nullptr) << i;
    if (i == 0) {
      ASSERT_TRUE(WaitFor([&] { return !sim.Calls("event 3 204").empty(); }));  // every check has come
      EXPECT_FALSE(WaitFor([&] { return program_.Dialogs().size() > 2; }, 1500)) << OpenMessages();
    }
    EXPECT_EQ(OpenMessages(), L"ERR_SCN_COMPRESS(-1080)") << i;
    EXPECT_FALSE(IsWindowEnabled(main_)) << i;  // the message is modal until it is answered
    std::wstring text;
    ASSERT_TRUE(program_.Answer(L"ERR_SCN_COMPRESS(-1080)", text)) << i;
  }
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(main_) != FALSE; }));
  EXPECT_FALSE(WaitFor([&] { return !OpenMessages().empty(); }, 500)) << OpenMessages();
  // Fetched for the screen in the order the checks came, front before back.
  std::vector<Fetch> shown;
  for (const Fetch& f : Fetches(sim))
    if (f.format == 3) shown.push_back(f);
  ASSERT_EQ(shown.size(), 6u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].transaction, static_cast<int>(i / 2 + 1)) << i;
    EXPECT_EQ(shown[i].face, static_cast<int>(i % 2)) << i;
  }
}

// An image that cannot be fetched for the screen is reported and not fetched to be saved; the
// other face is shown and saved.
TEST_F(Imagebench, AnImageThatCannotBeFetchedIsNotSaved) {
  SimSession sim("delay 20\nfail KsGetScanImage -1080\ndocument micr=T1T\n");
  Launch();
  ProgramDriver::Post(main_, IDC_SCAN);
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"ERR_SCN_COMPRESS(-1080)", text));
  std::vector<std::wstring> runs = WaitEntries(output_, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(WaitEntries(output_ + runs[0] + L"\\", 1), std::vector<std::wstring>{L"001_ImageBack.jpg"});
  std::vector<Fetch> fetches = Fetches(sim);
  ASSERT_EQ(fetches.size(), 3u);
  EXPECT_EQ(fetches[0].face, 0);  // failed
  for (int i = 1; i < 3; ++i) EXPECT_EQ(fetches[i].face, 1) << i;
}

TEST_F(Imagebench, AMissingLibraryEndsTheProgram) {
  SimSession sim("document\n");
  // The program alone in a folder, with no scanner library on its path.
  const std::wstring folder = NewOutputFolder();
  const std::wstring exe = folder + L"Imagebench.exe";
  ASSERT_TRUE(CopyFileW((ProgramDriver::BinFolder() + L"\\Imagebench.exe").c_str(), exe.c_str(), FALSE));
  wchar_t path[32768] = L"";
  GetEnvironmentVariableW(L"PATH", path, 32768);
  SetEnvironmentVariableW(L"PATH", L"C:\\windows\\system32;C:\\windows");
  const bool started = program_.StartAt(exe, folder);
  SetEnvironmentVariableW(L"PATH", path);
  ASSERT_TRUE(started);
  std::wstring text;
  EXPECT_TRUE(program_.Answer(L"Fail to Load Module", text));
  EXPECT_EQ(text, L"Failed to load a module.\r\nPlease make sure the driver is installed.");
  EXPECT_TRUE(program_.WaitExit(10000));
  EXPECT_TRUE(sim.Log().empty());  // no device call
  program_.Kill();
  RemoveTree(folder);
}

// A failing set-up call is shown and the scan does not start; the device stays open and the
// next Scan works.
TEST_F(Imagebench, ASetUpFailureStopsTheScan) {
  SimSession sim("delay 20\nfail KsSetImageType -90\ndocument micr=T1T\n");
  Launch();
  ProgramDriver::Post(main_, IDC_SCAN);
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"ERR_PARAM (-90)", text));
  EXPECT_EQ(text, L"A parameter is incorrect.");
  EXPECT_TRUE(sim.Calls("KsScanContinuous 1 0").empty());
  EXPECT_TRUE(sim.Calls("KsMicrClearSpaces").empty());  // the set-up ends at the failure

  ProgramDriver::Post(main_, IDC_SCAN);
  EXPECT_TRUE(WaitFor([&] { return MicrText() == L"T1T"; }));
  EXPECT_EQ(sim.Calls("KsScanContinuous 1 0").size(), 1u);
}

TEST_F(Imagebench, AFailedMicrFetchShowsInTheMicrField) {
  SimSession sim("delay 20\nfail KsGetMicrText -1040\ndocument micr=T1T\n");
  Launch();
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(WaitFor([&] { return MicrText() == L"ERR_MICR_NODATA(-1040)"; })) << MicrText();
  std::vector<std::wstring> runs = WaitEntries(output_, 1);
  ASSERT_EQ(runs.size(), 1u);
  // The images are saved; no MICR file and no message for the failed reading.
  EXPECT_EQ(WaitEntries(output_ + runs[0] + L"\\", 2),
            (std::vector<std::wstring>{L"001_ImageBack.jpg", L"001_ImageFront.jpg"}));
}

// A file that cannot be made (a folder or a read-only file holds its name) is said once, with
// its name and the system's reason: the run saves nothing more, leaves no temporary file,
// leaves what holds the name as it was, and scans on.
TEST_F(Imagebench, AFileThatCannotBeMadeIsSaidOnceAndEndsTheRunsSaving) {
  struct Case {
    const wchar_t* blocked;  // the run's file whose name is held
    bool readOnlyFile;       // held by a read-only file, not by a folder
    std::vector<std::wstring> after;
  } cases[] = {
      {L"001_ImageBack.jpg", false, {L"001_ImageBack.jpg", L"001_ImageFront.jpg"}},
      {L"001_ImageFront.jpg", true, {L"001_ImageFront.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readOnlyFile);
    SimSession sim("delay 20\ndocument micr=T1T\ndocument micr=T2T\n");
    Launch();
    ProgramDriver::Click(main_, IDC_SAVE_MICR);
    // The run folder is named after the second the scan starts: prepare the next minute's.
    for (int s = -1; s <= 60; ++s) {
      const std::wstring run = output_ + Stamp(LocalTimeIn(s)) + L"\\";
      const std::wstring held = run + c.blocked;
      CreateDirectoryW(run.c_str(), nullptr);
      if (!c.readOnlyFile) {
        CreateDirectoryW(held.c_str(), nullptr);
        continue;
      }
      std::ofstream(held.c_str(), std::ios::binary) << "kept";
      SetFileAttributesW(held.c_str(), FILE_ATTRIBUTE_READONLY);
    }
    ProgramDriver::Post(main_, IDC_SCAN);
    if (c.readOnlyFile) {
      CreateDirectoryW(L"screens", nullptr);
      ASSERT_NE(program_.WaitWindow(L"Fail to Create File"), nullptr);
      testkit::TakeScreenshot(L"screens\\imagebench_read_only_file.png");
    }
    std::wstring text;
    ASSERT_TRUE(program_.Answer(L"Fail to Create File", text));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main_, IDC_SCAN)) != FALSE; }));  // the scan's end
    EXPECT_EQ(MicrText(), L"T2T");
    EXPECT_FALSE(WaitFor([&] { return !OpenMessages().empty(); }, 500)) << OpenMessages();
    const std::wstring reason = c.readOnlyFile ? L"Access denied." : L"";
    int used = 0;
    for (const std::wstring& run : Entries(output_)) {
      const std::wstring folder = output_ + run + L"\\";
      const std::wstring prefix = L"Cannot create a file.\n" + folder + c.blocked + L"\n";
      if (text.rfind(prefix, 0) != 0) continue;
      ++used;
      EXPECT_EQ(Entries(folder), c.after) << "only the files before the failed one";
      const std::wstring rest = text.substr(prefix.size());
      EXPECT_EQ(rest.rfind(reason, 0), 0u) << std::string(rest.begin(), rest.end());
      EXPECT_NE(rest.find(L"\nNo more files of this scan are saved."), std::wstring::npos);
      if (c.readOnlyFile) {
        const std::wstring held = folder + c.blocked;
        EXPECT_EQ(ReadBytes(held), "kept");
        EXPECT_NE(GetFileAttributesW(held.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
      }
    }
    EXPECT_EQ(used, 1) << std::string(text.begin(), text.end());
    TearDown();
    main_ = nullptr;
    output_.clear();
  }
}

// A close that fails at exit is shown; the program still ends.
TEST_F(Imagebench, AFailingCloseAtExitIsShown) {
  struct Case {
    const char* script;
    const wchar_t* caption;
    const wchar_t* text;
  } cases[] = {
      {"fail KsCancelStatusCallback -110\n", L"ERR_OFFLINE (-110)", L"The device is offline."},
      {"fail KsCloseDevice -60\n", L"ERR_HANDLE (-60)",
       L"The handle parameter is incorrect.\n Ensure the handle parameter is the return value of KsOpenDevice."},
  };
  for (const Case& c : cases) {
    SimSession sim(c.script);
    ProgramDriver program;
    ASSERT_TRUE(program.Start(L"Imagebench.exe"));
    HWND main = program.WaitWindow(L"Test Scanning");
    ASSERT_NE(main, nullptr);
    ProgramDriver::Post(main, IDC_EXIT);
    std::wstring text;
    EXPECT_TRUE(program.Answer(c.caption, text)) << c.script;
    EXPECT_EQ(text, c.text);
    DWORD code = 1;
    EXPECT_TRUE(program.WaitExit(10000, &code)) << c.script;
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(sim.Calls("KsCloseDevice").size(), 1u);  // closed also when the callback was not cancelled
  }
}

// An empty hopper: the scanner reports that no paper is inserted, each time a scan starts.
TEST_F(Imagebench, AnEmptyHopperReportsNoPaper) {
  SimSession sim("delay 1\n");
  Launch();
  for (int i = 0; i < 2; ++i) {
    ProgramDriver::Post(main_, IDC_SCAN);
    std::wstring text;
    ASSERT_TRUE(program_.Answer(L"ERR_PAPER_INSERT(-1100)", text)) << i;
    EXPECT_EQ(text, L"No paper is inserted.\n Insert paper.");
    ASSERT_TRUE(WaitFor([&] { return sim.Calls("KsCancelError").size() == i + 1u; })) << i;
  }
}

// An error box's title is the only place that names the error and its code: it shows whole
// above a short message, and the main dialog keeps its size when the box closes.
TEST_F(Imagebench, ErrorBoxesShowTheirWholeTitle) {
  struct Case {
    const char* script;
    const wchar_t* caption;
  } cases[] = {
      {"fail KsMicrCleaning -240\n", L"ERR_IMAGE_UNKNOWNFORMAT(-240)"},
      {"fail KsMicrCleaning -1100\n", L"ERR_PAPER_INSERT(-1100)"},
  };
  CreateDirectoryW(L"screens", nullptr);
  for (const Case& c : cases) {
    SimSession sim(c.script);
    Launch();
    RECT before;
    GetWindowRect(main_, &before);
    ProgramDriver::Post(main_, IDC_MICR_CLEANING);
    HWND box = program_.WaitWindow(c.caption);
    ASSERT_NE(box, nullptr) << c.script;
    EXPECT_TRUE(testkit::CaptionShowsWhole(box)) << "the title is cut: " << c.script;
    if (c.caption == cases[0].caption) testkit::TakeScreenshot(L"screens\\imagebench_error_title.png");
    std::wstring text;
    ASSERT_TRUE(program_.Answer(c.caption, text));
    RECT after;
    GetWindowRect(main_, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << c.script;
    ProgramDriver::Post(main_, IDC_EXIT);
    EXPECT_TRUE(program_.WaitExit(10000)) << c.script;
    program_.Kill();
    main_ = nullptr;
    RemoveTree(output_);
  }
}

// A scanner script that cannot be used leaves the program without a scanner: the simulated
// scanner says why on the program's standard error, naming the script and its bad line.
TEST_F(Imagebench, AnUnusableScannerScriptIsExplainedOnStandardError) {
  struct Case {
    const char* script;  // nullptr: the named script does not exist
    const wchar_t* caption;
    const char* reason;
  } cases[] = {
      {"delay 20\ndocument micr=T1T\nfeed 3\n", L"ERR_PARAM (-90)", "does not parse, line 3: unknown item: feed"},
      {"document micr=\"T1T\n", L"ERR_PARAM (-90)", "does not parse, line 1: unterminated quote"},
      {nullptr, L"ERR_NOT_FOUND (-220)", "cannot read the script "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    SimSession sim(c.script ? c.script : "");
    char path[MAX_PATH] = "";
    GetEnvironmentVariableA("KSSIM_SCRIPT", path, MAX_PATH);
    if (!c.script) DeleteFileA(path);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    ProgramDriver program;
    const bool started = program.Start(L"Imagebench.exe", writeEnd);
    CloseHandle(writeEnd);
    ASSERT_TRUE(started);
    std::wstring text;
    EXPECT_TRUE(program.Answer(c.caption, text));
    EXPECT_EQ(text, L"Cannot communicate with the scanner.\nMake sure the scanner is connected and is powered on.");
    EXPECT_TRUE(program.WaitExit(10000));
    std::string said;
    char buffer[512];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) said.append(buffer, n);
    CloseHandle(readEnd);
    EXPECT_NE(said.find(std::string("(simulated scanner): ")), std::string::npos) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
  }
}
