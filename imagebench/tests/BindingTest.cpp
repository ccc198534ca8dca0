// The binding against the stand-in library and its simulated scanner.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

#include "../../platform/korstmapiwrapper/tests/DecodedImage.h"
#include "SimSession.h"
#include "imagebench/CApp.h"
#include "imagebench/ImageRequests.h"

namespace {

// Turns each event into a string. The mutex guards the list because events may arrive on another
// thread while the test waits.
struct Recorder : IScanEvents {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> events;
  void Add(const std::string& e) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(e);
    changed.notify_all();
  }
  void OnStatus(int code) override { Add("status " + std::to_string(code)); }
  void OnImageReady(DWORD t) override { Add("image " + std::to_string(t)); }
  void OnMicrReady(DWORD t) override { Add("micr " + std::to_string(t)); }
  void OnScanEnd() override { Add("end"); }
  // Returns a copy of the list once count events are there or 20 seconds have passed, so a missing
  // event shows as a failed comparison and not as a hang. Events that came before the call count
  // too.
  std::vector<std::string> WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(20), [&] { return events.size() >= count; });
    return events;
  }
};

// Two documents for the simulated scanner. The second carries the result -1040, which the MICR
// result must hand on.
const char* kChecks =
    "delay 1\n"
    "document label=\"Check 1\" micr=\"T021T 12O 1001\" account=12 amount=0000000150 bank=021 serial=1001 epc=4 "
    "transit=021 checktype=1 country=1 onus=12O auxonus=1001\n"
    "document label=\"Check 2\" micr=\"T021T 12O 1002\" serial=1002 result=-1040\n";

// Reads a structure of the device straight from the library.
std::vector<uint8_t> DeviceStructure(CApp& app, int group, uint32_t size) {
  // The function is bound from the loaded module, so the app must be open. The first four bytes of
  // the buffer tell the library its size. In the third argument 0x30 reads and 0x10 writes, with
  // the group in the low digit: reading group 2 is 0x32, which the log shows as 50.
  auto scan = KsBind<PFN_KsScanContinuous>(app.Property().module, "KsScanContinuous");
  std::vector<uint8_t> s(size, 0);
  memcpy(s.data(), &size, 4);
  EXPECT_EQ(scan(app.Property().device, s.data(), 0x30 | group), 0);
  return s;
}

}  // namespace

// After a failed load the object stays usable: Close succeeds with nothing to release, and calls
// that need the device answer -9999.
TEST(Binding, MissingLibraryGivesMinusOneAndNoDevice) {
  CApp app(L"NoSuchScannerLibrary.dll");
  EXPECT_EQ(app.Open(), -1);
  EXPECT_FALSE(app.IsOpen());
  EXPECT_EQ(app.Close(), 0);
  EXPECT_EQ(app.Scan().Start(), -9999);
  CImageRequest* none = nullptr;
  EXPECT_EQ(app.Image().GetImage(none), -9999);
}

TEST(Binding, OpenDeviceAnsweringNoHandleIsAFailure) {
  // A handle of 0 becomes -30, while a negative answer is passed on unchanged. In both cases no
  // callback may be registered.
  struct Case {
    const char* script;
    int want;
  } cases[] = {{"open 0\n", -30}, {"open -120\n", -120}};
  for (const Case& c : cases) {
    SimSession sim(c.script);
    CApp app;
    EXPECT_EQ(app.Open(), c.want) << c.script;
    EXPECT_FALSE(app.IsOpen());
    EXPECT_TRUE(sim.Calls("KsSetStatusCallback").empty());
    app.Close();
  }
}

