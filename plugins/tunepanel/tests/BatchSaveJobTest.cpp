// A whole batch save as the program runs it: the batch-save page's job on its worker thread,
// behind the communication-state dialog, broadcasting to Tunepanel.dll, with the real engines
// and the simulated device. The wire log shows the road of the bytes.
#include "CModelInfoManager.h"
#include "CVQCEx.h"
#include "EngineManager.h"
#include "ExpectedCommands.h"
#include "pageframework/BatchSaveView.h"
#include "pageframework/BatchSaveViewCtrl.h"
#include "pageframework/PageClock.h"
#include "plugintest/PluginHost.h"
#include "plugintest/PluginLibrary.h"
#include "testkit/CommSandbox.h"
#include "testkit/ImportPatch.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

using tunepaneltest::Bytes;
using tunepaneltest::SettingCommands;
using tunepaneltest::StartPositionCommand;

namespace {

std::wstring BinFolder()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L"\\/"));
    return dir + L"\\..\\bin";
}

// Long waits pass in virtual time; each still gives the device a moment of real time.
class QuickClock : public IPageClock {
public:
    QuickClock() { SetPageClock(this); }
    ~QuickClock() override { SetPageClock(nullptr); }
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override
    {
        now += ms;
        ::Sleep(2);
    }
    volatile uint64_t now = 1000000;
};

// The tree menu with one item: Tunepanel.
class OneItem : public IMenuItemFunctions {
public:
    explicit OneItem(PFN_FORMVIEWDLL_CallFunction fn) : fn_(fn) {}
    int ItemCount() const override { return 1; }
    PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int) const override { return fn_; }

private:
    PFN_FORMVIEWDLL_CallFunction fn_;
};

int32_t Field(const std::vector<uint8_t>& block, uint32_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, block.data() + offset, 4);
    return v;
}

void SetField(std::vector<uint8_t>& block, uint32_t offset, int32_t value)
{
    std::memcpy(block.data() + offset, &value, 4);
}

// The program's side of a batch save: the simulated device behind VQComm.dll, the real engine
// libraries, Tunepanel.dll loaded and initialised, then its blocks registered as the tree menu
// registers them once every plug-in is loaded, and the batch-save page that runs the job.
class TunepanelBatchSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
        sandbox.SetState("cv.118=5120\ncv.128=3000\npsp=0\nmsw.1=00000000\nmsw.8=00000000\n");
        ASSERT_EQ(0u, comm->Open(0));
        ASSERT_EQ(0u, comm->Functions().VQC_Initialize());
        registry.SetEngineFolder(BinFolder());
        registry.SetInitArg(comm->CommEx());
        model.SetModelFolder(BinFolder() + L"\\");
        ASSERT_TRUE(model.SelectModel(L"VQ-K710-HX"));

        HostDataBlock* block = host.Block();
        block->comm = comm.get();
        block->engineManager = &registry;
        block->interfaceType = 3;
        ASSERT_EQ(0u, comm->Functions().VQC_GetPort(&block->port));
        host.frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&registry);
        host.frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&model);

        ASSERT_TRUE(lib.Bound());
        ASSERT_EQ(0, lib.Initialize(host.frame.Handle(), host.frame.PageArea(), block));
        initialised = true;
        PluginDataInfo info{};
        lib.GetPluginInfo(&info);
        const PluginDataRecord record{info.id, info.version, 0, info.size};
        host.pluginData.AddData(&record);
        lib.SetDefaltDataToPluginDataMgr(info.id);

        ASSERT_EQ(0, saveCtrl.InitializeViews(host.frame.Handle(), host.frame.PageArea(), block));
        savePage = static_cast<CBatchSaveView*>(saveCtrl.CurrentView());
    }
    void TearDown() override
    {
        saveCtrl.DestroyViews();
        if (initialised)
            lib.Finalize();
        comm->Close();
    }

    // Runs the whole batch save; its result.
    int BatchSave()
    {
        OneItem items(lib.CallFunction);
        sandbox.ClearWireLog();
        return savePage->StartBatchSave(&items);
    }
    std::vector<vqtest::WireEntry> Writes() { return vqtest::Named(sandbox.ReadWireLog(), "VQC_Write"); }
    // The writes of the page's own commands: the start position and the setting commands.
    std::vector<Bytes> PageWrites()
    {
        std::vector<Bytes> page;
        for (const vqtest::WireEntry& write : Writes())
            if (StartsWith(write.written, {0x1D, 0x28, 0x7A}) ||
                StartsWith(write.written, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05}))
                page.push_back(write.written);
        return page;
    }
    static bool StartsWith(const Bytes& bytes, const Bytes& prefix)
    {
        return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
    }
    // The device's values of the page, as its state file holds them.
    std::vector<std::string> DeviceValues()
    {
        std::vector<std::string> values;
        for (const char* key : {"cv.118", "cv.120", "cv.121", "cv.122", "cv.124", "cv.126", "cv.128", "sp.1",
                                "sp.2", "msw.1", "msw.8", "psp"})
            values.push_back(std::string(key) + "=" + sandbox.StateValue(key));
        return values;
    }
    HWND PageItem(int id) { return ::GetDlgItem(static_cast<HWND>(lib.GetActiveView()), id); }
    std::vector<uint8_t>& Settings() { return host.pluginData.blocks[0x1000D]; }
    std::vector<uint8_t>& Switches() { return host.pluginData.blocks[0x1000B]; }

    vqtest::CommSandbox sandbox;
    QuickClock clock;
    std::unique_ptr<CVQCEx> comm{new CVQCEx()};
    CEngineManager registry;
    CModelInfoManager model;
    plugintest::PluginHost host;
    plugintest::PluginLibrary lib{L"Tunepanel.dll"};
    bool initialised = false;
    CBatchSaveViewCtrl saveCtrl;
    CBatchSaveView* savePage = nullptr;
};

} // namespace

