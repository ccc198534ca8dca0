// Tunepanel.dll loaded by name and driven through its exports as the host drives it, with the
// real engine libraries behind the engine registry and the simulated device behind VQComm.dll.
#include "CModelInfoManager.h"
#include "CVQCEx.h"
#include "EngineManager.h"
#include "ExpectedCommands.h"
#include "exportlayer/FunctionCodes.h"
#include "pageframework/MenuItemFunctions.h"
#include "plugintest/PluginHost.h"
#include "plugintest/PluginLibrary.h"
#include "services/ISettingManagers.h"
#include "testkit/CommSandbox.h"
#include "testkit/Gui.h"
#include "testkit/OtherWindows.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

using plugintest::PluginHost;
using plugintest::PluginLibrary;
using Bytes = std::vector<uint8_t>;

namespace {

const uint32_t kSettingsId = 0x1000D;
const uint32_t kSwitchId = 0x1000B;

std::wstring BinFolder()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L"\\/"));
    return dir + L"\\..\\bin";
}

int32_t Field(const std::vector<uint8_t>& block, uint32_t offset)
{
    int32_t v = 0;
    if (block.size() >= offset + 4)
        std::memcpy(&v, block.data() + offset, 4);
    return v;
}

void SetField(std::vector<uint8_t>& block, uint32_t offset, int32_t value)
{
    std::memcpy(block.data() + offset, &value, 4);
}

// Counts the batch-save change marks (0xBD1) the main frame receives.
WNDPROC g_frameProc = nullptr;
int g_modifiedMarks = 0;
LRESULT CALLBACK CountingFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == 0xBD1)
        ++g_modifiedMarks;
    return CallWindowProcW(g_frameProc, hwnd, msg, wp, lp);
}

struct CopyRequest {
    uint8_t* buffer;
    int32_t size;
};

struct ReportRequest {
    uint8_t reserved[512];
    wchar_t* lines;
    int32_t count;
};

class TunepanelPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
        ASSERT_NE(nullptr, comm->Module());
        ASSERT_EQ(0u, comm->Open(0));
        ASSERT_EQ(0u, comm->Functions().VQC_Initialize());
        registry.SetEngineFolder(BinFolder());
        registry.SetInitArg(comm->CommEx());
        model.SetModelFolder(BinFolder() + L"\\");
        ASSERT_TRUE(model.SelectModel(modelName));

        HostDataBlock* block = host.Block();
        block->comm = comm.get();
        block->engineManager = &registry;
        block->interfaceType = 3;
        host.frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&registry);
        host.frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&model);
        g_modifiedMarks = 0;
        g_frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(host.frame.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingFrameProc)));

        Prepare();
        lib.reset(new PluginLibrary(L"Tunepanel.dll"));
        ASSERT_TRUE(lib->Bound());
        ASSERT_EQ(0, lib->Initialize(host.frame.Handle(), host.frame.PageArea(), block));
        // Registration as the host makes it once every plug-in is loaded.
        PluginDataInfo info{};
        ASSERT_EQ(0, lib->GetPluginInfo(&info));
        const PluginDataRecord record{info.id, info.version, 0, info.size};
        ASSERT_EQ(0, host.pluginData.AddData(&record));
        lib->SetDefaltDataToPluginDataMgr(info.id);
        initialised = true;
        // The program reads the device once every plug-in is loaded.
        if (readAtStart)
            lib->ReadPrinterSettings();
    }
    void TearDown() override
    {
        if (initialised)
            lib->Finalize();
        lib.reset();
        if (g_frameProc)
            SetWindowLongPtrW(host.frame.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
        comm->Close();
    }

    // Changes to the host before the library is loaded.
    virtual void Prepare() {}
    HWND Page() { return static_cast<HWND>(lib->GetActiveView()); }
    HWND Item(int id) { return GetDlgItem(Page(), id); }
    int Call(int code, void* argument = nullptr) { return lib->CallFunction(code, argument); }
    std::vector<uint8_t>& Block(uint32_t id) { return host.pluginData.blocks[id]; }
    LPARAM SelectedData(int id)
    {
        HWND combo = Item(id);
        return SendMessageW(combo, CB_GETITEMDATA, SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    }
    void SelectData(int id, LPARAM data)
    {
        HWND combo = Item(id);
        int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            if (SendMessageW(combo, CB_GETITEMDATA, i, 0) == data)
                testkit::SelectCombo(combo, i);
    }
    // Waits until the device is back after leaving the user-setting mode restarted it.
    void WaitForDevice()
    {
        for (int i = 0; i < 60; ++i) {
            if (comm->Functions().VQC_CommunicationTest(&host.Block()->port) == 0)
                break;
            Sleep(50);
        }
    }
    std::vector<vqtest::WireEntry> Writes() { return vqtest::Named(sandbox.ReadWireLog(), "VQC_Write"); }

    // Runs the plug-in's read of the device on another thread, as the program's read job
    // does, while this thread (the page's) answers what it sends; the read's result.
    int ReadOnTheJobsThread()
    {
        std::atomic<bool> done{false};
        int result = 0;
        std::thread job([&] {
            result = lib->ReadPrinterSettings();
            done = true;
        });
        testkit::PumpUntil([&] { return done.load(); }, 60000);
        job.join();
        return result;
    }

    const wchar_t* modelName = L"VQ-K710-HX";
    bool readAtStart = true;
    vqtest::CommSandbox sandbox;
    std::unique_ptr<CVQCEx> comm{new CVQCEx()};
    CEngineManager registry;
    CModelInfoManager model;
    PluginHost host;
    std::unique_ptr<PluginLibrary> lib;
    bool initialised = false;
};

class TunepanelOnK700 : public TunepanelPlugin {
protected:
    TunepanelOnK700() { modelName = L"VQ-K700-HX"; }
};

// A language file without the page's texts: its combo boxes stay empty.
class TunepanelWithoutTexts : public TunepanelPlugin {
protected:
    void Prepare() override
    {
        lang.WriteFile(L"0409.DAT", "[CMN_STR]\r\n");
        std::wcscpy(host.Block()->languageFolder, lang.Path().c_str());
    }
    testkit::TempFolder lang;
};

// The program's read of the device never reached the page (it stopped at the printer's name
// or model).
class TunepanelNeverRead : public TunepanelPlugin {
protected:
    TunepanelNeverRead() { readAtStart = false; }
};

// The save-file mode: no device, the per-printer setting file is what the user works on.
class TunepanelInTheSaveFileMode : public TunepanelNeverRead {
protected:
    void Prepare() override
    {
        host.Block()->startMode = 4;
        host.Block()->comm = nullptr;
    }
};

// A host that offers no engine registry.
class TunepanelWithoutEngines : public TunepanelPlugin {
protected:
    void Prepare() override
    {
        host.frame.services.erase(REQ_ENGINE_MANAGER);
        host.Block()->engineManager = nullptr;
    }
};

} // namespace

