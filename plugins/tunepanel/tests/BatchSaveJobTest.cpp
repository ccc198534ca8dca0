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
                      FailedRead{"RepliesInPieces",
                                 "[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nSplitReply=2\r\n",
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

struct ShortWrite {
    const char* name;
    int limit;                // bytes a write takes at most
    const char* psp;          // the device's start position after the failed save
};

void PrintTo(const ShortWrite& write, std::ostream* out)
{
    *out << write.name;
}

class TunepanelBatchSaveShortWrite : public TunepanelBatchSave, public ::testing::WithParamInterface<ShortWrite> {};

} // namespace

// A write that takes fewer bytes than it was given fails the save. The edit stays in the page
// and in the store, also when the device is read again afterwards (as the program does when
// the device is back), until a save gets it to the device.
TEST_P(TunepanelBatchSaveShortWrite, FailsTheSaveAndKeepsTheEdit)
{
    ASSERT_EQ(1, lib.ReadPrinterSettings());
    ASSERT_EQ(1, lib.ChangeMenuState(2));
    // The user's edits: 60 minutes of power saving, start position 4.
    ::SendMessageW(PageItem(8041), UDM_SETPOS32, 0, 60);
    HWND position = PageItem(8044);
    ::SendMessageW(position, CB_SETCURSEL, ::SendMessageW(position, CB_FINDSTRINGEXACT, -1, (LPARAM)L"6 mm"), 0);
    ASSERT_EQ(1, lib.CallFunction(50, nullptr));  // the pane's step before the save
    ASSERT_EQ(36000, Field(Settings(), 272));

    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n[Port1]\r\nKind=USB\r\nName=USB001\r\nWriteLimit=" +
                     std::to_string(GetParam().limit) + "\r\nPartialWriteOk=1\r\n");
    EXPECT_EQ(-6001, BatchSave());
    EXPECT_EQ("3000", sandbox.StateValue("cv.128"));
    EXPECT_EQ(GetParam().psp, sandbox.StateValue("psp"));

    sandbox.WriteIni(kQuietPort);
    EXPECT_EQ(1, lib.ReadPrinterSettings());
    ASSERT_EQ(1, lib.CallFunction(49, nullptr));  // the refresh after the save
    EXPECT_EQ(L"60", winkit::Window::TextOf(PageItem(8040)));
    EXPECT_EQ(36000, Field(Settings(), 272));
    EXPECT_EQ(4, Field(Settings(), 188));

    // Saved at last: the device has the edit, and later reads follow the device again.
    EXPECT_EQ(1, lib.CallFunction(50, nullptr));
    EXPECT_EQ(1, BatchSave());
    EXPECT_EQ("36000", sandbox.StateValue("cv.128"));
    EXPECT_EQ("4", sandbox.StateValue("psp"));
    sandbox.SetState("cv.128=6000\n");
    ASSERT_EQ(1, lib.ReadPrinterSettings());
    EXPECT_EQ(6000, Field(Settings(), 272));
}

INSTANTIATE_TEST_SUITE_P(Faults, TunepanelBatchSaveShortWrite,
                         ::testing::Values(ShortWrite{"OfTheSettings", 64, "4"}, ShortWrite{"OfTheStartPosition", 4, "0"}),
                         [](const ::testing::TestParamInfo<ShortWrite>& info) { return std::string(info.param.name); });
