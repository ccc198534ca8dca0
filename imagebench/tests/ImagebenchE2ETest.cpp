// Imagebench.exe under Wine with the simulated scanner, driven from outside.
#include <gtest/gtest.h>

#include "../../platform/korstmapiwrapper/tests/DecodedImage.h"
#include "ImagebenchFixture.h"
#include <shlobj.h>

#include "SimSession.h"
#include "testkit/Gui.h"
#include "testkit/Screenshot.h"

using namespace ibtest;

TEST_F(Imagebench, StartsWithItsTextsAndTheDocumentsFolder) {
  SimSession sim(kTwoChecks);
  ASSERT_TRUE(program_.Start(L"Imagebench.exe"));
  main_ = program_.WaitWindow(L"Test Scanning");
  ASSERT_NE(main_, nullptr);
  struct Text {
    int id;
    const wchar_t* text;
  } texts[] = {{IDC_SCAN, L"Scan"}, {IDC_CANCEL_SCAN, L"Cancel"}, {IDC_EXIT, L"Exit"},
               {IDC_CONFIGURATION, L"Configuration"}, {IDC_MICR_CLEANING, L"MICR Cleaning"}};
  for (const Text& t : texts) EXPECT_EQ(ProgramDriver::TextOf(GetDlgItem(main_, t.id)), t.text);
  std::wstring folder = ProgramDriver::TextOf(GetDlgItem(main_, IDC_OUTPUT_FOLDER));
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'\\');
  EXPECT_NE(folder.find(L"Documents"), std::wstring::npos) << std::string(folder.begin(), folder.end());
  EXPECT_EQ(SendMessageW(GetDlgItem(main_, IDC_SAVE_IMAGE), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(GetDlgItem(main_, IDC_SAVE_MICR), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(main_, IDC_PREVIEW1)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(main_, IDC_PREVIEW3)));

  ProgramDriver::Post(main_, IDC_EXIT);
  DWORD code = 1;
  ASSERT_TRUE(program_.WaitExit(10000, &code));
  EXPECT_EQ(code, 0u);
  std::vector<std::string> log = sim.Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "KsCancelStatusCallback 1");
  EXPECT_EQ(log.back(), "KsCloseDevice 1");
}

TEST_F(Imagebench, ScansChecksIntoARunFolderWithImagesAndMicrFiles) {
  SimSession sim(kTwoChecks);
  Launch();
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  Configure({IDC_TYPE_RGB_IR, IDC_RGB_GRAY, IDC_IR_BW});
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(main_, IDC_PREVIEW6)) != FALSE; }));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(main_, IDC_PREVIEW1)));

  const std::wstring before = Stamp();
  ProgramDriver::Post(main_, IDC_SCAN);
  std::vector<std::wstring> runs = WaitEntries(output_, 1);
  const std::wstring after = Stamp();
  ASSERT_EQ(runs.size(), 1u);
  const std::wstring& run = runs[0];
  EXPECT_EQ(run.size(), 14u);
  EXPECT_TRUE(run >= before && run <= after);
  const std::wstring folder = output_ + run + L"\\";
  std::vector<std::wstring> files = WaitEntries(folder, 10);
  EXPECT_EQ(files, (std::vector<std::wstring>{L"001_IR_ImageBack.tif", L"001_IR_ImageFront.tif", L"001_ImageBack.jpg",
                                              L"001_ImageFront.jpg", L"001_Micr.txt", L"002_IR_ImageBack.tif",
                                              L"002_IR_ImageFront.tif", L"002_ImageBack.jpg", L"002_ImageFront.jpg",
                                              L"002_Micr.txt"}));
  for (const std::wstring& f : files) {
    if (f.find(L"Micr") != std::wstring::npos) continue;
    DecodedImage d = DecodeImageFile(folder + f);
    ASSERT_TRUE(d.ok) << std::string(f.begin(), f.end());
    EXPECT_EQ(d.width, 1200u);
    EXPECT_EQ(d.height, 550u);
    const bool tif = f.find(L".tif") != std::wstring::npos;
    EXPECT_TRUE(IsEqualGUID(d.rawFormat, tif ? Gdiplus::ImageFormatTIFF : Gdiplus::ImageFormatJPEG));
    EXPECT_NEAR(d.dpiX, 200, 0.5);  // the scan's resolution
    if (tif) {
      EXPECT_EQ(d.format, PixelFormat1bppIndexed);
    }
  }
  EXPECT_EQ(ReadBytes(folder + L"001_Micr.txt"),
            "# General Transaction Information:\r\n"
            "TransactionNumber = 1\r\n"
            "\r\n"
            "# Magnetic Character Results:\r\n"
            "Status = 0\r\n"
            "Detail = 0\r\n"
            "MicrResult = SUCCESS\r\n"
            "MicrString = T021000021T 123456789O 1001\r\n"
            "MicrAccountNumber = 123456789\r\n"
            "MicrAmount        = 0000012500\r\n"
            "MicrBankNumber    = 021000021\r\n"
            "MicrSerialNumber  = 1001\r\n"
            "MicrEPC           = 4\r\n"
            "MicrTransitNumber = 021000021\r\n"
            "MicrCheckType     = 1\r\n"
            "MicrCountryCode   = 1\r\n"
            "MicrOnUSField     = 123456789O\r\n"
            "MicrAuxiliatyOnUSField = 1001\r\n");
  EXPECT_EQ(ReadBytes(folder + L"002_Micr.txt"),
            "# General Transaction Information:\r\n"
            "TransactionNumber = 2\r\n"
            "\r\n"
            "# Magnetic Character Results:\r\n"
            "Status = 1\r\n"
            "Detail = 3\r\n"
            "MicrResult = ERR_MICR_BADDATA(-1050)\r\n"
            "MicrString = T021000021T 987654321O 1002\r\n"
            "MicrAccountNumber = 987654321\r\n"
            "MicrAmount        = \r\n"
            "MicrBankNumber    = 021000021\r\n"
            "MicrSerialNumber  = 1002\r\n"
            "MicrEPC           = \r\n"
            "MicrTransitNumber = 021000021\r\n"
            "MicrCheckType     = 2\r\n"
            "MicrCountryCode   = 1\r\n"
            "MicrOnUSField     = 987654321O\r\n"
            "MicrAuxiliatyOnUSField = 1002\r\n");
  EXPECT_TRUE(WaitFor([&] {
    return ProgramDriver::TextOf(GetDlgItem(main_, IDC_MICR_TEXT)) == L"T021000021T 987654321O 1002";
  }));
  EXPECT_EQ(OpenMessages(), L"");
  // Gray RGB with IR: image type 10 on both faces; images fetched for the screen, then to save.
  EXPECT_EQ(sim.Calls("KsSetImageType").size(), 2u);
  EXPECT_EQ(sim.Calls("KsSetImageType 1 10").size(), 2u);
  EXPECT_EQ(sim.Calls("KsGetScanImage 1 1 face=0 kind=1 bits=1 format=3").size(), 1u);
  EXPECT_EQ(sim.Calls("KsGetScanImage 1 1 face=0 kind=1 bits=1 format=1").size(), 1u);
  EXPECT_EQ(sim.Calls("KsGetScanImage 1 2 face=1 kind=0 bits=8 format=6").size(), 1u);
}

