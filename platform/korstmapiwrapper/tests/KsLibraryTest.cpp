// KorStmApiWrapper.dll as a program sees it: loaded by name, functions bound by name.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "DecodedImage.h"
#include "korstm/KsApi.h"

namespace {

struct Event {
  DWORD transaction;
  DWORD event;
  int error;
};

// Guards g_events, which the status callback fills during a scan while the test thread waits for
// it.
std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<Event> g_events;

// Must be a plain function, so the events go to globals. The lock is held only for the append, and
// the wake-up lets WaitForScanEnd look at the newest event.
int CALLBACK OnStatus(DWORD transaction, DWORD event, int error, void*) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_events.push_back({transaction, event, error});
  g_changed.notify_all();
  return 0;
}

// Declares a member named like the export and binds it by that same name, so PFN_ type, member and
// export string cannot drift apart. It reads module, which has to be initialised earlier in the
// class.
#define KS_FN(name) PFN_##name name = KsBind<PFN_##name>(module, #name)

class KsLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event list is global and would otherwise still hold the events of the test before.
    g_events.clear();
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    // The device is shared by the whole process, so one left open would make the next test's open
    // answer KS_ERR_OPENED. A failed open leaves the handle at 0 and there is nothing to close.
    if (handle > 0) KsCloseDevice(handle);
    SetEnvironmentVariableA("KSSIM_SCRIPT", nullptr);
    if (!script.empty()) remove(script.c_str());
  }

  // Opens the device with this script.
  int OpenWith(const char* text) {
    char dir[MAX_PATH], file[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "kss", 0, file);
    script = file;
    FILE* f = fopen(file, "wb");
    fputs(text, f);
    fclose(f);
    // Has to be set before the open below, which takes its answers from this script.
    SetEnvironmentVariableA("KSSIM_SCRIPT", file);
    int r = KsOpenDevice(2, "VQ-K700R,VQ-K300R");
    // Only a positive result is a handle; zero and the negative codes go back to the test without
    // being kept for TearDown.
    if (r > 0) handle = r;
    return r;
  }

  // Waits until the scan-end event has arrived.
  std::vector<Event> WaitForScanEnd() {
    std::unique_lock<std::mutex> lock(g_mutex);
    // Returns as soon as the newest event is the scan end. After 20 seconds it gives up and the
    // events so far are returned, so a hung scan shows as a wrong event count in the caller. A
    // test that scans twice must clear g_events first, or the old scan end satisfies the wait at
    // once.
    g_changed.wait_for(lock, std::chrono::seconds(20), [] {
      return !g_events.empty() && g_events.back().event == KS_EVENT_SCAN_END;
    });
    // The copy is made while the lock is still held, so the caller can read it freely.
    return g_events;
  }

  // Sets both faces to an image type, the way a program prepares a scan.
  void SetupScan(BYTE media, BYTE type, int documents) {
    ASSERT_EQ(KsSelectScanUnit(handle, media), 0);
    ASSERT_EQ(KsSetDocumentCount(handle, documents), 0);
    ASSERT_EQ(KsSetTransactionNumber(handle, 1), 0);
    // The image type applies to the face selected just before it, so each face needs its own pair
    // of calls.
    for (int face = 0; face < 2; ++face) {
      ASSERT_EQ(KsSelectScanFace(handle, face), 0);
      ASSERT_EQ(KsSetImageType(handle, type), 0);
    }
    // A scan without a callback is refused with KS_ERR_WITHOUT_CB, so this has to come before
    // KsScanContinuous.
    ASSERT_EQ(KsSetStatusCallback(handle, OnStatus), 0);
  }

  int GetImage(DWORD transaction, int face, int kind, BYTE bits, int format, int dpi, std::vector<BYTE>& data,
               KsImageInfo& info) {
    // Face, kind, quality and format are settings kept by the device, and the fetch below uses
    // them. The first call that fails ends the chain, and its code is what the test sees.
    int r = KsSelectScanFace(handle, face);
    if (!r) r = KsSelectScanImage(handle, kind);
    if (!r) r = KsSetImageQuality(handle, bits, 0, bits == 24 ? '1' : '0', bits == 24 ? '1' : '2');
    if (!r) r = KsSetImageFormat(handle, format);
    if (r) return r;
    memset(&info, 0, sizeof info);
    // The caller fills in size, version and resolution before the fetch; the zeroed rest is for
    // the library to answer.
    info.size = KS_IMAGE_STRUCT_SIZE;
    info.version = KS_VERSION_100;
    info.resolution = static_cast<uint16_t>(dpi);
    r = KsGetScanImage(handle, transaction, &info);
    if (r) return r;
    // The picture comes back as a global memory handle stored in an integer field. The caller owns
    // it: it is copied out under the lock and then freed here, once for each successful fetch.
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(info.data));
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(memory));
    data.assign(p, p + info.dataSize);
    GlobalUnlock(memory);
    GlobalFree(memory);
    return 0;
  }

  HMODULE module = LoadLibraryA("KorStmApiWrapper.dll");  // before the bound functions
  int handle = 0;
  std::string script;
  KS_FN(KsOpenDevice);
  KS_FN(KsCloseDevice);
  KS_FN(KsSetStatusCallback);
  KS_FN(KsCancelStatusCallback);
  KS_FN(KsCancelError);
  KS_FN(KsGetStatus);
  KS_FN(KsGetCapability);
  KS_FN(KsSelectScanUnit);
  KS_FN(KsSetDocumentCount);
  KS_FN(KsScanContinuous);
  KS_FN(KsCancelScan);
  KS_FN(KsSetImageType);
  KS_FN(KsSelectScanFace);
  KS_FN(KsSetTransactionNumber);
  KS_FN(KsMicrClearSpaces);
  KS_FN(KsMicrCleaning);
  KS_FN(KsGetMicrText);
  KS_FN(KsSetImageQuality);
  KS_FN(KsSetImageFormat);
  KS_FN(KsGetScanImage);
  KS_FN(KsSelectScanImage);
};

