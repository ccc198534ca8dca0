#include "FakeComm.h"
#include "PageFixture.h"
#include "pageframework/BatchSaveView.h"
#include "pageframework/BatchSaveViewCtrl.h"
#include "services/ISettingManagers.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace pagetest {
namespace {

// One log of what the plug-ins and the customize-value engine were asked, in order.
std::vector<std::string> g_log;
// Answers of the plug-ins by (plug-in, function code); 1 when not set.
std::map<std::pair<int, int>, int> g_answers;

template <int N>
int __stdcall PluginCallFunction(int code, void* argument)
{
    g_log.push_back(std::string(1, static_cast<char>('A' + N)) + ":" + std::to_string(code) + ":" +
                    std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(argument))));
    auto it = g_answers.find({N, code});
    return it == g_answers.end() ? 1 : it->second;
}

// The tree menu's items: A and B loaded with CallFunction, one item between them without it.
class FakeItems : public IMenuItemFunctions {
public:
    int ItemCount() const override { return 3; }
    PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int index) const override
    {
        switch (index) {
        case 0: return &PluginCallFunction<0>;
        case 2: return &PluginCallFunction<1>;
        default: return nullptr;
        }
    }
};

class FakeCustomizeValue : public ICustomizeValueManager {
public:
    int RegisterCallback(ENGINE_CALLBACK, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int ModeIn() override
    {
        g_log.push_back("ModeIn");
        if (modeInAnswers.empty())
            return modeInDefault;
        int r = modeInAnswers.front();
        modeInAnswers.pop_front();
        return r;
    }
    int ModeOut() override
    {
        g_log.push_back("ModeOut");
        if (modeOutAnswers.empty())
            return modeOutDefault;
        int r = modeOutAnswers.front();
        modeOutAnswers.pop_front();
        return r;
    }
    int Set(const CustomizeValueEntry*, uint32_t) override { return 1; }
    int SetSP(const CustomizeValueEntry*, uint32_t) override { return 1; }
    int Get(uint8_t, uint16_t*) override { return 1; }
    int GetPrintStartPosition(int*) override { return 1; }
    int GetSP(uint8_t, uint16_t*) override { return 1; }
    int IsSupport(uint8_t) override { return 1; }
    int IsSupportSP(uint8_t) override { return 1; }
    int GetCommand(uint8_t, uint8_t, int16_t, uint8_t*, uint32_t*) override { return 1; }

    std::deque<int> modeInAnswers;
    int modeInDefault = 1;
    std::deque<int> modeOutAnswers;
    int modeOutDefault = 1;
};

class FakeRegistry : public IEngineManager {
public:
    int GetManager(int engineId, IManagerBase** out) override
    {
        ++gets;
        if (!out)
            return -1;
        if (answer == 0)
            *out = manager;
        return answer;
    }
    int Release(int engineId) override
    {
        released.push_back(engineId);
        return 0;
    }
    IManagerBase* manager = nullptr;
    int answer = 0;
    int gets = 0;
    std::vector<int> released;
};

std::vector<uint32_t> g_progress;

void WINAPI RecordProgress(uint32_t percent, CEngineCommCtrl*)
{
    g_progress.push_back(percent);
}

class BatchSaveTest : public PageFixture {
protected:
    BatchSaveTest()
    {
        g_log.clear();
        g_answers.clear();
        g_progress.clear();
        host->comm = &comm;
        host->interfaceType = 1;
        std::wcscpy(host->port.portName, L"COM1");
        registry.manager = &customizeValue;
        frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&registry);
    }

    CBatchSaveView* Init()
    {
        EXPECT_EQ(0, ctrl.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));
        auto* page = static_cast<CBatchSaveView*>(ctrl.CurrentView());
        page->Runner().progressCallback = &RecordProgress;
        return page;
    }

    // Runs the job body on this thread, as the worker would, over the fake items.
    int RunDirect(CBatchSaveView* page);

    FakeComm comm;
    VirtualClock clock;
    FakeCustomizeValue customizeValue;
    FakeRegistry registry;
    FakeItems items;
    CBatchSaveViewCtrl ctrl;
};

// The item list is stored by StartBatchSave; a job refused for its communication state
// stores it without running anything, so the body can then be run directly.
int BatchSaveTest::RunDirect(CBatchSaveView* page)
{
    frame.commState = 16;
    EXPECT_EQ(-64, page->StartBatchSave(&items));
    EXPECT_EQ(&items, page->ItemList());
    EXPECT_TRUE(g_log.empty());
    g_fakeComm.calls.clear();
    g_fakeComm.openModes.clear();
    g_progress.clear();
    clock.slept = 0;
    return page->RunBatchSave();
}