TEST_F(Imagebench, EveryScanGetsTheChecksPutBackInTheHopper) {
  SimSession sim(kTwoChecks);
  Launch();
  for (int run = 1; run <= 2; ++run) {
    // A new second, so that each run has its own folder.
    const std::wstring previous = Stamp();
    ASSERT_TRUE(WaitFor([&] { return Stamp() != previous; }, 5000));
    ProgramDriver::Post(main_, IDC_SCAN);
    std::vector<std::wstring> runs = WaitEntries(output_, run);
    ASSERT_EQ(runs.size(), static_cast<size_t>(run));
    EXPECT_EQ(WaitEntries(output_ + runs.back() + L"\\", 4),
              (std::vector<std::wstring>{L"001_ImageBack.jpg", L"001_ImageFront.jpg", L"002_ImageBack.jpg",
                                         L"002_ImageFront.jpg"}))
        << run;
    ASSERT_TRUE(WaitFor([&] { return sim.Calls("event").size() == 3u * run; })) << run;  // two checks, the end
    EXPECT_TRUE(WaitFor([&] { return MicrText() == L"T021000021T 987654321O 1002"; }));
    EXPECT_EQ(OpenMessages(), L"");
    // The program has taken in the end: Scan starts the next run.
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main_, IDC_SCAN)) != FALSE; })) << run;
  }
}

TEST_F(Imagebench, ScansACardWithoutMicr) {
  SimSession sim("delay 20\ndocument label=\"Card 1\"\n");
  Launch();
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  Configure({IDC_MEDIA_CARD, IDC_TYPE_RGB});
  ProgramDriver::Post(main_, IDC_SCAN);
  std::vector<std::wstring> runs = WaitEntries(output_, 1);
  ASSERT_EQ(runs.size(), 1u);
  const std::wstring folder = output_ + runs[0] + L"\\";
  std::vector<std::wstring> files = WaitEntries(folder, 2);
  EXPECT_EQ(files, (std::vector<std::wstring>{L"001_ImageBack.jpg", L"001_ImageFront.jpg"}));
  DecodedImage d = DecodeImageFile(folder + L"001_ImageFront.jpg");
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 675u);  // 3.375 inches at 200 dpi
  EXPECT_EQ(d.height, 425u);
  Sleep(300);
  EXPECT_EQ(ProgramDriver::TextOf(GetDlgItem(main_, IDC_MICR_TEXT)), L"");
  EXPECT_TRUE(sim.Calls("KsGetMicrText").empty());
  EXPECT_EQ(sim.Calls("KsScanContinuous 1 33").size(), 1u);
  EXPECT_EQ(sim.Calls("KsSelectScanUnit 1 1").size(), 1u);
  EXPECT_TRUE(sim.Calls("KsScanContinuous 1 53").empty());  // no MICR or option set-up for cards
}