// The second check carries a failed character read (-1050 with status 2 and detail 7), yet it is
// still a document and not an error item, so it passes through the scan like the first.
const char* kTwoChecks =
    "delay 1\n"
    "document label=\"Check 1\" micr=\"T021T 12O 1001\" account=12 bank=021 serial=1001 transit=021 checktype=1 "
    "country=1 onus=12O auxonus=1001\n"
    "document label=\"Check 2\" micr=\"T021T 12O 1002\" serial=1002 result=-1050 status=2 detail=7\n";

}  // namespace

TEST_F(KsLibrary, OpenAnswersTheScriptedResult) {
  EXPECT_EQ(OpenWith("open 0\n"), 0);
  handle = 0;
  EXPECT_EQ(OpenWith("open -30\n"), -30);
  handle = 0;
  EXPECT_EQ(OpenWith("document\n"), 1);
  // A second open is refused while the first is in force, and a handle other than the one given
  // out is refused as well.
  EXPECT_EQ(KsOpenDevice(2, "VQ-K700R"), KS_ERR_OPENED);
  EXPECT_EQ(KsCloseDevice(handle + 1), KS_ERR_HANDLE);
}

TEST_F(KsLibrary, StructuresAreReadAndWrittenByMode) {
  ASSERT_EQ(OpenWith(""), 1);
  std::vector<BYTE> scan(KS_SCAN_STRUCT_SIZE, 0);
  uint32_t size = KS_SCAN_STRUCT_SIZE;
  memcpy(scan.data(), &size, 4);
  // The low hex digit of the mode picks the structure group. With 0x30 the device fills the
  // caller's structure, with 0x10 it takes the structure over; the size in the first four bytes
  // must be set in both cases.
  ASSERT_EQ(KsScanContinuous(handle, scan.data(), 0x30), 0);
  uint32_t version = 0;
  memcpy(&version, scan.data() + 4, 4);
  EXPECT_EQ(version, 0x101u);
  // A changed byte makes the stored structure differ from the one first read, so the comparison
  // below proves that the write was kept.
  scan[28] = 9;
  ASSERT_EQ(KsScanContinuous(handle, scan.data(), 0x10), 0);
  std::vector<BYTE> again(scan.size(), 0);
  memcpy(again.data(), &size, 4);
  ASSERT_EQ(KsScanContinuous(handle, again.data(), 0x30), 0);
  EXPECT_EQ(again, scan);

  KsImageInfo image{};
  image.size = 38;  // not an image structure
  EXPECT_EQ(KsScanContinuous(handle, &image, 0x32), KS_ERR_PARAM);
  image.size = KS_IMAGE_STRUCT_SIZE;
  ASSERT_EQ(KsScanContinuous(handle, &image, 0x33), 0);
  EXPECT_EQ(image.resolution, 200);
  EXPECT_EQ(KsScanContinuous(handle, &image, 0x34), KS_ERR_PARAM);  // no group 4
  EXPECT_EQ(KsScanContinuous(handle, nullptr, 0x30), KS_ERR_PARAM);
}