TEST_F(BatchSaveTest, WritesEverythingInOrderAndWaitsForTheDevice)
{
    CBatchSaveView* page = Init();
    ASSERT_EQ(1, RunDirect(page));

    EXPECT_EQ((std::vector<std::string>{"A:33:1", "B:33:1", "ModeIn", "A:34:1", "B:34:1", "ModeOut", "A:51:1",
                                        "B:51:1", "A:48:1", "B:48:1"}),
              g_log);
    EXPECT_EQ((std::vector<std::string>{"Close", "CommunicationTest", "Close", "SetPort", "GetPort", "Open",
                                        "Initialize", "GetStatus"}),
              g_fakeComm.calls);
    EXPECT_EQ(std::vector<uint32_t>{1}, g_fakeComm.openModes);
    EXPECT_EQ(L"COM1", g_fakeComm.lastSetPortName);
    EXPECT_EQ(20000u, clock.slept);

    std::vector<uint32_t> expected{10, 15, 20, 30, 40, 50};
    for (int i = 0; i < 40; ++i)
        expected.push_back(50 + i / 4);
    expected.push_back(100);
    EXPECT_EQ(expected, g_progress);
}

TEST_F(BatchSaveTest, FailedDirectCommandEndsTheSaveAtOnce)
{
    CBatchSaveView* page = Init();
    g_answers[{0, 33}] = -60;
    EXPECT_EQ(-60, RunDirect(page));
    EXPECT_EQ(std::vector<std::string>{"A:33:1"}, g_log);
    EXPECT_EQ(std::vector<uint32_t>{10}, g_progress);
    EXPECT_TRUE(g_fakeComm.calls.empty());
}

TEST_F(BatchSaveTest, DeviceThatNeverEntersTheModeStillLeavesIt)
{
    CBatchSaveView* page = Init();
    customizeValue.modeInDefault = -64;
    EXPECT_EQ(-6500, RunDirect(page));
    EXPECT_EQ((std::vector<std::string>{"A:33:1", "B:33:1", "ModeIn", "ModeIn", "ModeIn", "ModeIn", "ModeIn",
                                        "ModeOut", "A:51:-6500", "B:51:-6500", "A:48:-6500", "B:48:-6500"}),
              g_log);
}

TEST_F(BatchSaveTest, ModeEnteredOnALaterTry)
{
    CBatchSaveView* page = Init();
    customizeValue.modeInAnswers = {-64, -60};
    EXPECT_EQ(1, RunDirect(page));
    EXPECT_EQ((std::vector<std::string>{"A:33:1", "B:33:1", "ModeIn", "ModeIn", "ModeIn", "A:34:1", "B:34:1",
                                        "ModeOut", "A:51:1", "B:51:1", "A:48:1", "B:48:1"}),
              g_log);
}

TEST_F(BatchSaveTest, FailedSettingWriteLeavesTheModeAndIsPassedToTheStore)
{
    CBatchSaveView* page = Init();
    g_answers[{1, 34}] = -6001;
    g_answers[{0, 51}] = -9995;  // not supported: the broadcast goes on
    EXPECT_EQ(-6001, RunDirect(page));
    EXPECT_EQ((std::vector<std::string>{"A:33:1", "B:33:1", "ModeIn", "A:34:1", "B:34:1", "ModeOut",
                                        "A:51:-6001", "B:51:-6001", "A:48:-6001", "B:48:-6001"}),
              g_log);
    EXPECT_EQ(std::vector<uint32_t>({10, 15, 20, 30, 40, 50}), std::vector<uint32_t>(g_progress.begin(), g_progress.begin() + 6));
}