TEST_F(Imagebench, ErrorEventsShowTheirTextsAndNames) {
  SimSession sim(
      "delay 20\n"
      "error -1010\n"
      "error -1030 hold=1\n"
      "error -1020 gone\n"
      "error -5\n"
      "error -1040 continue\n"
      "document micr=\"T1T 2O 3\"\n");
  Launch();
  std::wstring text;
  auto cancels = [&] { return sim.Calls("KsCancelError").size(); };

  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(program_.Answer(L"ERR_PAPER_PILED(-1010)", text));
  EXPECT_EQ(text, L"Double feed is detected.");
  ASSERT_TRUE(WaitFor([&] { return cancels() == 1; }));

  ProgramDriver::Post(main_, IDC_SCAN);
  for (int i = 0; i < 2; ++i) {  // shown until the status no longer reports the open cover
    ASSERT_TRUE(program_.Answer(L"Cover Open", text)) << i;
    EXPECT_EQ(text, L"Cover is open.\nClose the cover and then click OK.");
  }
  ASSERT_TRUE(WaitFor([&] { return cancels() == 2; }));
  EXPECT_EQ(program_.FindWindowTitled(L"Cover Open"), nullptr);

  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(program_.Answer(L"Paper Jam Error", text));
  EXPECT_EQ(text, L"Paper jam occurred.\nRemove jammed paper and then click OK.");
  ASSERT_TRUE(WaitFor([&] { return cancels() == 3; }));  // the status cannot be read: the loop ends

  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(program_.Answer(L"ERR", text));
  EXPECT_EQ(text, L"-5");
  ASSERT_TRUE(WaitFor([&] { return cancels() == 4; }));

  ProgramDriver::Post(main_, IDC_SCAN);  // a MICR warning passes silently; the check follows
  ASSERT_TRUE(WaitFor([&] { return ProgramDriver::TextOf(GetDlgItem(main_, IDC_MICR_TEXT)) == L"T1T 2O 3"; }));
  EXPECT_EQ(cancels(), 4u);

  ASSERT_TRUE(WaitFor([&] { return !sim.Calls("event 1 204").empty(); }));
  ProgramDriver::Post(main_, IDC_CANCEL_SCAN);  // not scanning
  ASSERT_TRUE(program_.Answer(L"ERR_WITHOUT_CB (-130)", text));
  EXPECT_EQ(text, L"The scanner is not in operation.\n Call it while the scanner is scanning.");
  ASSERT_TRUE(WaitFor([&] { return cancels() == 5; }));
}

TEST_F(Imagebench, NoDeviceHandleMeansNoScanner) {
  SimSession sim("open 0\n");
  ASSERT_TRUE(program_.Start(L"Imagebench.exe"));
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"ERR_NO_PRINTER (-30)", text));
  EXPECT_EQ(text, L"Cannot communicate with the scanner.\nMake sure the scanner is connected and is powered on.");
  DWORD code = 1;
  EXPECT_TRUE(program_.WaitExit(10000, &code));
  EXPECT_TRUE(sim.Calls("KsSetStatusCallback").empty());
}

TEST_F(Imagebench, ASecondStartFindsTheFirst) {
  SimSession sim("");
  Launch();
  ShowWindow(main_, SW_MINIMIZE);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(main_) != FALSE; }));
  ProgramDriver second;
  ASSERT_TRUE(second.Start(L"Imagebench.exe"));
  std::wstring text;
  ASSERT_TRUE(second.Answer(L"Duplicate Running", text));
  EXPECT_EQ(text, L"Already launched the application.");
  DWORD code = 1;
  EXPECT_TRUE(second.WaitExit(10000, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(main_); }));  // restored
  EXPECT_FALSE(program_.HasExited());
  EXPECT_EQ(sim.Calls("KsOpenDevice").size(), 1u);  // the second start never opened the scanner
}

TEST_F(Imagebench, ConfigurationDialogKeepsItsChoicesConsistent) {
  SimSession sim("delay 1\ndocument\n");
  Launch();
  ProgramDriver::Post(main_, IDC_CONFIGURATION);
  HWND dialog = program_.WaitWindow(L"Configuration");
  ASSERT_NE(dialog, nullptr);
  HWND combo = GetDlgItem(dialog, IDC_RESOLUTION);
  auto selected = [&] { return ProgramDriver::TextOf(combo); };
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(selected(), L"200dpi x 200dpi");
  SendMessageW(combo, CB_SETCURSEL, 1, 0);  // 240
  EXPECT_EQ(selected(), L"240dpi x 240dpi");
  ProgramDriver::Click(dialog, IDC_TYPE_RGB_IR);
  ProgramDriver::Click(dialog, IDC_MEDIA_CARD);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(selected(), L"300dpi x 300dpi");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_TYPE_RGB_IR)));  // no IR scanning of cards
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, IDC_TYPE_IR), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_RGB_COLOR)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_RGB_BW)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_IR_BW)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_IR_GRAY)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FONT_CMC7)));
  ProgramDriver::Click(dialog, IDC_MEDIA_CHECK);
  EXPECT_EQ(selected(), L"300dpi x 300dpi");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_TYPE_RGB_IR)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_FONT_CMC7)));
  ProgramDriver::Post(dialog, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  ProgramDriver::Post(main_, IDC_SCAN);  // IR at 300 dpi
  ASSERT_TRUE(WaitFor([&] { return sim.Calls("KsGetScanImage").size() >= 4; }));
  EXPECT_EQ(sim.Calls("KsSetImageType 1 1").size(), 2u);
  EXPECT_EQ(sim.Calls("KsGetScanImage 1 1 face=0 kind=1 bits=8 format=3 dpi=300").size(), 1u);
}

TEST_F(Imagebench, CancelScanWhileScanning) {
  std::string script = "delay 400\n";
  for (int i = 0; i < 20; ++i) script += "document\n";
  SimSession sim(script);
  Launch();
  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(WaitFor([&] { return !sim.Calls("KsScanContinuous 1 0").empty(); }));
  ProgramDriver::Post(main_, IDC_CANCEL_SCAN);
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"ERR_ABORT (-430)", text));
  EXPECT_EQ(text, L"Reading operation is canceled.");
  ASSERT_TRUE(WaitFor([&] { return sim.Calls("KsCancelError").size() == 1; }));
  EXPECT_EQ(sim.Calls("KsCancelScan").size(), 1u);
  // Stopped before its first check, the run saved nothing and leaves no folder.
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main_, IDC_SCAN)) != FALSE; }));
  EXPECT_TRUE(Entries(output_).empty());
}