TEST_F(TunepanelPlugin, DescribesItsBlockAndWritesBothDefaultBlocks)
{
    PluginDataInfo info{};
    ASSERT_EQ(0, lib->GetPluginInfo(&info));
    EXPECT_EQ(kSettingsId, info.id);
    EXPECT_EQ(0x00010000u, info.version);
    EXPECT_EQ(304u, info.size);
    int count = 5;
    EXPECT_EQ(1, lib->GetDependPluginData(nullptr, &count));
    EXPECT_EQ(0, count);

    const std::vector<uint8_t>& settings = Block(kSettingsId);
    ASSERT_EQ(304u, settings.size());
    EXPECT_EQ(0x00444E50, Field(settings, 0));
    EXPECT_EQ(int32_t(kSettingsId), Field(settings, 4));
    EXPECT_EQ(304, Field(settings, 12));
    EXPECT_EQ(20, Field(settings, 76));
    EXPECT_EQ(3000, Field(settings, 272));
    const std::vector<uint8_t>& switches = Block(kSwitchId);
    ASSERT_EQ(196u, switches.size());
    EXPECT_EQ(int32_t(kSwitchId), Field(switches, 4));
    EXPECT_EQ(196, Field(switches, 12));
    EXPECT_EQ(6, Field(switches, 32));
    EXPECT_EQ(1, Field(switches, 64));

    // A block 0x1000B already there is left alone.
    SetField(Block(kSwitchId), 140, 1);
    lib->SetDefaltDataToPluginDataMgr(kSettingsId);
    EXPECT_EQ(1, Field(Block(kSwitchId), 140));

    for (int code : {6, 35})
        EXPECT_EQ(1, Call(code)) << code;
    for (int code : {1, 7, 51, 53})
        EXPECT_EQ(-9995, Call(code)) << code;
    EXPECT_EQ(0, lib->CheckMenuState());
}

// The page is made when the library loads, while another page may be current: only showing
// it switches the batch-save button on.
TEST_F(TunepanelPlugin, OnlyShowingThePageSwitchesTheSaveButtonOn)
{
    EXPECT_TRUE(host.frame.enableSave.empty());
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ((std::vector<WPARAM>{1}), host.frame.enableSave);
}