TEST(Binding, OpenRegistersTheCallbackAndCloseReleasesEverything) {
  SimSession sim("ircard 1\n");
  CApp app;
  ASSERT_EQ(app.Open(), 0);
  EXPECT_TRUE(app.IsOpen());
  EXPECT_EQ(app.Property().device, 1);
  EXPECT_EQ(app.IrCardCapability(), 1);
  EXPECT_EQ(app.Close(), 0);
  EXPECT_FALSE(app.IsOpen());
  EXPECT_EQ(app.Property().module, nullptr);
  // The comparison fixes the order as well: the callback is cancelled while the device is still
  // open, and only then is the device closed.
  EXPECT_EQ(sim.Log(), (std::vector<std::string>{"KsOpenDevice 2 VQ-K700R,VQ-K300R", "KsSetStatusCallback 1",
                                                  "KsGetCapability 1 112", "KsCancelStatusCallback 1",
                                                  "KsCloseDevice 1"}));
}

TEST(Binding, SetupSequencesOfACheckScan) {
  SimSession sim("");
  CApp app;
  ASSERT_EQ(app.Open(), 0);
  EXPECT_EQ(app.IrCardCapability(), 0);
  // The device's scan structure starts with bytes that the set-up clears.
  std::vector<uint8_t> scan = DeviceStructure(app, 0, 295);
  // A non-zero filler shows which bytes the set-up touches: 28 and 33 to 35 must come back as 0,
  // while 36 must keep 0x55.
  for (int i : {28, 33, 34, 35, 36}) scan[i] = 0x55;
  auto write = KsBind<PFN_KsScanContinuous>(app.Property().module, "KsScanContinuous");
  ASSERT_EQ(write(1, scan.data(), 0x10), 0);

  ScanConfig config;
  config.imageChannel = kChannelRgbIr;
  config.rgbColorDepth = kRgbGray;
  config.resolutionIndex = 1;
  config.documentCount = 2;
  config.micrFont = 1;
  config.saveScanMicr = 1;
  config.clearMicrSpaces = 1;
  app.ApplyConfig(config);
  // Drops the calls made by Open and by the preparation above, so that the log below holds the
  // set-up alone.
  sim.ClearLog();
  ASSERT_EQ(app.Scan().Setup(), 0);
  ASSERT_EQ(app.Scan().SetupImages(), 0);
  ASSERT_EQ(app.Micr().Setup(), 0);
  ASSERT_EQ(app.Option().Setup(), 0);
  // Each structure is read before it is written, so bytes the set-up does not know keep the
  // device's values: 48 and 16 are 0x30 and 0x10 for group 0, 50 and 18 are group 2, 51 and 19
  // group 3. Image type 10 follows from both channels with gray RGB, and it is set once for each
  // face.
  EXPECT_EQ(sim.Log(), (std::vector<std::string>{
                           "KsSelectScanUnit 1 0", "KsSetDocumentCount 1 2", "KsScanContinuous 1 48",
                           "KsScanContinuous 1 16", "KsSetTransactionNumber 1 1",
                           "KsScanContinuous 1 50", "KsScanContinuous 1 18", "KsSelectScanFace 1 0",
                           "KsSetImageType 1 10", "KsScanContinuous 1 51", "KsScanContinuous 1 19",
                           "KsSelectScanFace 1 1", "KsSetImageType 1 10",
                           "KsScanContinuous 1 49", "KsScanContinuous 1 17", "KsMicrClearSpaces 1 1",
                           "KsScanContinuous 1 53", "KsScanContinuous 1 21"}));
  scan = DeviceStructure(app, 0, 295);
  EXPECT_EQ(scan[28], 0);
  // The combined value is 0 only if all three bytes are 0.
  EXPECT_EQ(scan[33] | scan[34] | scan[35], 0);
  EXPECT_EQ(scan[36], 0x55);
  std::vector<uint8_t> front = DeviceStructure(app, 2, 39), back = DeviceStructure(app, 3, 39);
  // The resolution is stored low byte first: 300 is 44 in byte 14 and 1 in byte 15, and 44 + 256
  // gives 300.
  EXPECT_EQ(front[14] | front[15] << 8, 300);
  EXPECT_EQ(back[14] | back[15] << 8, 300);
  std::vector<uint8_t> micr = DeviceStructure(app, 1, 1891);
  EXPECT_EQ(micr[12], 1);
  EXPECT_EQ(micr[14], 1);
  app.Close();
}