TEST_F(TunepanelBatchSave, TheJobWritesTheStartPositionThenTheSettingsInOneWriteInsideTheMode)
{
    ASSERT_EQ(1, lib.ReadPrinterSettings());
    // The user's edits, kept in the store as leaving the page keeps them.
    SetField(Settings(), 76, 6);
    SetField(Settings(), 80, 45);
    SetField(Settings(), 188, 5);
    SetField(Settings(), 272, 36000);
    SetField(Switches(), 56, 1);
    ASSERT_EQ(1, lib.CallFunction(49, nullptr));

    EXPECT_EQ(1, BatchSave());
    EXPECT_EQ(1, host.frame.runRequests);
    std::vector<vqtest::WireEntry> writes = Writes();
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(StartPositionCommand(5), writes[0].written);
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 'I', 'N'}), writes[1].written);
    EXPECT_EQ(SettingCommands(6, 45, 36000, {'2', '2', '2', '1', '2', '2', '2', '0'},
                              {'2', '2', '2', '2', '2', '2', '2', '0'}),
              writes[2].written)
        << "every setting command in one Write";
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 'O', 'U', 'T'}), writes[3].written);

    EXPECT_EQ("1581", sandbox.StateValue("cv.118"));  // 06:45
    EXPECT_EQ("36000", sandbox.StateValue("cv.128"));
    EXPECT_EQ("5", sandbox.StateValue("psp"));
    EXPECT_EQ("00010000", sandbox.StateValue("msw.1"));
    EXPECT_EQ(5, Field(Settings(), 188));
}