TEST_F(TunepanelPlugin, ReadsTheDeviceAndShowsItsValues)
{
    sandbox.SetState("cv.118=5947\ncv.120=90\ncv.122=180\ncv.124=36\ncv.126=0\ncv.128=6000\n"
                     "sp.1=1\nsp.2=25\nmsw.1=00010001\nmsw.8=00000000\npsp=2\n");
    EXPECT_EQ(1, lib->ReadPrinterSettings());
    const std::vector<uint8_t>& settings = Block(kSettingsId);
    EXPECT_EQ(23, Field(settings, 76));
    EXPECT_EQ(59, Field(settings, 80));
    EXPECT_EQ(90, Field(settings, 84));
    EXPECT_EQ(6000, Field(settings, 272));
    EXPECT_EQ(2, Field(settings, 188));
    EXPECT_EQ(1, Field(settings, 276));
    EXPECT_EQ(25, Field(settings, 280));
    EXPECT_EQ(1, Field(Block(kSwitchId), 40));
    EXPECT_EQ(1, Field(Block(kSwitchId), 56));
    EXPECT_EQ(0, Field(Block(kSwitchId), 140));

    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(L"23:59", testkit::Text(Item(5002)));
    EXPECT_EQ(1, SelectedData(5006));
    EXPECT_EQ(1, SelectedData(5004));
    EXPECT_EQ(0, SelectedData(5008));
    EXPECT_EQ(8, SelectedData(8044));
    EXPECT_TRUE(testkit::IsEnabled(Item(8044)));
    EXPECT_EQ(L"10", testkit::Text(Item(8040)));
    EXPECT_EQ(L"12.70 mm", testkit::Text(Item(5014)));
    EXPECT_EQ(L"25.40 mm", testkit::Text(Item(5016)));
    EXPECT_EQ(L"5.08 mm", testkit::Text(Item(5020)));
    EXPECT_EQ(L"0.00 mm", testkit::Text(Item(5022)));
    EXPECT_EQ(L"Enabled", testkit::Text(Item(5026)));
    EXPECT_EQ(L"2.5 mm", testkit::Text(Item(5028)));
    EXPECT_TRUE(testkit::IsVisible(Item(5029)));
    EXPECT_EQ(L"Regular head cleaning time", testkit::Text(Item(5001)));
    EXPECT_EQ((std::vector<std::wstring>{L"10 mm", L"9 mm", L"8 mm", L"7 mm", L"6 mm", L"5 mm"}),
              testkit::ComboItems(Item(8044)));
}

TEST_F(TunepanelPlugin, BatchSaveWritesTheChangedSettingsInOneWrite)
{
    sandbox.SetState("cv.118=5120\npsp=1\nmsw.1=00000000\nmsw.8=11110000\n");
    ASSERT_EQ(1, lib->ReadPrinterSettings());
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(0, g_modifiedMarks);
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));  // nothing changed: nothing stored
    EXPECT_EQ(0, g_modifiedMarks);

    // The user's changes: remote wake-up on, 60 minutes of power saving, start position 4.
    SelectData(5008, 1);
    SendMessageW(Item(8041), UDM_SETPOS32, 0, 60);
    SelectData(8044, 6);
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(1, g_modifiedMarks);
    EXPECT_EQ(36000, Field(Block(kSettingsId), 272));
    EXPECT_EQ(4, Field(Block(kSettingsId), 188));
    EXPECT_EQ(1, Field(Block(kSwitchId), 140));

    // The job: direct commands, the user-setting mode, the setting commands, the mode left.
    sandbox.ClearWireLog();
    ASSERT_EQ(1, Call(FN_WRITE_START_POSITION, reinterpret_cast<void*>(1)));
    auto writes = Writes();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x04}), writes[0].written);

    IManagerBase* base = nullptr;
    ASSERT_EQ(0, registry.GetManager(ENGINE_CUSTOMIZE_VALUE, &base));
    auto* customize = ManagerCast<ICustomizeValueManager>(base);
    ASSERT_EQ(1, customize->ModeIn());
    sandbox.ClearWireLog();
    ASSERT_EQ(1, Call(FN_WRITE_SETTINGS, reinterpret_cast<void*>(1)));
    writes = Writes();
    ASSERT_EQ(1u, writes.size()) << "the setting commands go in one Write";
    EXPECT_EQ("timeout=4294967295", writes[0].args.substr(writes[0].args.find("timeout=")));
    Bytes expected = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 118, 0x00, 0x14};  // 20:00
    const int areas[8] = {0, 360, 0, 1523, 0, 360, 0, 1523};
    for (int n = 120; n <= 127; ++n)
        expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, uint8_t(n), uint8_t(areas[n - 120] & 0xFF),
                                         uint8_t(areas[n - 120] >> 8)});
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 128, 0xA0, 0x8C});
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 1, 0, 0});
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 2, 0, 0});
    expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x13, 0x00, 0x03, 1, '2', '2', '2', '0', '2', '2', '2', '0',
                                     8, '2', '2', '2', '2', '2', '2', '2', '1'});
    EXPECT_EQ(expected, writes[0].written);
    customize->ModeOut();
    registry.Release(ENGINE_CUSTOMIZE_VALUE);
    EXPECT_EQ("36000", sandbox.StateValue("cv.128"));
    EXPECT_EQ("11110001", sandbox.StateValue("msw.8"));
    EXPECT_EQ("4", sandbox.StateValue("psp"));
    WaitForDevice();

    EXPECT_EQ(1, Call(FN_STORE_PLUGIN_DATA, reinterpret_cast<void*>(-60)));
    EXPECT_EQ(1, Call(FN_REFRESH));
    EXPECT_EQ(1, SelectedData(5008));
    EXPECT_EQ(L"60", testkit::Text(Item(8040)));
}