TEST_F(Imagebench, FailedCleaningIsReported) {
  SimSession sim("delay 20\nfail KsMicrCleaning -1100\ndocument micr=T1T\n");
  Launch();
  std::wstring text;
  ProgramDriver::Post(main_, IDC_MICR_CLEANING);
  ASSERT_TRUE(program_.Answer(L"ERR_PAPER_INSERT(-1100)", text));
  ASSERT_TRUE(WaitFor([&] { return sim.Calls("KsCancelError").size() == 1; }));
}

// A run folder that cannot be made (its parent is missing) is said once, and no scan starts,
// whatever is to be saved.
TEST_F(Imagebench, ARunFolderThatCannotBeMadeStopsTheScanWithOneMessage) {
  struct Case {
    bool images, micr;
  } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.images) + std::to_string(c.micr));
    SimSession sim(kTwoChecks);
    Launch();
    const std::wstring missing = output_ + L"missing\\deeper\\";
    SetOutputFolder(missing);
    if (!c.images) ProgramDriver::Click(main_, IDC_SAVE_IMAGE);  // on at start
    if (c.micr) ProgramDriver::Click(main_, IDC_SAVE_MICR);      // off at start
    ProgramDriver::Post(main_, IDC_SCAN);
    if (c.images && !c.micr) {
      CreateDirectoryW(L"screens", nullptr);
      ASSERT_NE(program_.WaitWindow(L"Fail to Create Folder"), nullptr);
      testkit::TakeScreenshot(L"screens\\imagebench_no_run_folder.png");
    }
    std::wstring text;
    ASSERT_TRUE(program_.Answer(L"Fail to Create Folder", text));
    // The run's folder, the system's reason and that nothing was started.
    EXPECT_EQ(StampHidden(text, missing),
              L"Cannot create a folder.\n" + missing + L"<stamp>\\\nPath not found.\nThe scan is not started.");
    Sleep(1000);  // time for a scan to bring its checks, had it started
    EXPECT_EQ(OpenMessages(), L"");
    EXPECT_TRUE(sim.Calls("KsScanContinuous").empty());
    EXPECT_EQ(MicrText(), L"");
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(Entries(output_).empty());
    TearDown();
    main_ = nullptr;
    output_.clear();
  }
}

// Saving switched on while a run scans, with no folder to be made: one message for the run,
// and the run goes on to its last check.
TEST_F(Imagebench, SavingSwitchedOnMidRunWithoutAFolderIsSaidOnce) {
  std::string script = "delay 400\n";
  for (int i = 1; i <= 4; ++i) script += "document micr=T" + std::to_string(i) + "T\n";
  SimSession sim(script);
  Launch();
  const std::wstring missing = output_ + L"missing\\deeper\\";
  SetOutputFolder(missing);
  ProgramDriver::Click(main_, IDC_SAVE_IMAGE);  // nothing to save: the scan starts
  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(WaitFor([&] { return !sim.Calls("KsScanContinuous").empty(); }));
  ProgramDriver::Click(main_, IDC_SAVE_IMAGE);
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"Fail to Create Folder", text));
  EXPECT_EQ(StampHidden(text, missing),
            L"Cannot create a folder.\n" + missing + L"<stamp>\\\nPath not found.\nThis scan saves no files.");
  ASSERT_TRUE(WaitFor([&] { return MicrText() == L"T4T"; })) << MicrText();
  Sleep(500);
  EXPECT_EQ(OpenMessages(), L"");
  EXPECT_TRUE(Entries(output_).empty());
}

// Escape and the close box in the configuration dialog leave the configuration as it was.
TEST_F(Imagebench, ACancelledConfigurationChangesNothing) {
  SimSession sim("delay 20\ndocument\n");
  Launch();
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    ProgramDriver::Post(main_, IDC_CONFIGURATION);
    HWND dialog = program_.WaitWindow(L"Configuration");
    ASSERT_NE(dialog, nullptr);
    ProgramDriver::Click(dialog, IDC_TYPE_RGB_IR);
    ProgramDriver::Click(dialog, IDC_MEDIA_CARD);
    if (way == 0) {
      // The key as the user presses it: the dialog's own message loop turns it into IDCANCEL.
      HWND focus = GetDlgItem(dialog, IDC_MEDIA_CARD);
      PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    } else if (way == 1) {
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    } else {
      ProgramDriver::Post(dialog, IDCANCEL);
    }
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(main_, IDC_PREVIEW1)));  // still RGB or IR alone
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(main_, IDC_PREVIEW3)));
  }
  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(WaitFor([&] { return !sim.Calls("KsScanContinuous").empty(); }));
  EXPECT_TRUE(sim.Calls("KsScanContinuous 1 33").empty());  // a check scan, as before
  EXPECT_FALSE(program_.HasExited());
}