TEST(Binding, OptionEntriesGoToTheirStructureBytes) {
  SimSession sim("");
  CApp app;
  ASSERT_EQ(app.Open(), 0);
  auto write = KsBind<PFN_KsScanContinuous>(app.Property().module, "KsScanContinuous");
  // Every byte still 0xEE after the set-up is one it left alone.
  std::vector<uint8_t> start(43, 0xEE);
  uint32_t size = 43;
  memcpy(start.data(), &size, 4);
  ASSERT_EQ(write(1, start.data(), 0x15), 0);

  CProperty_1& b = app.Property();
  // The first three entries start at bytes 15, 19 and 23, with the action one byte further and the
  // value three. The fourth starts at 27 and has one byte more before its action, which moves the
  // fifth to 32.
  b.entries[0] = {1, 0x11, 0x12};
  b.entries[1] = {0, 0x21, 0x22};  // disabled: action and value stay
  b.entries[2] = {1, 0x31, 0x32};
  b.entries[3] = {1, 0x41, 0x42};  // its action sits at 29, and byte 28 is cleared
  b.entries[4] = {2, 0x51, 0x52};  // only 1 counts as enabled
  b.behaviourByte8 = 7;
  b.behaviourByte38 = 0x38;
  b.behaviourByte42 = 0x42;
  ASSERT_EQ(app.Option().Setup(), 0);
  std::vector<uint8_t> s = DeviceStructure(app, 5, 43);
  // The enabled byte is written even for an entry that is not enabled: 19 becomes 0 and 32 becomes
  // 2, while their actions and values stay 0xEE. Bytes 17 and 30 lie between fields and must also
  // stay.
  struct Byte {
    int offset, value;
  } want[] = {{8, 7},      {15, 1},     {16, 0x11},  {18, 0x12},  {17, 0xEE}, {19, 0},    {20, 0xEE},
              {22, 0xEE},  {23, 1},     {24, 0x31},  {26, 0x32},  {27, 1},    {28, 0},    {29, 0x41},
              {31, 0x42},  {30, 0xEE},  {32, 2},     {33, 0xEE},  {35, 0xEE}, {38, 0x38}, {42, 0x42}};
  for (const Byte& w : want) EXPECT_EQ(s[w.offset], w.value) << "byte " << w.offset;

  b.entries[3].enabled = 0;
  // A value other than 0 is needed here, or a cleared byte could not be told from an untouched
  // one.
  s[28] = 0x77;
  ASSERT_EQ(write(1, s.data(), 0x15), 0);
  ASSERT_EQ(app.Option().Setup(), 0);
  EXPECT_EQ(DeviceStructure(app, 5, 43)[28], 0x77);  // only an enabled fourth entry clears it
  app.Close();
}