// After a failed read the page does not pass the stored values off as the device's: its
// inputs are blank and disabled, it takes no edits and stores nothing, until a read succeeds.
TEST_F(TunepanelPlugin, AfterAFailedReadThePageShowsNothingUntilAReadSucceeds)
{
    const int inputs[] = {5002, 5006, 5008, 5004, 8040, 8041, 8044, 5017, 5023, 5029};
    sandbox.SetState("cv.118=\ncv.128=6000\n");
    EXPECT_NE(1, lib->ReadPrinterSettings());
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    for (int id : inputs)
        EXPECT_FALSE(testkit::IsEnabled(Item(id))) << id;
    for (int id : {5002, 8040, 5014, 5016, 5020, 5022, 5026, 5028})
        EXPECT_EQ(L"", testkit::Text(Item(id))) << id;
    for (int id : {5006, 5008, 5004, 8044})
        EXPECT_EQ(CB_ERR, SendMessageW(Item(id), CB_GETCURSEL, 0, 0)) << id;
    const std::vector<uint8_t> stored = Block(kSettingsId);
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(0, lib->ChangeMenuState(1));
    EXPECT_EQ(1, Call(FN_STORE_PLUGIN_DATA));
    EXPECT_EQ(0, g_modifiedMarks);
    EXPECT_EQ(stored, Block(kSettingsId));

    sandbox.SetState("cv.118=5947\n");
    ASSERT_EQ(1, lib->ReadPrinterSettings());
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    for (int id : inputs)
        EXPECT_TRUE(testkit::IsEnabled(Item(id))) << id;
    EXPECT_EQ(L"23:59", testkit::Text(Item(5002)));
    EXPECT_EQ(L"10", testkit::Text(Item(8040)));
    EXPECT_EQ(10, SelectedData(8044));
}

namespace {
const int kInputs[] = {5002, 5006, 5008, 5004, 8040, 8041, 8044, 5017, 5023, 5029};
const int kValueTexts[] = {5002, 8040, 5014, 5016, 5020, 5022, 5026, 5028};
} // namespace