// The folder picker closed with Cancel or its close box leaves the output folder as it was.
TEST_F(Imagebench, ACancelledFolderPickerKeepsTheFolder) {
  SimSession sim("delay 20\ndocument\n");
  Launch();
  for (UINT close : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
    ProgramDriver::Post(main_, IDC_BROWSE);
    ASSERT_TRUE(WaitFor([&] { return program_.Dialogs().size() == 2; }));
    for (HWND h : program_.Dialogs()) {
      if (h == main_) continue;
      ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(FindWindowExW(h, nullptr, L"SysTreeView32", nullptr)) != FALSE; }));
      if (close == WM_COMMAND) PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
      else PostMessageW(h, WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return program_.Dialogs().size() == 1; }));
    EXPECT_EQ(ProgramDriver::TextOf(GetDlgItem(main_, IDC_OUTPUT_FOLDER)), output_);
  }
  EXPECT_FALSE(program_.HasExited());
}

namespace {

// A font in this process like one the program's windows use; the program's own font handles
// mean nothing here.
class TestFont {
 public:
  explicit TestFont(const LOGFONTW& font) : font_(CreateFontIndirectW(&font)) {}
  ~TestFont() { DeleteObject(font_); }
  operator HFONT() const { return font_; }

  // As the dialog templates ask: "MS Shell Dlg" at `points`.
  static LOGFONTW Dialog(int points) {
    LOGFONTW f{};
    HDC screen = GetDC(nullptr);
    f.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    f.lfCharSet = DEFAULT_CHARSET;
    wcscpy(f.lfFaceName, L"MS Shell Dlg");
    return f;
  }
  // The system's message font, which message boxes use.
  static LOGFONTW Message() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont;
  }

 private:
  HFONT font_;
};

}  // namespace

// Every caption and label of the program's windows shows its whole text at the dialog font.
// The screens are kept in screens\ for a person to look at.
TEST_F(Imagebench, EveryTextShowsWhole) {
  const TestFont dialogFont(TestFont::Dialog(8)), messageFont(TestFont::Message());
  const std::vector<std::wstring> none;
  SimSession sim(std::string(kTwoChecks) + "error -1030\nfail KsMicrCleaning -60\n");
  CreateDirectoryW(L"screens", nullptr);
  Launch();
  {
    const TestFont large(TestFont::Dialog(14));  // the check itself finds a cut text
    EXPECT_NE(testkit::ClippedTexts(main_, large), none);
  }
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  ProgramDriver::Post(main_, IDC_SCAN);
  HWND box = program_.WaitWindow(L"Cover Open");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MicrText(), L"T021000021T 987654321O 1002");
  EXPECT_EQ(testkit::ClippedTexts(main_, dialogFont), none);
  EXPECT_EQ(testkit::ClippedTexts(box, messageFont), none);
  testkit::TakeScreenshot(L"screens\\imagebench_cover_open.png");
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"Cover Open", text));

  ProgramDriver::Post(main_, IDC_MICR_CLEANING);  // the longest message
  box = program_.WaitWindow(L"ERR_HANDLE (-60)");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(testkit::ClippedTexts(box, messageFont), none);
  testkit::TakeScreenshot(L"screens\\imagebench_error.png");
  ASSERT_TRUE(program_.Answer(L"ERR_HANDLE (-60)", text));

  ProgramDriver::Post(main_, IDC_CONFIGURATION);
  HWND dialog = program_.WaitWindow(L"Configuration");
  ASSERT_NE(dialog, nullptr);
  ProgramDriver::Click(dialog, IDC_MEDIA_CARD);
  EXPECT_EQ(testkit::ClippedTexts(dialog, dialogFont), none);
  testkit::TakeScreenshot(L"screens\\imagebench_configuration.png");
  ProgramDriver::Post(dialog, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

  // The folder picker opens at the output folder: the documents folder, as at start.
  wchar_t documents[MAX_PATH] = L"";
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
  SetOutputFolder(std::wstring(documents) + L"\\");
  ProgramDriver::Post(main_, IDC_BROWSE);
  ASSERT_TRUE(WaitFor([&] { return program_.Dialogs().size() == 2; }));
  for (HWND h : program_.Dialogs()) {
    if (h == main_) continue;
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(FindWindowExW(h, nullptr, L"SysTreeView32", nullptr)) != FALSE; }));
    Sleep(1500);  // the folder tree fills and paints, for the screenshot
    EXPECT_EQ(ProgramDriver::TextOf(FindWindowExW(h, nullptr, L"Edit", nullptr)), L"Documents");
    EXPECT_EQ(testkit::ClippedTexts(h, dialogFont), none);
    testkit::TakeScreenshot(L"screens\\imagebench_select_folder.png");
    PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
  }
  ASSERT_TRUE(WaitFor([&] { return program_.Dialogs().size() == 1; }));
}