TEST_F(KsLibrary, ScanRaisesOneEventPerDocumentWithImagesAndMicr) {
  ASSERT_EQ(OpenWith(kTwoChecks), 1);
  // A null structure with mode 0 starts a scan. No callback is set at this point, so the start is
  // refused.
  EXPECT_EQ(KsScanContinuous(handle, nullptr, 0), KS_ERR_WITHOUT_CB);
  SetupScan('0', 8, 0);
  ASSERT_EQ(KsMicrClearSpaces(handle, TRUE), 0);
  ASSERT_EQ(KsScanContinuous(handle, nullptr, 0), 0);
  std::vector<Event> events = WaitForScanEnd();
  // Two documents and the scan end. The document count of 0 set no limit here, so the whole script
  // was fed.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].transaction, 1u);
  EXPECT_EQ(events[0].event, 203u);
  EXPECT_EQ(events[1].transaction, 2u);
  EXPECT_EQ(events[1].event, 203u);
  // The failed character read of the second check does not show in its event; it appears only in
  // the KsGetMicrText answer below.
  EXPECT_EQ(events[1].error, 0);

  struct Case {
    int face, kind, bits, format, dpi;
    GUID raw;
    Gdiplus::PixelFormat pixels;  // 0: not checked
  } cases[] = {
      {0, 0, 24, KS_FORMAT_JPEG, 200, Gdiplus::ImageFormatJPEG, PixelFormat24bppRGB},
      {1, 1, 8, KS_FORMAT_JPEG, 100, Gdiplus::ImageFormatJPEG, 0},
      {0, 0, 1, KS_FORMAT_TIFF, 300, Gdiplus::ImageFormatTIFF, PixelFormat1bppIndexed},
      {0, 0, 24, KS_FORMAT_BMP, 120, Gdiplus::ImageFormatBMP, PixelFormat24bppRGB},
      {1, 1, 8, KS_FORMAT_BMP, 200, Gdiplus::ImageFormatBMP, PixelFormat8bppIndexed},
      {0, 1, 1, KS_FORMAT_BMP, 200, Gdiplus::ImageFormatBMP, PixelFormat1bppIndexed},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> data;
    KsImageInfo info{};
    // All cases fetch transaction 1 after the scan has ended: one scanned document can be fetched
    // many times, in another format, depth and resolution each time.
    ASSERT_EQ(GetImage(1, c.face, c.kind, static_cast<BYTE>(c.bits), c.format, c.dpi, data, info), 0);
    // A check measures 6 by 2.75 inches, so 200 dpi gives 1200 by 550 pixels and 120 dpi gives 720
    // by 330.
    EXPECT_EQ(info.width, 6u * c.dpi);
    EXPECT_EQ(info.height, static_cast<uint32_t>(2.75 * c.dpi));
    DecodedImage d = DecodeImageData(data.data(), data.size());
    ASSERT_TRUE(d.ok) << c.format << " " << c.bits;
    EXPECT_EQ(d.width, info.width);
    EXPECT_EQ(d.height, info.height);
    EXPECT_TRUE(IsEqualGUID(d.rawFormat, c.raw)) << c.format;
    // Files may round the resolution. BMP stores whole pixels per metre, so 120 dpi becomes 4724
    // and reads back as about 119.99.
    EXPECT_NEAR(d.dpiX, c.dpi, 0.5) << c.format << " " << c.dpi;
    EXPECT_NEAR(d.dpiY, c.dpi, 0.5) << c.format << " " << c.dpi;
    if (c.pixels) {
      EXPECT_EQ(d.format, c.pixels) << c.format << " " << c.bits;
    }
  }

  KsMicrInfo micr{};
  micr.size = KS_MICR_STRUCT_SIZE;
  ASSERT_EQ(KsGetMicrText(handle, 1, &micr), 0);
  // With space clearing on, the script's "T021T 12O 1001" comes back without its two blanks.
  EXPECT_STREQ(micr.text, "T021T12O1001");
  // Field 0 is the script's account value and field 3 its serial value.
  EXPECT_STREQ(micr.fields[0], "12");
  EXPECT_STREQ(micr.fields[3], "1001");
  EXPECT_STREQ(micr.auxOnUs, "1001");
  EXPECT_EQ(micr.checkType, 1);
  // The call itself succeeds for a document whose characters could not be read; the failure is in
  // the result, status and detail of the structure.
  ASSERT_EQ(KsGetMicrText(handle, 2, &micr), 0);
  EXPECT_EQ(micr.result, -1050);
  EXPECT_EQ(micr.status, 2);
  EXPECT_EQ(micr.detail, 7);
  // Only transactions 1 and 2 were given to documents.
  EXPECT_EQ(KsGetMicrText(handle, 3, &micr), KS_ERR_NOT_FOUND);
}