// With a device, values the page never read from it are not passed off as the device's: the
// stored ones (the last session's, or the defaults) are neither shown nor written, and Save is
// off, until the program's read reaches the page.
TEST_F(TunepanelNeverRead, BeforeItsFirstReadThePageShowsAndWritesNothing)
{
    SetField(Block(kSettingsId), 76, 6);
    SetField(Block(kSettingsId), 80, 45);
    SetField(Block(kSettingsId), 188, 3);
    const std::vector<uint8_t> settings = Block(kSettingsId), switches = Block(kSwitchId);
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(std::vector<WPARAM>{0}, host.frame.enableSave);
    for (int id : kInputs)
        EXPECT_FALSE(testkit::IsEnabled(Item(id))) << id;
    for (int id : kValueTexts)
        EXPECT_EQ(L"", testkit::Text(Item(id))) << id;
    EXPECT_EQ(0, Call(FN_HAS_VALUES_TO_SAVE));

    sandbox.ClearWireLog();
    EXPECT_EQ(PAGE_VALUES_UNREAD, Call(FN_WRITE_START_POSITION, reinterpret_cast<void*>(1)));
    EXPECT_EQ(PAGE_VALUES_UNREAD, Call(FN_WRITE_SETTINGS, reinterpret_cast<void*>(1)));
    int length = -1;
    EXPECT_EQ(PAGE_VALUES_UNREAD, Call(FN_BUILD_SETTING_COMMANDS, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(PAGE_VALUES_UNREAD, Call(FN_BUILD_START_POSITION_COMMAND, &length));
    EXPECT_EQ(0, length);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(1, Call(FN_STORE_PLUGIN_DATA));
    EXPECT_EQ(0, g_modifiedMarks);
    EXPECT_EQ(settings, Block(kSettingsId));
    EXPECT_EQ(switches, Block(kSwitchId));

    // The read arrives while the page is shown: it shows what was read, and Save is on.
    sandbox.SetState("cv.118=2590\ncv.128=12000\npsp=1\n");
    ASSERT_EQ(1, ReadOnTheJobsThread());
    for (int id : kInputs)
        EXPECT_TRUE(testkit::IsEnabled(Item(id))) << id;
    EXPECT_EQ(L"10:30", testkit::Text(Item(5002)));
    EXPECT_EQ(L"20", testkit::Text(Item(8040)));
    EXPECT_EQ(9, SelectedData(8044));
    EXPECT_EQ((std::vector<WPARAM>{0, 1}), host.frame.enableSave);
    EXPECT_EQ(1, Call(FN_HAS_VALUES_TO_SAVE));
    EXPECT_EQ(10, Field(Block(kSettingsId), 76));
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(0, g_modifiedMarks);
}

// Without a device the setting file is the source: the page shows its values and takes edits.
TEST_F(TunepanelInTheSaveFileMode, TheStoredValuesAreTheOnesTheUserWorksOn)
{
    SetField(Block(kSettingsId), 76, 6);
    SetField(Block(kSettingsId), 80, 45);
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(L"06:45", testkit::Text(Item(5002)));
    for (int id : kInputs)
        EXPECT_TRUE(testkit::IsEnabled(Item(id))) << id;
    EXPECT_EQ(1, Call(FN_HAS_VALUES_TO_SAVE));
    SelectData(5004, 1);
    EXPECT_EQ(0, lib->ChangeMenuState(1));
    EXPECT_EQ(1, g_modifiedMarks);
    EXPECT_EQ(1, Field(Block(kSwitchId), 56));
    EXPECT_EQ(6, Field(Block(kSettingsId), 76));
}

// Every read of the device, on the read job's thread, reaches the screen: the page shows what
// was read, with the user's edit on top, and only that edit counts as one. A read that fails
// blanks the page and switches Save off; the next good one brings the values and the edit back.
TEST_F(TunepanelPlugin, EachReadShowsWhatItReadWithTheUsersEditsOnTop)
{
    sandbox.SetState("cv.118=1581\ncv.128=36000\n");
    ASSERT_EQ(1, ReadOnTheJobsThread());
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    ASSERT_EQ(L"06:45", testkit::Text(Item(5002)));
    ASSERT_EQ(L"60", testkit::Text(Item(8040)));
    SelectData(5008, 1);  // remote wake-up on, still in the control

    sandbox.SetState("cv.118=2590\ncv.128=12000\n");
    ASSERT_EQ(1, ReadOnTheJobsThread());
    EXPECT_EQ(L"10:30", testkit::Text(Item(5002)));
    EXPECT_EQ(L"20", testkit::Text(Item(8040)));
    EXPECT_EQ(1, SelectedData(5008));
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(1, g_modifiedMarks);
    EXPECT_EQ(10, Field(Block(kSettingsId), 76));
    EXPECT_EQ(30, Field(Block(kSettingsId), 80));
    EXPECT_EQ(12000, Field(Block(kSettingsId), 272));
    EXPECT_EQ(1, Field(Block(kSwitchId), 140));
    // What a save writes is what the screen shows.
    int length = 0;
    ASSERT_EQ(1, Call(FN_BUILD_SETTING_COMMANDS, &length));
    std::vector<uint8_t> built(static_cast<size_t>(length));
    CopyRequest copy{built.data(), length};
    ASSERT_EQ(1, Call(FN_COPY_COMMANDS, &copy));
    EXPECT_EQ(tunepaneltest::SettingCommands(10, 30, 12000, {'2', '2', '2', '0', '2', '2', '2', '0'},
                                             {'2', '2', '2', '2', '2', '2', '2', '1'}),
              built);

    host.frame.enableSave.clear();
    sandbox.SetState("cv.118=\n");
    EXPECT_NE(1, ReadOnTheJobsThread());
    for (int id : kInputs)
        EXPECT_FALSE(testkit::IsEnabled(Item(id))) << id;
    for (int id : kValueTexts)
        EXPECT_EQ(L"", testkit::Text(Item(id))) << id;
    EXPECT_EQ(std::vector<WPARAM>{0}, host.frame.enableSave);
    EXPECT_EQ(0, Call(FN_HAS_VALUES_TO_SAVE));
    EXPECT_EQ(PAGE_VALUES_UNREAD, Call(FN_WRITE_SETTINGS, reinterpret_cast<void*>(1)));

    sandbox.SetState("cv.118=2590\ncv.128=6000\n");
    ASSERT_EQ(1, ReadOnTheJobsThread());
    EXPECT_EQ(L"10:30", testkit::Text(Item(5002)));
    EXPECT_EQ(L"10", testkit::Text(Item(8040)));
    EXPECT_EQ(1, SelectedData(5008));
    EXPECT_EQ((std::vector<WPARAM>{0, 1}), host.frame.enableSave);
}

// A power-saving time between whole minutes shows as its minutes; unless the user changes
// the minutes, the device's value is what a save writes, and the page counts no edit.
TEST_F(TunepanelPlugin, AValueTheControlsCannotShowExactlyIsNoEdit)
{
    sandbox.SetState("cv.128=3001\n");
    ASSERT_EQ(1, lib->ReadPrinterSettings());
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(L"5", testkit::Text(Item(8040)));
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(0, lib->ChangeMenuState(1));
    EXPECT_EQ(0, g_modifiedMarks);
    EXPECT_EQ(3001, Field(Block(kSettingsId), 272));

    // Another value changed: still the device's power-saving time.
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    SelectData(5004, 1);
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(1, g_modifiedMarks);
    EXPECT_EQ(3001, Field(Block(kSettingsId), 272));
    EXPECT_EQ(1, Field(Block(kSwitchId), 56));

    // The minutes changed and changed back: the user's five minutes.
    SendMessageW(Item(8041), UDM_SETPOS32, 0, 6);
    SendMessageW(Item(8041), UDM_SETPOS32, 0, 5);
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(3001, Field(Block(kSettingsId), 272));
    SendMessageW(Item(8041), UDM_SETPOS32, 0, 6);
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(3600, Field(Block(kSettingsId), 272));
}

TEST_F(TunepanelPlugin, AnUnknownStartPositionIsNeitherOfferedNorWritten)
{
    SetField(Block(kSettingsId), 188, -1);
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_FALSE(testkit::IsEnabled(Item(8044)));
    EXPECT_EQ(10, SelectedData(8044));
    sandbox.ClearWireLog();
    EXPECT_EQ(-9995, Call(FN_WRITE_START_POSITION));
    EXPECT_TRUE(Writes().empty());
    int length = 0;
    EXPECT_EQ(-9995, Call(FN_BUILD_START_POSITION_COMMAND, &length));
    EXPECT_EQ(0, length);
    // Collecting the controls keeps the unknown position.
    EXPECT_EQ(0, Call(FN_APPLY_IF_MODIFIED) - 1);
    EXPECT_EQ(-1, Field(Block(kSettingsId), 188));
}

TEST_F(TunepanelPlugin, CommandBytesForOtherCallers)
{
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(-5000, Call(FN_BUILD_SETTING_COMMANDS));
    CopyRequest nothing{nullptr, 0};
    EXPECT_EQ(-5000, Call(FN_COPY_COMMANDS, &nothing));

    int length = 0;
    ASSERT_EQ(1, Call(FN_BUILD_SETTING_COMMANDS, &length));
    EXPECT_EQ(12 * 9 + 24, length);
    std::vector<uint8_t> buffer(static_cast<size_t>(length) + 4, 0xEE);
    CopyRequest small{buffer.data(), length - 1};
    EXPECT_EQ(-5001, Call(FN_COPY_COMMANDS, &small));
    EXPECT_EQ(0xEE, buffer[0]);
    CopyRequest fits{buffer.data(), length};
    EXPECT_EQ(-5000, Call(FN_COPY_COMMANDS, nullptr));
    EXPECT_EQ(1, Call(FN_COPY_COMMANDS, &fits));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 118, 0x00, 0x14}), Bytes(buffer.begin(), buffer.begin() + 9));
    EXPECT_EQ(0xEE, buffer[static_cast<size_t>(length)]);
    EXPECT_EQ(-5000, Call(FN_COPY_COMMANDS, &fits));

    ASSERT_EQ(1, Call(FN_BUILD_START_POSITION_COMMAND, &length));
    EXPECT_EQ(7, length);
    CopyRequest seven{buffer.data(), 7};
    EXPECT_EQ(1, Call(FN_COPY_COMMANDS_2, &seven));
    EXPECT_EQ((Bytes{0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x00}), Bytes(buffer.begin(), buffer.begin() + 7));

    int lines = 0;
    EXPECT_EQ(-5000, Call(FN_GET_REPORT_LINE_COUNT));
    EXPECT_EQ(1, Call(FN_GET_REPORT_LINE_COUNT, &lines));
    EXPECT_EQ(6, lines);
}