// Enter and Escape in the output folder field neither end the program nor stop its scan: the
// scan runs on to its last check with the user's folder and options kept. Exit and the close
// box end it.
TEST_F(Imagebench, EnterAndEscapeKeepTheProgramAndItsScan) {
  std::string script = "delay 300\n";
  for (int i = 1; i <= 4; ++i) script += "document micr=T" + std::to_string(i) + "T\n";
  SimSession sim(script);
  Launch();
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  ProgramDriver::Post(main_, IDC_SCAN);
  ASSERT_TRUE(WaitFor([&] { return MicrText() == L"T1T"; })) << MicrText();
  HWND folder = GetDlgItem(main_, IDC_OUTPUT_FOLDER);
  PostMessageW(folder, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));  // the user's focus is in the field
  PostMessageW(folder, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  testkit::PostKey(folder, VK_RETURN);
  testkit::PostKey(folder, VK_ESCAPE);
  // A click posted after the keys: once it shows, the keys have been handled.
  PostMessageW(GetDlgItem(main_, IDC_SAVE_IMAGE), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] {
    return !IsWindow(main_) || SendMessageW(GetDlgItem(main_, IDC_SAVE_IMAGE), BM_GETCHECK, 0, 0) == BST_UNCHECKED;
  }));
  ASSERT_TRUE(IsWindow(main_)) << "a key ended the program";
  EXPECT_FALSE(program_.HasExited());
  EXPECT_TRUE(WaitFor([&] { return MicrText() == L"T4T"; })) << MicrText();
  EXPECT_TRUE(sim.Calls("KsCancelScan").empty());
  EXPECT_TRUE(sim.Calls("KsCloseDevice").empty());
  EXPECT_EQ(ProgramDriver::TextOf(folder), output_);
  EXPECT_EQ(SendMessageW(GetDlgItem(main_, IDC_SAVE_MICR), BM_GETCHECK, 0, 0), BST_CHECKED);
  std::vector<std::wstring> runs = Entries(output_);
  ASSERT_EQ(runs.size(), 1u);
  const std::wstring run = output_ + runs[0] + L"\\";
  for (const wchar_t* name : {L"001_Micr.txt", L"002_Micr.txt", L"003_Micr.txt", L"004_Micr.txt"})
    EXPECT_TRUE(WaitFor([&] { return GetFileAttributesW((run + name).c_str()) != INVALID_FILE_ATTRIBUTES; }))
        << std::string(name, name + wcslen(name));

  struct Way {
    const char* name;
    std::function<void(HWND)> end;
  } ways[] = {
      {"Exit", [](HWND main) { ProgramDriver::Post(main, IDC_EXIT); }},
      {"close box", [](HWND main) { PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Way& way : ways) {
    if (!main_) Launch();
    testkit::PostKey(GetDlgItem(main_, IDC_OUTPUT_FOLDER), VK_ESCAPE);
    way.end(main_);
    DWORD code = 1;
    EXPECT_TRUE(program_.WaitExit(10000, &code)) << way.name;
    EXPECT_EQ(code, 0u) << way.name;
    program_.Kill();
    main_ = nullptr;
    RemoveTree(output_);
  }
}

// While a scan runs, Scan and the controls that decide where and what it scans are disabled,
// and a press that reaches the dialog anyway changes nothing, swept over the moment and the
// folder then typed in: every check's files land in the run's first folder, with no message.
// When the scan ends the controls come back, and the next Scan takes the folder typed in.
TEST_F(Imagebench, ASecondScanPressDuringAScanChangesNothing) {
  std::string script = "delay 300\n";
  for (int i = 1; i <= 6; ++i) script += "document micr=T" + std::to_string(i) + "T\n";
  SimSession sim(script);
  CreateDirectoryW(L"screens", nullptr);
  Launch();
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  const std::wstring later = output_ + L"later\\";
  ASSERT_TRUE(CreateDirectoryW(later.c_str(), nullptr));
  const int idleOnly[] = {IDC_SCAN, IDC_CONFIGURATION, IDC_MICR_CLEANING, IDC_OUTPUT_FOLDER, IDC_BROWSE};
  const int always[] = {IDC_CANCEL_SCAN, IDC_EXIT, IDC_SAVE_MICR, IDC_SAVE_IMAGE};
  auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(main_, id)) != FALSE; };
  auto focused = [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &info);
    return GetDlgCtrlID(info.hwndFocus);
  };

  // Started from the keyboard: the focus leaves the disabled button for the read-only MICR field.
  SendMessageW(main_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(main_, IDC_SCAN)), TRUE);
  testkit::PostKey(GetDlgItem(main_, IDC_SCAN), VK_SPACE);
  ASSERT_TRUE(WaitFor([&] { return !sim.Calls("KsScanContinuous 1 0").empty(); }));
  EXPECT_TRUE(WaitFor([&] { return focused() == IDC_MICR_TEXT; })) << focused();
  struct Press {
    const wchar_t* after;  // the MICR text shown when the press comes
    std::wstring folder;   // typed into the folder field first
  } presses[] = {{L"T1T", output_ + L"missing\\deeper\\"}, {L"T3T", later}};
  for (const Press& p : presses) {
    ASSERT_TRUE(WaitFor([&] { return MicrText() == p.after; })) << MicrText();
    for (int id : idleOnly) EXPECT_FALSE(enabled(id)) << id;
    for (int id : always) EXPECT_TRUE(enabled(id)) << id;
    if (p.after == presses[0].after) testkit::TakeScreenshot(L"screens\\imagebench_scanning.png");
    SetOutputFolder(p.folder);
    ProgramDriver::Post(main_, IDC_SCAN);
    ProgramDriver::Post(main_, IDC_CONFIGURATION);
  }
  // The scan's end gives the controls back, and the focus to Scan.
  WaitFor([&] {
    return std::all_of(std::begin(idleOnly), std::end(idleOnly), enabled) && focused() == IDC_SCAN;
  });
  for (int id : idleOnly) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_EQ(focused(), IDC_SCAN);
  EXPECT_EQ(MicrText(), L"T6T");
  EXPECT_EQ(OpenMessages(), L"");
  EXPECT_EQ(sim.Calls("KsScanContinuous 1 0").size(), 1u);  // one start
  std::vector<std::wstring> runs = Entries(output_);
  runs.erase(std::remove(runs.begin(), runs.end(), L"later"), runs.end());
  ASSERT_EQ(runs.size(), 1u);
  std::vector<std::wstring> files = Entries(output_ + runs[0] + L"\\");
  ASSERT_EQ(files.size(), 18u);
  for (int i = 1; i <= 6; ++i) {
    wchar_t name[32];
    swprintf(name, 32, L"%03d_Micr.txt", i);
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << i;
  }
  EXPECT_TRUE(Entries(later).empty());

  ProgramDriver::Post(main_, IDC_SCAN);  // the next run goes to the folder typed in
  ASSERT_TRUE(WaitFor([&] { return Entries(later).size() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return MicrText() == L"T1T"; })) << MicrText();
  ProgramDriver::Post(main_, IDC_CANCEL_SCAN);
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"ERR_ABORT (-430)", text));
  EXPECT_TRUE(WaitFor([&] { return enabled(IDC_SCAN); })) << "a cancelled scan ends too";
}

