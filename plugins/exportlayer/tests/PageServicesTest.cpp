// Reopening the port when it needs it and waiting for the device after a restart, on a page of
// this test program, in virtual time.
#include "exportlayer/PluginPageServices.h"
#include "exportlayer/PluginViewCtrl.h"
#include "pageframework/CommonFormView.h"
#include "pageframework/PageClock.h"
#include "plugintest/PluginHost.h"
#include "probe/probe_res.h"

#include <gtest/gtest.h>
#include <cwchar>
#include <vector>

namespace {

class VirtualClock : public IPageClock {
public:
    VirtualClock() { SetPageClock(this); }
    ~VirtualClock() override { SetPageClock(nullptr); }
    uint64_t NowMs() override { return now; }
    void SleepMs(uint32_t ms) override
    {
        now += ms;
        sleeps.push_back(ms);
    }
    uint64_t now = 5000;
    std::vector<uint32_t> sleeps;
};

class Ctrl : public CPluginViewCtrl {
public:
    void CreateViews() override { AddView(new CCommonFormView(IDD_PROBE_PAGE)); }
};

std::vector<uint32_t> g_progress;
void WINAPI RecordProgress(uint32_t value, CEngineCommCtrl*)
{
    g_progress.push_back(value);
}

class PageServicesTest : public ::testing::Test {
protected:
    PageServicesTest()
    {
        g_progress.clear();
        EXPECT_EQ(0, ctrl.InitializeViews(host.frame.Handle(), host.frame.PageArea(), host.Block()));
    }
    ~PageServicesTest() override { ctrl.DestroyViews(); }
    CCommonFormView& Page() { return *ctrl.CurrentView(); }

    plugintest::PluginHost host;
    Ctrl ctrl;
    VirtualClock clock;
};

TEST_F(PageServicesTest, WaitWithoutAnyMovementStillTriesEveryTime)
{
    EXPECT_EQ(-66, WaitForRestart(Page(), &RecordProgress, 40, 40));
    ASSERT_EQ(30u + 30u, g_progress.size());
    for (uint32_t v : g_progress)
        EXPECT_EQ(40u, v);
    ASSERT_EQ(60u, clock.sleeps.size());
    EXPECT_EQ(500u, clock.sleeps.front());
    EXPECT_EQ(2000u, clock.sleeps.back());
}

TEST_F(PageServicesTest, WaitProgressRunsFromStartTowardTheEnd)
{
    EXPECT_EQ(-66, WaitForRestart(Page(), &RecordProgress, 10, 91));
    ASSERT_EQ(60u, g_progress.size());
    // half = 40: the first wait covers 10..50, the tries 50..90.
    EXPECT_EQ(10u, g_progress[0]);
    EXPECT_EQ(11u, g_progress[1]);   // 10 + 1 * 40 / 30 = 11.33
    EXPECT_EQ(48u, g_progress[29]);  // 10 + 29 * 40 / 30 = 48.67
    EXPECT_EQ(50u, g_progress[30]);
    EXPECT_EQ(88u, g_progress[59]);
    EXPECT_EQ(-66, WaitForRestart(Page(), nullptr, 0, 100));  // no callback: no progress
}

TEST_F(PageServicesTest, ReconnectOnlyWhereThePortNeedsIt)
{
    struct Case {
        const wchar_t* kind;
        int cmdLineC;
        int recordType;
        bool full;
        int expected;
    } cases[] = {
        {L"USB", 0, 0, true, 0},
        {L"NET", 0, 0, false, 0},
        {L"NET", 0, 0, true, -68},  // Reconnect(0) runs; without a communication object it answers -68
        {L"NET", 1, 0, true, 0},    // a port of the command line that is no queue: nothing
        {L"USB", 1, 3, true, 0},    // a queue without a communication object: nothing to open
    };
    for (const Case& c : cases) {
        host.SetPortKind(c.kind);
        host.Block()->port.cmdLineC = c.cmdLineC;
        host.Block()->port.recordType = c.recordType;
        EXPECT_EQ(c.expected, ReconnectIfNeeded(Page(), c.full)) << c.kind << " " << c.full;
    }
}

} // namespace