TEST_F(TunepanelPlugin, SettingsReport)
{
    std::vector<wchar_t> text(3072, L'x');
    ReportRequest request{};
    std::memset(request.reserved, 0x5A, sizeof request.reserved);
    request.lines = text.data();
    request.count = 3;
    EXPECT_EQ(-5000, Call(FN_GET_REPORT_LINES, &request));
    EXPECT_EQ(-5000, Call(FN_GET_REPORT_LINES));
    request.count = 4;
    ASSERT_EQ(1, Call(FN_GET_REPORT_LINES, &request));
    auto Line = [&](int i) { return std::wstring(text.data() + i * 256); };
    EXPECT_EQ(L"Regular head cleaning time", Line(0));
    EXPECT_EQ(L"20:00", Line(1));
    EXPECT_EQ(L"Transmit line power ON information", Line(2));
    EXPECT_EQ(L"Disabled", Line(3));
    EXPECT_EQ(L"Remote wake-up", Line(4));
    EXPECT_EQ(L"Auto line feed", Line(6));
    EXPECT_EQ(L"Print start position", Line(8));
    EXPECT_EQ(L"10 mm", Line(9));
    EXPECT_EQ(L"Power saving transition time", Line(10));
    EXPECT_EQ(L"5 minutes", Line(11));
    EXPECT_EQ(0x5A, request.reserved[511]);
}

TEST_F(TunepanelPlugin, LeavingWithChangesStoresThemWithoutAQuestion)
{
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(0, lib->ChangeMenuState(1));
    EXPECT_EQ(0, g_modifiedMarks);
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    SelectData(5004, 1);
    EXPECT_EQ(0, lib->ChangeMenuState(1));
    EXPECT_EQ(1, g_modifiedMarks);
    EXPECT_EQ(1, Field(Block(kSwitchId), 56));
    EXPECT_TRUE(host.messageBox.calls.empty());
}