// With the output folder field empty, a scan that saves asks for a folder first: the folder
// picked takes the field and the run goes there; Cancel starts nothing. A scan that saves
// nothing needs no folder; saving switched on during it is refused once. Nothing goes into
// the program's working folder.
TEST_F(Imagebench, AnEmptyOutputFolderIsAskedFor) {
  wchar_t documents[MAX_PATH] = L"";
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
  const std::wstring documentsFolder = std::wstring(documents) + L"\\";
  const std::vector<std::wstring> workingBefore = Entries(ProgramDriver::BinFolder() + L"\\");
  struct Case {
    bool saving;
    UINT answer;  // to the folder picker; 0: no picker
  } cases[] = {{true, IDCANCEL}, {true, IDOK}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SimSession sim("delay 300\ndocument micr=T1T\ndocument micr=T2T\n");
    Launch();
    SetOutputFolder(L"");
    if (!c.saving) ProgramDriver::Click(main_, IDC_SAVE_IMAGE);
    const std::vector<std::wstring> documentsBefore = Entries(documentsFolder);
    ProgramDriver::Post(main_, IDC_SCAN);
    if (c.answer) {
      HWND picker = nullptr;
      ASSERT_TRUE(WaitFor([&] {
        for (HWND h : program_.Dialogs())
          if (h != main_ && IsWindowVisible(FindWindowExW(h, nullptr, L"SysTreeView32", nullptr))) picker = h;
        return picker != nullptr;
      }));
      Sleep(500);  // the picker selects its start folder
      EXPECT_EQ(ProgramDriver::TextOf(FindWindowExW(picker, nullptr, L"Edit", nullptr)), L"Documents");
      PostMessageW(picker, WM_COMMAND, c.answer, 0);
      ASSERT_TRUE(WaitFor([&] { return !IsWindow(picker); }));
    }
    if (c.answer == IDCANCEL) {
      Sleep(500);  // time for a scan to start, had it started
      EXPECT_TRUE(sim.Calls("KsScanContinuous 1 0").empty());
      EXPECT_EQ(ProgramDriver::TextOf(GetDlgItem(main_, IDC_OUTPUT_FOLDER)), L"");
    } else {
      ASSERT_TRUE(WaitFor([&] { return MicrText() == L"T1T"; }));
      if (!c.saving) {
        ProgramDriver::Click(main_, IDC_SAVE_MICR);
        std::wstring text;
        ASSERT_TRUE(program_.Answer(L"Fail to Create Folder", text));
        EXPECT_EQ(text, L"No output folder is given, so this scan saves no files.");
      }
      ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main_, IDC_SCAN)) != FALSE; }));
      EXPECT_EQ(MicrText(), L"T2T");
    }
    if (c.answer == IDOK) {
      EXPECT_EQ(ProgramDriver::TextOf(GetDlgItem(main_, IDC_OUTPUT_FOLDER)), documentsFolder);
      std::vector<std::wstring> added;
      for (const std::wstring& n : Entries(documentsFolder))
        if (std::find(documentsBefore.begin(), documentsBefore.end(), n) == documentsBefore.end()) added.push_back(n);
      ASSERT_EQ(added.size(), 1u);
      EXPECT_EQ(WaitEntries(documentsFolder + added[0] + L"\\", 4),
                (std::vector<std::wstring>{L"001_ImageBack.jpg", L"001_ImageFront.jpg", L"002_ImageBack.jpg",
                                           L"002_ImageFront.jpg"}));
      RemoveTree(documentsFolder + added[0] + L"\\");
    }
    EXPECT_EQ(OpenMessages(), L"");
    TearDown();
    main_ = nullptr;
    output_.clear();
  }
  EXPECT_EQ(Entries(ProgramDriver::BinFolder() + L"\\"), workingBefore);
}