TEST(Binding, DocumentEventsCarryTheTransactionAndFetchImagesAndMicr) {
  SimSession sim(kChecks);
  CApp app;
  Recorder events;
  ASSERT_EQ(app.Open(), 0);
  // Set before Start, so that the first document's events cannot be missed.
  app.SetEventHandlers(&events);
  ScanConfig config;
  config.imageChannel = kChannelRgbIr;
  config.irColorDepth = kIrBlackWhite;
  app.ApplyConfig(config);
  ASSERT_EQ(app.Scan().Setup(), 0);
  ASSERT_EQ(app.Scan().SetupImages(), 0);
  ASSERT_EQ(app.Micr().Setup(), 0);
  ASSERT_EQ(app.Option().Setup(), 0);
  ASSERT_EQ(app.Scan().Start(), 0);
  // Two documents give an image and a MICR event each, and the end makes five.
  EXPECT_EQ(events.WaitFor(5), (std::vector<std::string>{"image 1", "micr 1", "image 2", "micr 2", "end"}));
  EXPECT_EQ(app.Property().transaction, 2u);

  std::vector<PreviewImage> wanted = BuildImageRequests(config, app.Property(), 1);
  // Two faces times two channels.
  ASSERT_EQ(wanted.size(), 4u);
  for (PreviewImage& p : wanted) {
    ASSERT_EQ(app.Image().GetImage(&p.request), 0);
    EXPECT_EQ(p.request.width, 1200u);
    EXPECT_EQ(p.request.height, 550u);
    HGLOBAL first = p.request.data;
    ASSERT_NE(first, nullptr);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(first));
    DecodedImage d = DecodeImageData(data, p.request.dataSize);
    // Unlocked before the next fetch, which frees this block; first must not be used after that.
    GlobalUnlock(first);
    EXPECT_TRUE(IsEqualGUID(d.rawFormat, Gdiplus::ImageFormatBMP));
    EXPECT_EQ(d.format, p.request.kind == 1 ? PixelFormat1bppIndexed : PixelFormat24bppRGB);
    // Again as the file to save; the request's earlier data is freed by the fetch.
    p.request.format = SaveFormat(p.request.bits);
    ASSERT_EQ(app.Image().GetImage(&p.request), 0);
    data = static_cast<const BYTE*>(GlobalLock(p.request.data));
    d = DecodeImageData(data, p.request.dataSize);
    GlobalUnlock(p.request.data);
    EXPECT_TRUE(IsEqualGUID(d.rawFormat, p.request.kind == 1 ? Gdiplus::ImageFormatTIFF : Gdiplus::ImageFormatJPEG));
    // The last fetch's data is left to the caller to free. The property block must hold no
    // reference to it, as the next two checks show.
    GlobalFree(p.request.data);
    EXPECT_EQ(app.Property().front.data, 0u);
    EXPECT_EQ(app.Property().back.dataSize, 0u);
  }

  CMicrResult r;
  ASSERT_EQ(app.Micr().GetResult(1, r), 0);
  EXPECT_EQ(r.transaction, 1u);
  EXPECT_EQ(r.micr, "T021T 12O 1001");
  EXPECT_EQ(r.accountNumber, "12");
  EXPECT_EQ(r.amount, "0000000150");
  EXPECT_EQ(r.epc, "4");
  EXPECT_EQ(r.auxOnUs, "1001");
  ASSERT_EQ(app.Micr().GetResult(2, r), 0);
  // The call itself succeeds; the document's own MICR error arrives inside the result. An unknown
  // transaction, such as 9, makes the call fail.
  EXPECT_EQ(r.result, -1040);
  EXPECT_EQ(app.Micr().GetResult(9, r), -220);
  app.Close();
}

TEST(Binding, CardScanRaisesNoMicrEventsAndErrorsReachTheStatusHandler) {
  SimSession sim("delay 1\ndocument label=Card\nerror -1010\n");
  CApp app;
  Recorder events;
  ASSERT_EQ(app.Open(), 0);
  app.SetEventHandlers(&events);
  ScanConfig config;
  config.media = kMediaCard;
  app.ApplyConfig(config);
  // Set in addition to the media in the configuration, before any set-up runs.
  app.SetCardScan(true);
  ASSERT_EQ(app.Micr().PrepareCard(), 0);
  ASSERT_EQ(app.Scan().Setup(), 0);
  ASSERT_EQ(app.Scan().SetupImages(), 0);
  ASSERT_EQ(app.Scan().Start(), 0);
  // One image event without a MICR event, then the error; the end is still reported after it.
  EXPECT_EQ(events.WaitFor(3), (std::vector<std::string>{"image 1", "status -1010", "end"}));
  EXPECT_EQ(sim.Calls("KsScanContinuous 1 33").size(), 1u);
  EXPECT_EQ(app.CancelError(), 0);
  app.Close();
}