TEST_F(TunepanelPlugin, TheMicrGroupShowsOnTheK710)
{
    for (int id = 5024; id <= 5029; ++id)
        EXPECT_TRUE(GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) << id;
}

TEST_F(TunepanelOnK700, TheMicrGroupIsHiddenOnTheK700)
{
    for (int id = 5024; id <= 5029; ++id)
        EXPECT_FALSE(GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) << id;
    EXPECT_TRUE(GetWindowLongW(Item(5017), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(TunepanelPlugin, TheEnginesAreHeldUntilThePageIsGone)
{
    EXPECT_GE(registry.HolderCount(ENGINE_CUSTOMIZE_VALUE), 1);
    EXPECT_GE(registry.HolderCount(ENGINE_MEMORY_SWITCH), 1);
    EXPECT_EQ(0, lib->Finalize());
    initialised = false;
    EXPECT_EQ(0, registry.HolderCount(ENGINE_CUSTOMIZE_VALUE));
    EXPECT_EQ(0, registry.HolderCount(ENGINE_MEMORY_SWITCH));
}

TEST_F(TunepanelPlugin, WithoutACommunicationObjectNothingIsWritten)
{
    host.Block()->comm = nullptr;
    EXPECT_EQ(-9998, Call(FN_WRITE_START_POSITION));
    EXPECT_EQ(-9998, Call(FN_WRITE_SETTINGS));
    host.Block()->comm = comm.get();
}

TEST_F(TunepanelWithoutEngines, ReadingAndWritingAnswerThatNoEngineIsThere)
{
    sandbox.ClearWireLog();
    EXPECT_EQ(-5002, lib->ReadPrinterSettings());
    EXPECT_EQ(-5002, Call(FN_WRITE_SETTINGS));
    int length = 0;
    EXPECT_EQ(-5002, Call(FN_BUILD_SETTING_COMMANDS, &length));
    EXPECT_EQ(0, length);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(TunepanelWithoutTexts, EmptyComboBoxesKeepTheStoredValues)
{
    SetField(Block(kSwitchId), 140, 1);
    SetField(Block(kSettingsId), 188, 3);
    ASSERT_EQ(1, Call(FN_REFRESH));
    EXPECT_EQ(0, SendMessageW(Item(5008), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(0, g_modifiedMarks);
    EXPECT_EQ(1, Field(Block(kSwitchId), 140));
    EXPECT_EQ(0, Field(Block(kSwitchId), 40));
    EXPECT_EQ(3, Field(Block(kSettingsId), 188));
}

// A host whose frame does not hand out the registry: the host block names it.
class TunepanelRegistryInTheBlock : public TunepanelPlugin {
protected:
    void Prepare() override { host.frame.services.erase(REQ_ENGINE_MANAGER); }
};

TEST_F(TunepanelRegistryInTheBlock, TheEnginesComeFromTheHostBlock)
{
    EXPECT_GE(registry.HolderCount(ENGINE_CUSTOMIZE_VALUE), 1);
    EXPECT_EQ(1, lib->ReadPrinterSettings());
    EXPECT_EQ(0, lib->Finalize());
    initialised = false;
    EXPECT_EQ(0, registry.HolderCount(ENGINE_MEMORY_SWITCH));
}

namespace {

// What a page button's dialog showed, and where.
struct DialogSeen {
    std::wstring title;
    std::vector<std::wstring> texts;  // of the controls asked for, in order
    RECT place{};
};

// Clicks a page button whose modal dialog a helper thread answers: it reads the controls
// `read`, runs `edit` on the dialog, then presses `answer` (IDOK or IDCANCEL).
DialogSeen ClickAndAnswer(HWND button, const std::vector<int>& read, const std::function<void(HWND)>& edit,
                          int answer)
{
    DialogSeen seen;
    std::thread helper([&] {
        HWND dialog = testkit::WaitForWindow(L"#32770", nullptr, GetCurrentProcessId(), 20000);
        if (!dialog)
            return;
        seen.title = testkit::Text(dialog);
        GetWindowRect(dialog, &seen.place);
        for (int id : read)
            seen.texts.push_back(testkit::ItemText(dialog, id));
        edit(dialog);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    });
    testkit::Click(button);
    helper.join();
    return seen;
}

POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

// The printable-area buttons open the dialog on their area's four values and the start
// position, centred on the main window; OK keeps the margins it gives (and passes the other
// two values through), Cancel changes nothing.
TEST_F(TunepanelPlugin, ThePrintableAreaButtonsEditTheirArea)
{
    const struct {
        int button;
        const wchar_t* name;
        uint32_t top, left, third, fourth;  // offsets of values 120/122/121/123 or 124/126/125/127
        int topText, leftText;
    } areas[] = {
        {5017, L"Validation", 84, 92, 88, 96, 5014, 5016},
        {5023, L"Slip", 100, 108, 104, 112, 5020, 5022},
    };
    for (const auto& area : areas) {
        SetField(Block(kSettingsId), area.top, 90);
        SetField(Block(kSettingsId), area.left, 180);
        SetField(Block(kSettingsId), area.third, 400);
        SetField(Block(kSettingsId), area.fourth, 1400);
        SetField(Block(kSettingsId), 188, 3);
        ASSERT_EQ(1, lib->ChangeMenuState(2));

        DialogSeen seen = ClickAndAnswer(Item(area.button), {6001, 6003, 6008, 6006, 8045},
                                         [](HWND dialog) { testkit::SetText(GetDlgItem(dialog, 6003), L"100"); },
                                         IDCANCEL);
        EXPECT_EQ(L"Printable area", seen.title) << area.name;
        EXPECT_EQ((std::vector<std::wstring>{area.name, L"90", L"180", L"12.70 mm", L"7.0 mm"}), seen.texts);
        RECT frame{};
        GetWindowRect(host.frame.Handle(), &frame);
        EXPECT_NEAR(Centre(frame).x, Centre(seen.place).x, 1) << area.name;
        EXPECT_NEAR(Centre(frame).y, Centre(seen.place).y, 1) << area.name;
        EXPECT_EQ(L"12.70 mm", testkit::Text(Item(area.topText)));
        EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
        EXPECT_EQ(0, g_modifiedMarks) << "Cancel changes nothing";

        ClickAndAnswer(Item(area.button), {}, [](HWND dialog) {
            testkit::SetText(GetDlgItem(dialog, 6003), L"100");
            testkit::SetText(GetDlgItem(dialog, 6008), L"36");
        }, IDOK);
        EXPECT_EQ(L"14.11 mm", testkit::Text(Item(area.topText)));
        EXPECT_EQ(L"5.08 mm", testkit::Text(Item(area.leftText)));
        EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
        EXPECT_EQ(1, g_modifiedMarks);
        EXPECT_EQ(100, Field(Block(kSettingsId), area.top));
        EXPECT_EQ(36, Field(Block(kSettingsId), area.left));
        EXPECT_EQ(400, Field(Block(kSettingsId), area.third));
        EXPECT_EQ(1400, Field(Block(kSettingsId), area.fourth));
        g_modifiedMarks = 0;
    }
}

// The MICR button opens its dialog on the two SP values (a position of 0 shown as 0.1 mm);
// OK keeps what it gives and the page shows it.
TEST_F(TunepanelPlugin, TheMicrButtonEditsTheMicrValues)
{
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    EXPECT_EQ(L"Disabled", testkit::Text(Item(5026)));
    EXPECT_EQ(L"-", testkit::Text(Item(5028)));
    DialogSeen seen = ClickAndAnswer(Item(5029), {7005}, [](HWND dialog) {
        HWND combo = GetDlgItem(dialog, 7002);
        testkit::SelectCombo(combo, 1);
        testkit::SetText(GetDlgItem(dialog, 7005), L"12.5");
    }, IDOK);
    EXPECT_EQ(L"Endorsement printing without MICR", seen.title);
    EXPECT_EQ((std::vector<std::wstring>{L"0.1"}), seen.texts);
    RECT frame{};
    GetWindowRect(host.frame.Handle(), &frame);
    EXPECT_NEAR(Centre(frame).x, Centre(seen.place).x, 1);
    EXPECT_NEAR(Centre(frame).y, Centre(seen.place).y, 1);
    EXPECT_EQ(1u, host.messageBox.calls.size()) << "the notice on switching it on";
    EXPECT_EQ(L"Enabled", testkit::Text(Item(5026)));
    EXPECT_EQ(L"12.5 mm", testkit::Text(Item(5028)));
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(1, Field(Block(kSettingsId), 276));
    EXPECT_EQ(125, Field(Block(kSettingsId), 280));
}

// The power-saving edit shows its up-down's minutes: a number in range moves the up-down, any
// other text (out of range, empty) is replaced by the minutes it had.
TEST_F(TunepanelPlugin, ThePowerSavingEditFollowsItsUpDown)
{
    ASSERT_EQ(1, lib->ChangeMenuState(2));
    HWND edit = Item(8040), spin = Item(8041);
    EXPECT_EQ(L"5", testkit::Text(edit));
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
        int minutes;
    } cases[] = {
        {L"30", L"30", 30}, {L"75", L"30", 30}, {L"", L"30", 30}, {L"0", L"30", 30}, {L"60", L"60", 60}, {L"1", L"1", 1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        testkit::SetText(edit, cases[i].typed);
        EXPECT_EQ(cases[i].shown, testkit::Text(edit)) << "case " << i;
        EXPECT_EQ(cases[i].minutes, SendMessageW(spin, UDM_GETPOS32, 0, 0)) << "case " << i;
    }
    testkit::SetText(edit, L"45");
    EXPECT_EQ(1, Call(FN_APPLY_IF_MODIFIED));
    EXPECT_EQ(45 * 600, Field(Block(kSettingsId), 272));
}