// Checks that come faster than the program shows and saves them leave the window answering:
// presses posted behind the first check are taken before the program has worked through the
// rest. A second Scan changes nothing and starts no run after the end; Cancel stops the run
// (the checks not yet shown are neither shown nor saved); Exit and the close box end the
// program at once.
TEST_F(Imagebench, ChecksComingFastLeaveTheWindowAnswering) {
  struct Case {
    const char* delay;  // none: the scanner's own
    const char* press;
    std::function<void(HWND)> act;
  } cases[] = {
      {"delay 1\n", "Cancel", [](HWND main) { ProgramDriver::Post(main, IDC_CANCEL_SCAN); }},
      {"", "Cancel", [](HWND main) { ProgramDriver::Post(main, IDC_CANCEL_SCAN); }},
      {"delay 1\n", "Exit", [](HWND main) { ProgramDriver::Post(main, IDC_EXIT); }},
      {"delay 1\n", "close box", [](HWND main) { PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  const size_t kChecks = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.delay) + c.press);
    std::string script = c.delay;
    for (size_t i = 1; i <= kChecks; ++i) script += "document micr=T" + std::to_string(i) + "T\n";
    SimSession sim(script);
    Launch();
    ProgramDriver::Post(main_, IDC_SCAN);
    ASSERT_TRUE(WaitFor([&] { return !MicrText().empty(); }));
    ProgramDriver::Post(main_, IDC_SCAN);
    c.act(main_);
    const bool cancel = std::string(c.press) == "Cancel";
    if (cancel) {
      if (!*c.delay) {
        CreateDirectoryW(L"screens", nullptr);
        ASSERT_NE(program_.WaitWindow(L"ERR_ABORT (-430)"), nullptr);
        testkit::TakeScreenshot(L"screens\\imagebench_fast_checks_cancelled.png");
      }
      std::wstring text;
      ASSERT_TRUE(program_.Answer(L"ERR_ABORT (-430)", text));
      EXPECT_EQ(text, L"Reading operation is canceled.");
      ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(main_, IDC_SCAN)) != FALSE; }));
      EXPECT_FALSE(WaitFor([&] { return !OpenMessages().empty(); }, 500)) << OpenMessages();
    } else {
      EXPECT_TRUE(program_.WaitExit(10000));
    }
    // The checks the program took up (fetched a front image of for the screen) before the press.
    size_t taken = 0;
    for (const std::string& line : sim.Calls("KsGetScanImage "))
      if (line.find(" face=0 ") != std::string::npos && line.find(" format=3 ") != std::string::npos) ++taken;
    EXPECT_LT(taken, kChecks / 2);
    EXPECT_EQ(sim.Calls("KsScanContinuous 1 0").size(), 1u);  // no second run
    std::vector<std::wstring> runs = Entries(output_);
    ASSERT_LE(runs.size(), 1u);
    if (cancel) {
      // What was saved is what was shown: each check's front and back up to the last one shown.
      const std::wstring last = MicrText();
      ASSERT_EQ(runs.size(), 1u);
      const std::vector<std::wstring> files = Entries(output_ + runs[0] + L"\\");
      EXPECT_EQ(L"T" + std::to_wstring(files.size() / 2) + L"T", last);
      EXPECT_EQ(files.size() % 2, 0u);
      TearDown();
    }
    program_.Kill();
    main_ = nullptr;
    RemoveTree(output_);
    output_.clear();
  }
}

// A scan started from the keyboard takes the focus to the read-only MICR field: Space, Enter
// and Escape pressed again there change nothing, Tab reaches Cancel, and at the end the focus
// is on Scan again.
TEST_F(Imagebench, RepeatedKeysDuringAScanChangeNothing) {
  std::string script = "delay 300\n";
  for (int i = 1; i <= 3; ++i) script += "document micr=T" + std::to_string(i) + "T\n";
  SimSession sim(script);
  Launch();
  ProgramDriver::Click(main_, IDC_SAVE_MICR);
  auto focus = [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &info);
    return info.hwndFocus;
  };
  auto press = [&](UINT key) { testkit::PostKey(focus(), key); };
  SendMessageW(main_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(main_, IDC_SCAN)), TRUE);
  press(VK_SPACE);
  ASSERT_TRUE(WaitFor([&] { return !sim.Calls("KsScanContinuous 1 0").empty(); }));
  Sleep(300);
  for (UINT key : {VK_SPACE, VK_RETURN, VK_ESCAPE, VK_SPACE}) press(key);
  if (WaitFor([&] { return MicrText() == L"T2T"; })) {
    CreateDirectoryW(L"screens", nullptr);
    testkit::TakeScreenshot(L"screens\\imagebench_scan_focus.png");
  }
  EXPECT_TRUE(WaitFor([&] { return MicrText() == L"T3T"; })) << MicrText();
  EXPECT_TRUE(WaitFor([&] { return GetDlgCtrlID(focus()) == IDC_SCAN; })) << GetDlgCtrlID(focus());
  EXPECT_TRUE(sim.Calls("KsCancelScan").empty());
  EXPECT_EQ(sim.Calls("KsScanContinuous 1 0").size(), 1u);
  EXPECT_EQ(OpenMessages(), L"");
  std::vector<std::wstring> runs = Entries(output_);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(WaitEntries(output_ + runs[0] + L"\\", 9).size(), 9u);

  press(VK_SPACE);  // the next scan
  ASSERT_TRUE(WaitFor([&] { return sim.Calls("KsScanContinuous 1 0").size() == 2; }));
  ASSERT_TRUE(WaitFor([&] { return GetDlgCtrlID(focus()) == IDC_MICR_TEXT; })) << GetDlgCtrlID(focus());
  press(VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return GetDlgCtrlID(focus()) == IDC_CANCEL_SCAN; })) << GetDlgCtrlID(focus());
  press(VK_SPACE);
  std::wstring text;
  ASSERT_TRUE(program_.Answer(L"ERR_ABORT (-430)", text));
  EXPECT_TRUE(WaitFor([&] { return GetDlgCtrlID(focus()) == IDC_SCAN; })) << GetDlgCtrlID(focus());
}