TEST_F(KsLibrary, ImageKindMustMatchTheImageType) {
  ASSERT_EQ(OpenWith("delay 1\ndocument\n"), 1);
  SetupScan('1', 0, 1);  // card, RGB colour only
  ASSERT_EQ(KsScanContinuous(handle, nullptr, 0), 0);
  // The one document and the scan end.
  ASSERT_EQ(WaitForScanEnd().size(), 2u);
  std::vector<BYTE> data;
  KsImageInfo info{};
  // Image type 0 leaves no image of kind 1 to fetch. After type 8, the check test gets both kinds.
  EXPECT_EQ(GetImage(1, 0, 1, 8, KS_FORMAT_BMP, 200, data, info), KS_ERR_NOT_SUPPORT);
  ASSERT_EQ(GetImage(1, 1, 0, 24, KS_FORMAT_BMP, 300, data, info), 0);
  // 3.375 times 300 is 1012.5, and the cast cuts it to 1012.
  EXPECT_EQ(info.width, static_cast<uint32_t>(3.375 * 300));  // card size
  KsMicrInfo micr{};
  micr.size = KS_MICR_STRUCT_SIZE;
  // The transaction exists, but a card has no character line to read, so the answer is not
  // KS_ERR_NOT_FOUND.
  EXPECT_EQ(KsGetMicrText(handle, 1, &micr), KS_ERR_NOT_EXEC);
}

TEST_F(KsLibrary, ScriptedErrorsStopScanningAndShowInTheStatus) {
  ASSERT_EQ(OpenWith("delay 1\ndocument\nerror -1040 continue\nerror -1030 hold=1\ndocument\n"
                     "error -1020 hold=2 gone\n"),
            1);
  SetupScan('0', 0, 0);
  ASSERT_EQ(KsScanContinuous(handle, nullptr, 0), 0);
  std::vector<Event> events = WaitForScanEnd();
  // The document, the -1040 error that lets the scan go on, the -1030 error that stops it, and the
  // scan end. The second document and the last error stay queued for the next scan.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].event, 203u);
  EXPECT_EQ(events[1].error, -1040);
  EXPECT_EQ(events[2].error, -1030);
  EXPECT_EQ(events[3].event, 204u);
  DWORD status = 0;
  ASSERT_EQ(KsGetStatus(handle, &status), 0);
  // The hold of 1 lasts for one status query: bit 0x20 is set in this answer and gone in the next.
  EXPECT_EQ(status, 0x40240020u);
  ASSERT_EQ(KsGetStatus(handle, &status), 0);
  EXPECT_EQ(status, 0x40240000u);
  EXPECT_EQ(KsScanContinuous(handle, nullptr, 0), KS_ERR_NOT_EXEC);  // the error is not cancelled yet
  ASSERT_EQ(KsCancelError(handle), 0);

  // Without this, WaitForScanEnd would return at once on the scan end of the first run.
  g_events.clear();
  ASSERT_EQ(KsScanContinuous(handle, nullptr, 0), 0);
  events = WaitForScanEnd();
  ASSERT_EQ(events.size(), 3u);
  // The scan resumes behind the error that stopped it. Only documents use up transaction numbers:
  // one was scanned before, so this one is 2 in spite of the two errors between them.
  EXPECT_EQ(events[0].transaction, 2u);
  EXPECT_EQ(events[1].error, -1020);
  EXPECT_EQ(KsGetStatus(handle, &status), KS_ERR_NO_PRINTER);  // the device is gone
}

