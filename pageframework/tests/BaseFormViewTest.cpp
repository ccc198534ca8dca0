#include "FakeComm.h"
#include "PageFixture.h"
#include "pageframework/BaseFormView.h"

#include <atomic>

namespace pagetest {
namespace {

// A page of the program with switchable job hooks.
class JobPage : public CBaseFormView {
public:
    JobPage() : CBaseFormView(IDD_PAGE_TEST) {}
    int CanRunJob() override { return canRun; }
    int AfterJob(int result) override
    {
        afterJobWith.push_back(result);
        return afterJobAnswer;
    }
    int canRun = 1;
    int afterJobAnswer = 1;
    std::vector<int> afterJobWith;
};

class JobPageCtrl : public CFormViewCtrl {
public:
    void CreateViews() override { AddView(page = new JobPage()); }
    JobPage* page = nullptr;
};

int g_jobAnswer = 1;
std::atomic<int> g_lockFreeInJob{-1};
CRITICAL_SECTION g_jobLock;

DWORD WINAPI Job(LPVOID parameter)
{
    g_lockFreeInJob = ::TryEnterCriticalSection(&g_jobLock) ? 1 : 0;
    if (g_lockFreeInJob)
        ::LeaveCriticalSection(&g_jobLock);
    return parameter ? static_cast<DWORD>(g_jobAnswer) : 0;
}

class BaseFormViewTest : public PageFixture {
protected:
    BaseFormViewTest()
    {
        ::InitializeCriticalSection(&g_jobLock);
        host->jobLock = reinterpret_cast<_RTL_CRITICAL_SECTION*>(&g_jobLock);
        host->comm = &comm;
        EXPECT_EQ(0, ctrl.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));
        page = ctrl.page;
        g_fakeComm.calls.clear();
        g_lockFreeInJob = -1;
    }
    ~BaseFormViewTest() override { ::DeleteCriticalSection(&g_jobLock); }

    FakeComm comm;
    VirtualClock clock;
    JobPageCtrl ctrl;
    JobPage* page = nullptr;
};

struct JobCase {
    int jobAnswer;
    int afterJobAnswer;
    int expected;
};

class EngineJobResultTest : public BaseFormViewTest, public ::testing::WithParamInterface<JobCase> {};

TEST_P(EngineJobResultTest, AfterJobDecidesOnlyASuccessfulJob)
{
    g_jobAnswer = GetParam().jobAnswer;
    page->afterJobAnswer = GetParam().afterJobAnswer;
    EXPECT_EQ(nullptr, page->SetJobProc(&Job));
    EXPECT_EQ(&Job, page->SetJobProc(&Job));
    EXPECT_EQ(GetParam().expected, page->RunEngineJob(page, page->Handle()));
    EXPECT_EQ(std::vector<int>{GetParam().jobAnswer}, page->afterJobWith);
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), g_fakeComm.openModes);  // reopened before and after
    EXPECT_EQ(0, g_lockFreeInJob);  // the host's job lock is held while the job runs
    EXPECT_EQ(1, frame.runRequests);
}

INSTANTIATE_TEST_SUITE_P(Results, EngineJobResultTest,
                         ::testing::Values(JobCase{1, 1, 1}, JobCase{1, 7, 7}, JobCase{-6500, 7, -6500},
                                           JobCase{-60, 1, -60}));

TEST_F(BaseFormViewTest, JobThatMayNotRunTouchesNothing)
{
    page->SetJobProc(&Job);
    page->canRun = -9;
    EXPECT_EQ(-9, page->RunEngineJob(page, page->Handle()));
    EXPECT_EQ(std::vector<int>{-9}, page->afterJobWith);
    EXPECT_TRUE(g_fakeComm.calls.empty());
    EXPECT_EQ(0, frame.stateQueries);
}

TEST_F(BaseFormViewTest, JobWithoutProcedureOrWindowsIsRefused)
{
    EXPECT_EQ(-25, page->RunEngineJob(page, page->Handle()));
    page->SetJobProc(&Job);
    EXPECT_EQ(-25, page->RunEngineJob(nullptr, page->Handle()));
    EXPECT_EQ(-25, page->RunEngineJob(page, nullptr));
    EXPECT_EQ(0, frame.createRequests);
    EXPECT_TRUE(g_fakeComm.calls.empty());  // the port is left as it is
    EXPECT_EQ((std::vector<int>{-25, -25, -25}), page->afterJobWith);
}

// Another program holds the port: the opens are tried behind the job's dialog, the page's job
// does not run, and the caller gets the failure to say it once; the status pane is told.
TEST_F(BaseFormViewTest, APortThatDoesNotOpenEndsTheJobBeforeThePagesJob)
{
    g_jobAnswer = 1;
    page->SetJobProc(&Job);
    g_fakeComm.openFailures = -1;
    EXPECT_EQ(-60, page->RunEngineJob(page, page->Handle()));
    EXPECT_EQ(-1, g_lockFreeInJob.load());  // the page's job never ran
    EXPECT_EQ(1, frame.runRequests);
    EXPECT_EQ(10, g_fakeComm.Count("Open"));
    EXPECT_EQ(std::vector<uint32_t>(10, 1), g_fakeComm.openModes);  // no reopen after it
    EXPECT_EQ(5000u, clock.slept);
    EXPECT_TRUE(messageBox.calls.empty());
    EXPECT_EQ(1, frame.portNotOpened);
    EXPECT_EQ(std::vector<int>{-60}, page->afterJobWith);
    EXPECT_EQ(&Job, page->Runner().JobProc());  // the page's procedure stays set

    // Opened but not initialised: the same, with -68.
    g_fakeComm.openFailures = 0;
    g_fakeComm.initializeResult = VQC_E_COMM;
    EXPECT_EQ(-68, page->RunEngineJob(page, page->Handle()));
    EXPECT_EQ(-1, g_lockFreeInJob.load());
    EXPECT_EQ(2, frame.portNotOpened);
}

TEST_F(BaseFormViewTest, WithoutAnEngineRegistryThePageWorksWithoutTheEngine)
{
    EXPECT_EQ(nullptr, page->CustomizeValueManager());
    EXPECT_EQ(-5002, page->TakeCustomizeValueManager());
}

} // namespace
} // namespace pagetest