// Blocks registered but never written hold nothing to save: the save stops before the device
// is touched, and the store keeps what it had.
TEST_F(TunepanelBatchSave, WithoutStoredBlocksNothingIsWritten)
{
    host.pluginData.blocks.erase(0x1000D);
    const PluginDataRecord record{0x1000D, 0x10000, 0, 304};
    host.pluginData.AddData(&record);
    const std::vector<uint8_t> registered = Settings();

    EXPECT_EQ(-6000, BatchSave());
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(registered, Settings());
    int length = -1;
    EXPECT_EQ(-6000, lib.CallFunction(20, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(-6000, lib.CallFunction(23, &length));
    EXPECT_EQ(-6000, lib.CallFunction(48, nullptr));
    EXPECT_EQ(registered, Settings());
}

namespace {

// The device as a technician finds it: values that are not the page's defaults.
const char kDeviceValues[] = "cv.118=1581\ncv.120=90\ncv.121=400\ncv.122=180\ncv.124=36\ncv.126=18\ncv.128=36000\n"
                             "sp.1=1\nsp.2=25\nmsw.1=00010001\nmsw.8=00000001\npsp=3\n";
const char kQuietPort[] = "[Device]\r\nOfflineMs=300\r\n";

struct FailedRead {
    const char* name;
    const char* ini;    // the port during the read
    const char* state;  // what the device holds besides kDeviceValues
};

void PrintTo(const FailedRead& failure, std::ostream* out)
{
    *out << failure.name;
}

class TunepanelBatchSaveAfterAFailedRead : public TunepanelBatchSave,
                                           public ::testing::WithParamInterface<FailedRead> {};

} // namespace

// The read stops at its first failure, so the page holds no value of the device's: a save
// writes nothing of the page over them, goes on with the other pages and says that not
// everything was saved. The store keeps the stored values.
TEST_P(TunepanelBatchSaveAfterAFailedRead, NothingOfThePageIsWrittenUntilAReadSucceeds)
{
    sandbox.SetState(std::string(kDeviceValues) + GetParam().state);
    sandbox.WriteIni(GetParam().ini);
    const std::vector<uint8_t> settingsBefore = Settings(), switchesBefore = Switches();
    EXPECT_NE(1, lib.ReadPrinterSettings());
    sandbox.WriteIni(kQuietPort);
    const std::vector<std::string> device = DeviceValues();

    EXPECT_EQ(PAGE_VALUES_UNREAD, BatchSave());
    EXPECT_TRUE(PageWrites().empty());
    EXPECT_EQ(device, DeviceValues());
    EXPECT_EQ(settingsBefore, Settings());
    EXPECT_EQ(switchesBefore, Switches());
    int length = -1;
    EXPECT_EQ(PAGE_VALUES_UNREAD, lib.CallFunction(20, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(PAGE_VALUES_UNREAD, lib.CallFunction(23, &length));
    EXPECT_EQ(0, length);

    // Once a read succeeds the page saves again: what it read.
    sandbox.SetState("cv.118=1581\n");
    const std::vector<std::string> whole = DeviceValues();
    ASSERT_EQ(1, lib.ReadPrinterSettings());
    EXPECT_EQ(36000, Field(Settings(), 272));
    EXPECT_EQ(1, BatchSave());
    const std::vector<Bytes> writes = PageWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(StartPositionCommand(3), writes[0]);
    EXPECT_EQ(whole, DeviceValues());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TunepanelBatchSaveAfterAFailedRead,
    ::testing::Values(FailedRead{"AValueTheDeviceLacks", kQuietPort, "cv.118=\n"},
                      FailedRead{"RepliesThatCannotBeRead",
                                 "[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nWrongReply=1\r\n",
                                 ""}),
    [](const ::testing::TestParamInfo<FailedRead>& info) { return std::string(info.param.name); });

// The program's read of the device stopped before the pages (the printer's name could not be
// read, or its model is another): the page holds no value of this device, so a save writes
// none of the stored ones (the last session's) over it. Once a read reaches the page, a save
// writes what was read, also when the page was never shown.
TEST_F(TunepanelBatchSave, APageThatNeverReadTheDeviceWritesNothingOverIt)
{
    sandbox.SetState(kDeviceValues);
    const std::vector<std::string> device = DeviceValues();
    SetField(Settings(), 188, 5);
    SetField(Settings(), 272, 6000);
    const std::vector<uint8_t> settingsBefore = Settings(), switchesBefore = Switches();
    EXPECT_EQ(0, lib.CallFunction(FN_HAS_VALUES_TO_SAVE, nullptr));

    EXPECT_EQ(PAGE_VALUES_UNREAD, BatchSave());
    EXPECT_TRUE(PageWrites().empty());
    EXPECT_EQ(device, DeviceValues());
    EXPECT_EQ(settingsBefore, Settings());
    EXPECT_EQ(switchesBefore, Switches());

    ASSERT_EQ(1, lib.ReadPrinterSettings());
    EXPECT_EQ(1, lib.CallFunction(FN_HAS_VALUES_TO_SAVE, nullptr));
    EXPECT_EQ(1, BatchSave());
    const std::vector<Bytes> writes = PageWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(StartPositionCommand(3), writes[0]);
    EXPECT_EQ(device, DeviceValues());
    EXPECT_EQ(36000, Field(Settings(), 272));
    EXPECT_EQ(1, Field(Switches(), 140));
}

namespace {

// Two sets of the page's values that differ in every setting the page writes.
struct PageValues {
    int hour, minute;
    int areas[8];  // customize values 120 to 127
    int power;     // customize value 128
    int sp1, sp2;
    int linePower, autoLineFeed, remoteWakeup;
    int position;
};

const PageValues kFirst = {6, 45, {90, 400, 180, 1500, 36, 370, 18, 1400}, 36000, 1, 25, 1, 1, 1, 5};
const PageValues kSecond = {23, 59, {10, 380, 20, 1510, 40, 350, 50, 1490}, 6000, 0, 40, 0, 0, 0, 2};

const char kQuickPort[] = "[Device]\r\nOfflineMs=20\r\n";

// Saves in turn values that differ in every setting, and compares what the device holds with
// what each set gives when it is written whole.
class TunepanelBatchSaveValues : public TunepanelBatchSave {
protected:
    void SetUp() override
    {
        TunepanelBatchSave::SetUp();
        ASSERT_EQ(1, lib.ReadPrinterSettings());
        sandbox.WriteIni(kQuickPort);
        Show(kFirst);
        ASSERT_EQ(1, BatchSave());
        first = Keys();
        for (const Bytes& write : PageWrites())
            longest = std::max(longest, write.size());
        Show(kSecond);
        ASSERT_EQ(1, BatchSave());
        second = Keys();
        for (size_t k = 0; k < first.size(); ++k)
            ASSERT_NE(first[k], second[k]);
    }
    // The values in the store, shown by the page as after a read (the user's edits).
    void Show(const PageValues& v)
    {
        SetField(Settings(), 76, v.hour);
        SetField(Settings(), 80, v.minute);
        for (int i = 0; i < 8; ++i)
            SetField(Settings(), 84 + 4 * i, v.areas[i]);
        SetField(Settings(), 188, v.position);
        SetField(Settings(), 272, v.power);
        SetField(Settings(), 276, v.sp1);
        SetField(Settings(), 280, v.sp2);
        SetField(Switches(), 40, v.linePower);
        SetField(Switches(), 56, v.autoLineFeed);
        SetField(Switches(), 140, v.remoteWakeup);
        ASSERT_EQ(1, lib.CallFunction(49, nullptr));
    }
    // Every setting the page writes, as the device holds it.
    std::vector<std::string> Keys()
    {
        std::vector<std::string> values = DeviceValues();
        for (const char* key : {"cv.123", "cv.125", "cv.127"})
            values.push_back(std::string(key) + "=" + sandbox.StateValue(key));
        return values;
    }

    std::vector<std::string> first, second;  // the device after a whole save of each set
    size_t longest = 0;                      // the longest write of the page
};

} // namespace

// The port takes at most so many bytes per write, whether it says so (0x80000007) or answers
// success: every limit from one byte to past the longest write. Each save writes the rest of a
// cut write until every byte is taken, so the device ends with the new value of every setting
// (never a value made of two commands) and outside its setting mode.
TEST_F(TunepanelBatchSaveValues, WritesCutShortAreCompletedWhateverTheLimit)
{
    ASSERT_GT(longest, 100u);
    // The job's body as its worker runs it, over the same item list, without the
    // communication-state dialog's second on screen per save.
    OneItem items(lib.CallFunction);
    ASSERT_EQ(1, savePage->StartBatchSave(&items));
    bool odd = true;
    for (const char* reported : {"PartialWriteOk=1\r\n", ""}) {
        for (size_t limit = 1; limit <= longest + 1; ++limit) {
            SCOPED_TRACE(std::string("WriteLimit=") + std::to_string(limit) + " " + reported);
            odd = !odd;
            Show(odd ? kFirst : kSecond);
            sandbox.WriteIni(std::string(kQuickPort) + "[Port1]\r\nKind=USB\r\nName=USB001\r\nWriteLimit=" +
                             std::to_string(limit) + "\r\n" + reported);
            EXPECT_EQ(1, savePage->RunBatchSave());
            EXPECT_EQ(odd ? first : second, Keys());
            EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// The port stops taking bytes inside the setting commands until it is reset (at the first
// byte, inside the first command, half-way, one byte short). The save fails and says so; the
// part of a command the device took is dropped, so every setting keeps its old value or has its
// new one, and the mode exit reaches the device. The edit stays unsaved, also after the device
// is read again, until a save gets it there.
TEST_F(TunepanelBatchSaveValues, AWriteThatStallsHalfWayLeavesNoMadeUpValueAndTheModeLeft)
{
    const size_t before = 7 + 8;  // the start position and the mode entry go whole
    const size_t kStartPositionKey = 11;
    ASSERT_EQ(1, lib.ChangeMenuState(2));
    const size_t kPowerSavingKey = 6;
    std::vector<std::string> edited = first;
    edited[kPowerSavingKey] = "cv.128=18000";
    for (size_t taken : {size_t(0), size_t(4), longest / 2, longest - 1}) {
        SCOPED_TRACE("bytes of the settings taken: " + std::to_string(taken));
        Show(kFirst);
        // The user's edit on top: 30 minutes of power saving.
        ::SendMessageW(PageItem(8041), UDM_SETPOS32, 0, 30);
        ASSERT_EQ(1, lib.CallFunction(50, nullptr));
        ASSERT_EQ(18000, Field(Settings(), 272));
        sandbox.WriteIni(std::string(kQuickPort) + "[Port1]\r\nKind=USB\r\nName=USB001\r\nWriteStallAfter=" +
                         std::to_string(before + taken) + "\r\nPartialWriteOk=1\r\n");
        EXPECT_EQ(-6001, BatchSave());
        EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));
        const std::vector<std::string> device = Keys();
        for (size_t k = 0; k < device.size(); ++k)
            EXPECT_TRUE(device[k] == edited[k] || device[k] == second[k]) << device[k];
        if (taken < 9) {
            // Not one setting command went whole: only the start position, written before.
            std::vector<std::string> expected = second;
            expected[kStartPositionKey] = first[kStartPositionKey];
            EXPECT_EQ(expected, device);
        }
        EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 'O', 'U', 'T'}), Writes().back().written);

        // Read again, as when the device is back: the page keeps the edits that did not reach it.
        sandbox.WriteIni(kQuickPort);
        ASSERT_EQ(1, lib.ReadPrinterSettings());
        ASSERT_EQ(1, lib.CallFunction(49, nullptr));
        EXPECT_EQ(18000, Field(Settings(), 272));
        EXPECT_EQ(L"30", winkit::Window::TextOf(PageItem(8040)));

        EXPECT_EQ(1, BatchSave());
        EXPECT_EQ(edited, Keys());
        Show(kSecond);
        ASSERT_EQ(1, BatchSave());
    }
}

namespace {

// The customize-value engine's clock runs a hundred times as fast: a mode entry that gets no
// answer gives up after about a second instead of 100, and so do its five tries.
class FastEngineClock {
public:
    FastEngineClock()
        : engine_(::GetModuleHandleW(L"Tailorcore.dll")),
          now_("winmm.dll", "timeGetTime", reinterpret_cast<void*>(&Now), engine_),
          sleep_("kernel32.dll", "Sleep", reinterpret_cast<void*>(&Pause), engine_)
    {
    }
    bool Installed() const { return engine_ && now_.Patched() && sleep_.Patched(); }

private:
    static const DWORD kPace = 100;
    static DWORD WINAPI Now()
    {
        static const DWORD start = ::GetTickCount();
        return start + (::GetTickCount() - start) * kPace;  // wraps as the real counter does
    }
    static void WINAPI Pause(DWORD ms) { ::Sleep(ms / kPace); }

    HMODULE engine_;
    testkit::ImportPatch now_, sleep_;
};

// A line that keeps what the device took of a command when the port closes, as a serial or USB
// line does: only a reset, or the device's restart, drops it. (Where the close drops it, the
// close that ends every job hides a part left behind.)
std::string KeepingLine(const std::string& faults)
{
    return std::string(kQuickPort) + "[Port1]\r\nKind=USB\r\nName=USB001\r\nCloseKeepsInput=1\r\n" + faults;
}

const size_t kStartPositionSize = 7;  // GS ( z, written by the page before the mode entry
const size_t kModeEntrySize = 8;      // GS ( E function 1 "IN"
const size_t kStartPositionKey = 11;  // in Keys()

class TunepanelBatchSaveCuts : public TunepanelBatchSaveValues {
protected:
    void SetUp() override
    {
        TunepanelBatchSaveValues::SetUp();
        clock.reset(new FastEngineClock());  // the engine library is loaded by now
        ASSERT_TRUE(clock->Installed());
    }
    void TearDown() override
    {
        clock.reset();  // before the library may go
        TunepanelBatchSaveValues::TearDown();
    }
    // The cases take turns at saving the first and the second set: the set a case saves, and
    // the one the device holds before it.
    static const PageValues& Saved(size_t i) { return i % 2 ? kSecond : kFirst; }
    const std::vector<std::string>& Holds(size_t i, bool after) const
    {
        return (i % 2 != 0) == after ? second : first;
    }
    // After a cut save: a save on a sound line gets every value there.
    void SaveOnASoundLine(const std::vector<std::string>& expected)
    {
        sandbox.WriteIni(KeepingLine(""));
        EXPECT_EQ(1, BatchSave());
        EXPECT_EQ(expected, Keys());
        EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));
    }

    std::unique_ptr<FastEngineClock> clock;
};

} // namespace