// A page without the device's values writes nothing; the other pages are saved all the same,
// and the result says that not every page was.
TEST_F(BatchSaveTest, APageWithoutTheDevicesValuesIsPassedOver)
{
    CBatchSaveView* page = Init();
    g_answers[{0, 33}] = PAGE_VALUES_UNREAD;
    g_answers[{0, 34}] = PAGE_VALUES_UNREAD;
    EXPECT_EQ(PAGE_VALUES_UNREAD, RunDirect(page));
    EXPECT_EQ((std::vector<std::string>{"A:33:1", "B:33:1", "ModeIn", "A:34:1", "B:34:1", "ModeOut", "A:51:1",
                                        "B:51:1", "A:48:1", "B:48:1"}),
              g_log);
    EXPECT_TRUE(page->UnreadPagesPassedOver());

    // Another page's failure is the one to tell.
    g_log.clear();
    g_answers[{1, 34}] = -6001;
    EXPECT_EQ(-6001, RunDirect(page));

    // The next save starts afresh.
    g_log.clear();
    g_answers.clear();
    EXPECT_EQ(1, RunDirect(page));
    EXPECT_FALSE(page->UnreadPagesPassedOver());
}

TEST_F(BatchSaveTest, FailedStoreReplacesTheResult)
{
    CBatchSaveView* page = Init();
    g_answers[{0, 48}] = -5;
    EXPECT_EQ(-5, RunDirect(page));
    EXPECT_EQ("A:48:1", g_log.back());  // the first failing page stops the broadcast
}

TEST_F(BatchSaveTest, WithoutTheCustomizeValueEngineNoSettingIsWritten)
{
    registry.answer = 0x7FFFFFFF;  // the engine library failed to load
    CBatchSaveView* page = Init();
    EXPECT_EQ(nullptr, page->CustomizeValueManager());
    EXPECT_EQ(-5002, page->TakeCustomizeValueManager());
    EXPECT_EQ(-5002, RunDirect(page));
    EXPECT_EQ((std::vector<std::string>{"A:33:1", "B:33:1", "A:51:-5002", "B:51:-5002", "A:48:-5002", "B:48:-5002"}),
              g_log);
}

// Settings that went out to a device that is not seen again: the user is told, whatever the
// pages stored.
TEST_F(BatchSaveTest, DeviceThatDoesNotComeBackIsTheSavesResult)
{
    CBatchSaveView* page = Init();
    g_fakeComm.commTestFailures = -1;
    EXPECT_EQ(BATCH_SAVE_DEVICE_GONE, RunDirect(page));
    EXPECT_EQ(0, g_fakeComm.Count("Open"));
    EXPECT_EQ("B:48:1", g_log.back());  // the pages stored what went out

    // A failed write is the one to tell.
    g_answers[{0, 34}] = -6001;
    g_log.clear();
    EXPECT_EQ(-6001, RunDirect(page));

    // A device that answers but does not become ready.
    g_answers.clear();
    g_fakeComm.commTestFailures = 0;
    g_fakeComm.statusResult = VQC_E_TIMEOUT;
    g_log.clear();
    EXPECT_EQ(-64, RunDirect(page));
}

// A write that failed may have left part of a command in the device: its input is reset
// before the mode exit, which is sent again while the port does not take it. When it never
// goes out, that is what the user must hear.
TEST_F(BatchSaveTest, ModeExitAfterAFailedWriteAndWhenItCannotBeSent)
{
    CBatchSaveView* page = Init();
    g_answers[{1, 34}] = -6001;
    EXPECT_EQ(-6001, RunDirect(page));
    ASSERT_FALSE(g_fakeComm.calls.empty());
    EXPECT_EQ("Reset", g_fakeComm.calls.front());  // before the port is closed

    g_answers.clear();
    g_log.clear();
    g_log.clear();
    customizeValue.modeOutAnswers = {-60, -64};
    EXPECT_EQ(1, RunDirect(page));
    EXPECT_EQ(3, std::count(g_log.begin(), g_log.end(), std::string("ModeOut")));
    EXPECT_EQ(2, g_fakeComm.Count("Reset"));

    g_log.clear();
    customizeValue.modeOutDefault = -60;
    EXPECT_EQ(BATCH_SAVE_MODE_OUT_FAILED, RunDirect(page));
    EXPECT_EQ(3, std::count(g_log.begin(), g_log.end(), std::string("ModeOut")));

    // Also after a failed write, and when the mode was never entered.
    g_answers[{0, 34}] = -6001;
    g_log.clear();
    EXPECT_EQ(BATCH_SAVE_MODE_OUT_FAILED, RunDirect(page));
    g_answers.clear();
    customizeValue.modeInDefault = -64;
    g_log.clear();
    EXPECT_EQ(BATCH_SAVE_MODE_OUT_FAILED, RunDirect(page));
}

struct LimitCase {
    int interfaceType;
    uint64_t limitMs;
};

