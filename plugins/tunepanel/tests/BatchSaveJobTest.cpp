// A whole batch save as the program runs it: the batch-save page's job on its worker thread,
// behind the communication-state dialog, broadcasting to Tunepanel.dll, with the real engines
// and the simulated device. The wire log shows the road of the bytes.
#include "CModelInfoManager.h"
#include "CVQCEx.h"
#include "EngineManager.h"
#include "pageframework/BatchSaveView.h"
#include "pageframework/BatchSaveViewCtrl.h"
#include "pageframework/PageClock.h"
#include "plugintest/PluginHost.h"
#include "plugintest/PluginLibrary.h"
#include "testkit/CommSandbox.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>

using Bytes = std::vector<uint8_t>;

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

} // namespace

TEST(TunepanelBatchSave, TheJobWritesTheStartPositionThenTheSettingsInOneWriteInsideTheMode)
{
    vqtest::CommSandbox sandbox;
    sandbox.WriteIni("[Device]\r\nOfflineMs=300\r\n");
    sandbox.SetState("cv.118=5120\ncv.128=3000\npsp=0\nmsw.1=00000000\nmsw.8=00000000\n");
    QuickClock clock;
    std::unique_ptr<CVQCEx> comm(new CVQCEx());
    ASSERT_EQ(0u, comm->Open(0));
    ASSERT_EQ(0u, comm->Functions().VQC_Initialize());
    CEngineManager registry;
    registry.SetEngineFolder(BinFolder());
    registry.SetInitArg(comm->CommEx());
    CModelInfoManager model;
    model.SetModelFolder(BinFolder() + L"\\");
    ASSERT_TRUE(model.SelectModel(L"VQ-K710-HX"));

    plugintest::PluginHost host;
    HostDataBlock* block = host.Block();
    block->comm = comm.get();
    block->engineManager = &registry;
    block->interfaceType = 3;
    ASSERT_EQ(0u, comm->Functions().VQC_GetPort(&block->port));
    host.frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&registry);
    host.frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&model);

    {
        plugintest::PluginLibrary lib(L"Tunepanel.dll");
        ASSERT_TRUE(lib.Bound());
        ASSERT_EQ(0, lib.Initialize(host.frame.Handle(), host.frame.PageArea(), block));
        PluginDataInfo info{};
        lib.GetPluginInfo(&info);
        const PluginDataRecord record{info.id, info.version, 0, info.size};
        host.pluginData.AddData(&record);
        lib.SetDefaltDataToPluginDataMgr(info.id);
        ASSERT_EQ(1, lib.ReadPrinterSettings());

        // The user's edits, kept in the store as leaving the page keeps them.
        std::vector<uint8_t>& settings = host.pluginData.blocks[0x1000D];
        int32_t hour = 6, minute = 45, position = 5, power = 36000;
        std::memcpy(settings.data() + 76, &hour, 4);
        std::memcpy(settings.data() + 80, &minute, 4);
        std::memcpy(settings.data() + 188, &position, 4);
        std::memcpy(settings.data() + 272, &power, 4);
        int32_t on = 1;
        std::memcpy(host.pluginData.blocks[0x1000B].data() + 56, &on, 4);
        ASSERT_EQ(1, lib.CallFunction(49, nullptr));

        CBatchSaveViewCtrl saveCtrl;
        ASSERT_EQ(0, saveCtrl.InitializeViews(host.frame.Handle(), host.frame.PageArea(), block));
        auto* savePage = static_cast<CBatchSaveView*>(saveCtrl.CurrentView());
        OneItem items(lib.CallFunction);
        sandbox.ClearWireLog();
        EXPECT_EQ(1, savePage->StartBatchSave(&items));
        EXPECT_EQ(1, host.frame.runRequests);

        std::vector<vqtest::WireEntry> writes = vqtest::Named(sandbox.ReadWireLog(), "VQC_Write");
        ASSERT_GE(writes.size(), 4u);
        EXPECT_EQ((Bytes{0x1D, 0x28, 0x7A, 0x02, 0x00, 0xD2, 0x05}), writes[0].written);
        EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 'I', 'N'}), writes[1].written);
        Bytes expected = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 118, 45, 6};
        const int areas[8] = {0, 360, 0, 1523, 0, 360, 0, 1523};
        for (int n = 120; n <= 127; ++n)
            expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, uint8_t(n),
                                             uint8_t(areas[n - 120] & 0xFF), uint8_t(areas[n - 120] >> 8)});
        expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 128, 0xA0, 0x8C});
        expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 1, 0, 0});
        expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x04, 0x00, 0x61, 2, 0, 0});
        expected.insert(expected.end(), {0x1D, 0x28, 0x45, 0x13, 0x00, 0x03, 1, '2', '2', '2', '1', '2', '2', '2', '0',
                                         8, '2', '2', '2', '2', '2', '2', '2', '0'});
        EXPECT_EQ(expected, writes[2].written) << "every setting command in one Write";
        EXPECT_EQ((Bytes{0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 'O', 'U', 'T'}), writes[3].written);

        EXPECT_EQ("1581", sandbox.StateValue("cv.118"));  // 06:45
        EXPECT_EQ("36000", sandbox.StateValue("cv.128"));
        EXPECT_EQ("5", sandbox.StateValue("psp"));
        EXPECT_EQ("00010000", sandbox.StateValue("msw.1"));
        EXPECT_EQ(5, Field(host.pluginData.blocks[0x1000D], 188));

        saveCtrl.DestroyViews();
        lib.Finalize();
    }
    comm->Close();
}