// The port stops taking bytes inside the start position, which the page writes before the
// device enters its setting mode (after each byte of it). The save stops there and says so, and
// no value changes. The page drops the part the device took, so that the next save's start
// position is a command of its own and not the rest of the cut one (which would make up a
// position, lose it, or swallow the whole save).
TEST_F(TunepanelBatchSaveCuts, AStartPositionCutShortLeavesNothingForTheNextSave)
{
    for (size_t taken = 0; taken < kStartPositionSize; ++taken) {
        SCOPED_TRACE("bytes of the start position taken: " + std::to_string(taken));
        Show(Saved(taken));
        sandbox.WriteIni(KeepingLine("WriteStallAfter=" + std::to_string(taken) + "\r\nPartialWriteOk=1\r\n"));
        EXPECT_EQ(-6001, BatchSave());
        EXPECT_EQ(Holds(taken, false), Keys());
        SaveOnASoundLine(Holds(taken, true));
        if (::testing::Test::HasFailure())
            return;
    }
}

// The line drops out once inside the mode entry (after each byte of it); the engine sends the
// entry again, which the device may take as the rest of the cut one, and then waits for
// thousands of bytes more: no entry gets through. The save drops that part from the device
// before the mode exit. Whatever the save says, the device holds it, and on a sound line the
// next save gets every value there.
TEST_F(TunepanelBatchSaveCuts, AModeEntryCutShortIsDroppedBeforeTheModeExit)
{
    int entriesLost = 0;
    for (size_t taken = 0; taken < kModeEntrySize; ++taken) {
        SCOPED_TRACE("bytes of the mode entry taken: " + std::to_string(taken));
        Show(Saved(taken));
        sandbox.WriteIni(KeepingLine("WriteDropAt=" + std::to_string(kStartPositionSize + taken) + "\r\n"));
        const int result = BatchSave();
        if (result == 1) {
            EXPECT_EQ(Holds(taken, true), Keys());
        } else {
            ++entriesLost;
            EXPECT_EQ(BATCH_SAVE_MODE_IN_FAILED, result);
            std::vector<std::string> positionOnly = Holds(taken, false);
            positionOnly[kStartPositionKey] = Holds(taken, true)[kStartPositionKey];
            EXPECT_EQ(positionOnly, Keys());
        }
        EXPECT_EQ("0", sandbox.StateValue("ust.mode", "0"));
        SaveOnASoundLine(Holds(taken, true));
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(entriesLost, 0) << "no cut kept the entry from the device";
}