TEST_F(KsLibrary, EveryScanFeedsTheStackThatWasPutBack) {
  ASSERT_EQ(OpenWith(kTwoChecks), 1);
  SetupScan('0', 0, 0);
  // The transaction number is set once, in SetupScan. Two checks take 1 and 2, so the second run
  // starts at 3 while the script starts again at its first check.
  for (DWORD first : {1u, 3u}) {  // the second run numbers on
    g_events.clear();
    ASSERT_EQ(KsScanContinuous(handle, nullptr, 0), 0);
    std::vector<Event> events = WaitForScanEnd();
    ASSERT_EQ(events.size(), 3u) << first;
    EXPECT_EQ(events[0].transaction, first);
    EXPECT_EQ(events[0].event, 203u);
    EXPECT_EQ(events[1].transaction, first + 1);
    EXPECT_EQ(events[1].event, 203u);
    KsMicrInfo micr{};
    micr.size = KS_MICR_STRUCT_SIZE;
    // The second check of either run must be found under its own number, with its own serial.
    ASSERT_EQ(KsGetMicrText(handle, first + 1, &micr), 0);
    EXPECT_STREQ(micr.fields[3], "1002");
  }
}

TEST_F(KsLibrary, AnEmptyHopperReportsNoPaper) {
  ASSERT_EQ(OpenWith("delay 1\n"), 1);
  SetupScan('0', 0, 0);
  // The second round shows that cancelling the error makes the device ready again, and that the
  // hopper is then still empty.
  for (int run = 0; run < 2; ++run) {
    g_events.clear();
    ASSERT_EQ(KsScanContinuous(handle, nullptr, 0), 0) << run;
    std::vector<Event> events = WaitForScanEnd();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, 201u);
    EXPECT_EQ(events[0].error, KS_ERR_PAPER_INSERT);
    EXPECT_EQ(events[1].event, 204u);
    EXPECT_EQ(KsScanContinuous(handle, nullptr, 0), KS_ERR_NOT_EXEC);  // until the error is cancelled
    ASSERT_EQ(KsCancelError(handle), 0);
  }
}

TEST_F(KsLibrary, CancelScanStopsARunAndFailsWhenIdle) {
  std::string text = "delay 200\n";
  // Twenty documents at a delay of 200 ms leave time for the calls below to arrive while the scan
  // is running.
  for (int i = 0; i < 20; ++i) text += "document\n";
  ASSERT_EQ(OpenWith(text.c_str()), 1);
  SetupScan('0', 0, 0);
  // With no scan to cancel the answer is this code, even though SetupScan has set a callback.
  EXPECT_EQ(KsCancelScan(handle, 0), KS_ERR_WITHOUT_CB);
  ASSERT_EQ(KsScanContinuous(handle, nullptr, 0), 0);
  EXPECT_EQ(KsMicrCleaning(handle), KS_ERR_EXEC_SCAN_CHECK_CONTINUOUS);
  EXPECT_EQ(KsScanContinuous(handle, nullptr, 0), KS_ERR_EXEC_SCAN_CHECK_CONTINUOUS);
  ASSERT_EQ(KsCancelScan(handle, 0), 0);
  std::vector<Event> events = WaitForScanEnd();
  // How many documents pass before the cancel takes hold depends on timing. Only the tail is
  // fixed: the abort event, then the scan end.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].error, KS_ERR_ABORT);
  EXPECT_EQ(KsMicrCleaning(handle), 0);
}

TEST_F(KsLibrary, ScriptedCallFailuresAndCapability) {
  ASSERT_EQ(OpenWith("ircard 1\nfail KsMicrCleaning -1100\n"), 1);
  // A scripted failure without a count strikes one call; the next one works normally.
  EXPECT_EQ(KsMicrCleaning(handle), -1100);
  EXPECT_EQ(KsMicrCleaning(handle), 0);
  BYTE buffer[80] = {};
  DWORD length = 80;
  ASSERT_EQ(KsGetCapability(handle, 112, &length, buffer), 0);
  EXPECT_NE(length, 0u);
  // The script's ircard setting shows as bit 0x20 in the first byte of capability 112.
  EXPECT_EQ(buffer[0] & 0x20, 0x20);
}