class DeviceWaitTest : public BatchSaveTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DeviceWaitTest, GivesUpAfterTheInterfacesLimit)
{
    host->interfaceType = GetParam().interfaceType;
    CBatchSaveView* page = Init();
    g_fakeComm.commTestFailures = -1;
    clock.slept = 0;
    EXPECT_EQ(-66, page->WaitForDevice());
    EXPECT_GT(clock.slept, GetParam().limitMs);
    EXPECT_LE(clock.slept, GetParam().limitMs + 500);
    ASSERT_FALSE(g_progress.empty());
    EXPECT_EQ(60u, g_progress.front());
    EXPECT_GE(g_progress.back(), 74u);  // the last step may round to 75
    EXPECT_LE(g_progress.back(), 75u);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, DeviceWaitTest,
                         ::testing::Values(LimitCase{1, 133000}, LimitCase{3, 133000}, LimitCase{4, 210000},
                                           LimitCase{5, 140000}, LimitCase{6, 130000}));

TEST_F(BatchSaveTest, DeviceWaitAfterANetworkSaveIsShorterForOtherPorts)
{
    host->interfaceType = 6;  // a port of the command line: 10 s instead of 20 s before the test
    CBatchSaveView* page = Init();
    EXPECT_EQ(1, RunDirect(page));
    EXPECT_EQ(10000u, clock.slept);
}

TEST_F(BatchSaveTest, ReconnectForSaveFailures)
{
    CBatchSaveView* page = Init();
    g_fakeComm.openFailures = -1;
    EXPECT_EQ(-60, page->ReconnectForSave());
    EXPECT_EQ(10, g_fakeComm.Count("Open"));
    EXPECT_TRUE(messageBox.calls.empty());  // no message, unlike a page's reconnect
    g_fakeComm.openFailures = 0;
    g_fakeComm.initializeResult = VQC_E_COMM;
    EXPECT_EQ(-68, page->ReconnectForSave());
    g_fakeComm.getPortResult = VQC_E_COMM;
    EXPECT_EQ(-68, page->ReconnectForSave());
    host->comm = nullptr;
    CBatchSaveViewCtrl other;
    ASSERT_EQ(0, other.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));
    EXPECT_EQ(-5000, static_cast<CBatchSaveView*>(other.CurrentView())->ReconnectForSave());
}

TEST_F(BatchSaveTest, MissingArgumentsStartNoJob)
{
    CBatchSaveView* page = Init();
    EXPECT_EQ(-5000, page->StartBatchSave(nullptr));
    EXPECT_EQ(-5000, page->Broadcast(49, nullptr));
    EXPECT_EQ(0, frame.createRequests);
    EXPECT_EQ(0, frame.stateQueries);
    EXPECT_EQ(static_cast<DWORD>(-9998), CBatchSaveView::BatchSaveThreadProc(nullptr));
}

TEST_F(BatchSaveTest, RunsAsAJobOnItsWorkerThread)
{
    CBatchSaveView* page = Init();
    page->Runner().progressCallback = &CommProgressCallback;
    g_fakeComm.calls.clear();
    EXPECT_EQ(1, page->StartBatchSave(&items));
    EXPECT_EQ(1, frame.createRequests);
    EXPECT_EQ(1, frame.runRequests);
    EXPECT_EQ("B:48:1", g_log.back());
    // Reopened for the job, by the save itself, and after the job.
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 0}), g_fakeComm.openModes);
    EXPECT_GE(frame.readyCalls, 1);
}

TEST_F(BatchSaveTest, JobRefusedByTheDeviceStateWritesNothing)
{
    CBatchSaveView* page = Init();
    frame.commState = 16;
    g_fakeComm.calls.clear();
    EXPECT_EQ(-64, page->StartBatchSave(&items));
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(0, frame.createRequests);
    EXPECT_TRUE(g_fakeComm.calls.empty());  // the port is left as it is
}

TEST_F(BatchSaveTest, PageGivesTheEngineBack)
{
    {
        CBatchSaveViewCtrl own;
        ASSERT_EQ(0, own.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));
        auto* page = static_cast<CBatchSaveView*>(own.CurrentView());
        EXPECT_EQ(&customizeValue, page->CustomizeValueManager());
        EXPECT_EQ(1, page->TakeCustomizeValueManager());  // already held: no second reference
        EXPECT_EQ(1, registry.gets);
    }
    EXPECT_EQ(std::vector<int>{3}, registry.released);
}

} // namespace
} // namespace pagetest
