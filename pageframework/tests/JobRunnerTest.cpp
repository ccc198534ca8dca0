/*
 * Runs jobs through a CEngineCommCtrl against a test frame and checks the result, the progress
 * dialog's life and the job lock. Run() is called on the UI thread and passes the address of the
 * fixture's Job to JobProc, which calls the test's body on a worker thread. The body finds the
 * dialog in runner->progressWindow and drives it with messages that the UI thread answers while
 * the run lasts. Bodies write to captured locals, which the test reads after Run() has returned.
 * SetUp replaces the dialog's clock and sleep, so holding times are recorded instead of spent;
 * TearDown puts the real ones back.
 */
#include "pageframework/CommStateDlg.h"
#include "pageframework/EngineCommCtrl.h"
#include "pageframework/FrameMessages.h"
#include "pageframework/resource.h"
#include "testkit/Gui.h"
#include "testkit/Screenshot.h"
#include "testkit/TestFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// What a worker sees and does; the runner hands it over as the job's parameter.
struct Job {
    // Set in SetUp, so that a body reaches progressWindow and ReportProgress through its own
    // parameter.
    CEngineCommCtrl* runner = nullptr;
    // The returned DWORD comes back from RunJob as a signed 32-bit result; an empty body counts as
    // 0.
    std::function<DWORD(Job&)> body;
};

// The parameter is a borrowed pointer: the Job must stay alive and unchanged until the run has
// ended.
DWORD WINAPI JobProc(void* parameter)
{
    auto* job = static_cast<Job*>(parameter);
    return job->body ? job->body(*job) : 0;
}

// Waits on the worker thread until `done` or 20 s; the UI thread answers meanwhile.
bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000; ++i) {
        if (done())
            return true;
        ::Sleep(10);
    }
    // One last look after the final sleep, so a condition met in the last 10 ms still counts. The
    // bodies ignore the answer; a timeout shows up in their later expectations.
    return done();
}

// Called from a worker, the send blocks until the UI thread handles it, so the position is the one
// at that moment. It needs a UI thread that is pumping messages.
int BarPosition(HWND dialog)
{
    return static_cast<int>(::SendMessageW(::GetDlgItem(dialog, IDC_COMM_PROGRESS), PBM_GETPOS, 0, 0));
}

class JobRunnerTest : public ::testing::Test {
protected:
    testkit::TestFrame frame;
    CEngineCommCtrl runner;
    CRITICAL_SECTION lock;
    Job job;
    std::vector<DWORD> sleeps;
    // In seconds. It stands still while tick is 0, so a dialog seems to have been up for no time
    // at all.
    time_t clock = 1000000;
    time_t tick = 0;  // seconds the clock moves on each reading

    void SetUp() override
    {
        ASSERT_TRUE(frame.Create());
        ::InitializeCriticalSection(&lock);
        // The runner gets only the lock's address, so the lock has to be initialised before a job
        // and deleted after the last one.
        runner.SetJobLock(&lock);
        runner.SetJobProc(&JobProc);
        job.runner = &runner;
        // With tick 5 the readings are 1000005, 1000010 and so on. The sleep only notes its
        // length, so no test really waits.
        CCommStateDlg::SetTiming(CCommStateDlg::Timing{[this] { return clock += tick; },
                                                       [this](DWORD ms) { sleeps.push_back(ms); }});
    }
    void TearDown() override
    {
        // Both lambdas hold this, so they must be gone before the fixture is.
        CCommStateDlg::ResetTiming();
        ::DeleteCriticalSection(&lock);
    }
    // Leaves the last argument at its default, which keeps the check of the frame's state on.
    int32_t Run() { return runner.RunJob(frame.Handle(), nullptr, &job, frame.Handle()); }
};

TEST_F(JobRunnerTest, RefusedStatesStartNothing)
{
    // Atomic because the bodies count on worker threads while the test reads on the UI thread.
    std::atomic<int> ran{0};
    job.body = [&](Job&) { ++ran; return DWORD(1); };
    for (int32_t state : {16, 1, -1, 3, 4, 5, 6, 7, 9, 14}) {
        frame.commState = state;
        EXPECT_EQ(-64, Run()) << state;
    }
    EXPECT_EQ(0, ran);
    EXPECT_EQ(0, frame.createRequests);
    // One query for each of the ten refused states: the answer is taken once and not asked for
    // again.
    EXPECT_EQ(10, frame.stateQueries);

    for (int32_t state : {0, 18, 19, 20, 21, 100}) {
        frame.commState = state;
        EXPECT_EQ(1, Run()) << state;
    }
    EXPECT_EQ(6, ran);
    // Without the state check the state does not matter.
    frame.commState = 16;
    EXPECT_EQ(1, runner.RunJob(frame.Handle(), nullptr, &job, frame.Handle(), false));
    // Without a window to own the dialog the run fails with -25, a code apart from the -64 of a
    // refused state.
    EXPECT_EQ(-25, runner.RunJob(nullptr, nullptr, &job, nullptr));
}

TEST_F(JobRunnerTest, WorkerResultAndPriority)
{
    int priority = 99;
    DWORD workerThread = 0;
    job.body = [&](Job&) {
        priority = ::GetThreadPriority(::GetCurrentThread());
        workerThread = ::GetCurrentThreadId();
        // As a DWORD this is 4294960796; it must come back as -6500, which shows that the sign
        // survives the thread's exit code.
        return static_cast<DWORD>(-6500);
    };
    EXPECT_EQ(-6500, Run());
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, priority);
    EXPECT_NE(::GetCurrentThreadId(), workerThread);
    // The runner forgets the dialog's handle once the job is over, and the frame accepts input
    // again.
    EXPECT_EQ(nullptr, runner.progressWindow);
    EXPECT_FALSE(frame.Host().HasDialog());
    EXPECT_TRUE(::IsWindowEnabled(frame.Handle()));
}

TEST_F(JobRunnerTest, DialogShowsAtOnceAndStaysAboutASecond)
{
    bool visibleWhenClosing = false;
    HWND dialog = nullptr;
    bool frameDisabled = false;
    std::wstring caption;
    job.body = [&](Job& j) {
        dialog = j.runner->progressWindow;
        // Without this wait the worker could end before the dialog appears, and then no hold would
        // be due.
        WaitFor([&] { return ::IsWindowVisible(dialog) != FALSE; });  // the frame runs the dialog
        frameDisabled = !::IsWindowEnabled(frame.Handle());
        caption = testkit::Text(dialog);
        return DWORD(1);
    };
    // Replaces the fixture's timing with a clock that never moves, so the dialog counts as shown
    // for 0 seconds. The sleep hook looks at the window during the hold, the one moment that
    // proves it is still on screen then.
    CCommStateDlg::SetTiming(CCommStateDlg::Timing{[this] { return clock; },
                                                   [&](DWORD ms) {
                                                       sleeps.push_back(ms);
                                                       visibleWhenClosing = ::IsWindowVisible(dialog) != FALSE;
                                                   }});
    EXPECT_EQ(1, Run());
    EXPECT_EQ(std::vector<DWORD>{1000}, sleeps);  // shown less than two seconds: held a second
    EXPECT_TRUE(visibleWhenClosing);
    EXPECT_TRUE(frameDisabled);
    EXPECT_EQ(L"Communicating with the printer", caption);
    // The handle was copied by the body, since progressWindow is cleared by now; the window itself
    // must be destroyed.
    EXPECT_FALSE(::IsWindow(dialog));
}

TEST_F(JobRunnerTest, DialogUpLongEnoughClosesAtOnce)
{
    // Two readings are then at least 5 seconds apart, above the two-second limit, so no hold is
    // asked for.
    tick = 5;  // every reading of the clock is five seconds later
    HWND dialog = nullptr;
    job.body = [&](Job& j) {
        dialog = j.runner->progressWindow;
        WaitFor([&] { return ::IsWindowVisible(dialog) != FALSE; });
        return DWORD(1);
    };
    EXPECT_EQ(1, Run());
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(JobRunnerTest, DialogThatNeverShowedClosesAtOnce)
{
    // With these values the dialog is still hidden when the body looks. The clock stands still
    // here too, so only the missing display can explain why no sleep is recorded.
    runner.SetDialogStyle(1, 600000);
    bool everVisible = false;
    job.body = [&](Job& j) {
        everVisible = ::IsWindowVisible(j.runner->progressWindow) != FALSE;
        return DWORD(7);
    };
    EXPECT_EQ(7, Run());
    EXPECT_FALSE(everVisible);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(JobRunnerTest, ProgressOnlyMovesForward)
{
    std::vector<int> seen;
    LRESULT lowerAnswer = 0;
    job.body = [&](Job& j) {
        HWND dialog = j.runner->progressWindow;
        j.runner->ReportProgress(10);
        // Polls the bar instead of relying on ReportProgress having taken effect when it returns.
        WaitFor([&] { return BarPosition(dialog) == 10; });
        seen.push_back(BarPosition(dialog));
        j.runner->ReportProgress(50);
        WaitFor([&] { return BarPosition(dialog) == 50; });
        seen.push_back(BarPosition(dialog));
        j.runner->ReportProgress(30);
        // Sends the same lower value directly to get the dialog's answer. The send returns only
        // after it is handled, so the position read next is settled: still 50, and the answer is
        // -1.
        lowerAnswer = ::SendMessageW(dialog, WM_UTIL_COMMDLG_PROGRESS, 30, 0);
        seen.push_back(BarPosition(dialog));
        j.runner->ReportProgress(60);
        WaitFor([&] { return BarPosition(dialog) == 60; });
        seen.push_back(BarPosition(dialog));
        return DWORD(1);
    };
    EXPECT_EQ(1, Run());
    EXPECT_EQ((std::vector<int>{10, 50, 50, 60}), seen);
    EXPECT_EQ(-1, lowerAnswer);
}

// A window on the UI thread whose handler starts a second job while the first one runs.
class Starter : public winkit::Window {
public:
    std::function<void()> onPing;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_APP + 7) {
            onPing();
            return 0;
        }
        return Window::WindowProc(msg, wp, lp);
    }
};

TEST_F(JobRunnerTest, SecondJobDuringAJobIsRefusedAndTheLockIsHeld)
{
    Starter starter;
    ASSERT_TRUE(starter.Create(L"STATIC", L"starter", WS_POPUP, 0, RECT{0, 0, 10, 10}, nullptr));
    // A runner of its own, sharing just the lock and the thread procedure, so the refusal cannot
    // come from state kept in the first runner.
    CEngineCommCtrl second;
    second.SetJobLock(&lock);
    second.SetJobProc(&JobProc);
    Job secondJob;
    secondJob.runner = &second;
    std::atomic<int> secondRan{0};
    secondJob.body = [&](Job&) { ++secondRan; return DWORD(1); };
    int32_t secondResult = 0;
    // Runs on the UI thread, nested in the first RunJob while that one is waiting for its worker.
    starter.onPing = [&] { secondResult = second.RunJob(frame.Handle(), nullptr, &secondJob, frame.Handle()); };

    bool lockFreeDuringJob = true;
    job.body = [&](Job&) {
        // A critical section lets its owner in again, so the try has to be made on the worker:
        // failing here shows that another thread holds the lock.
        lockFreeDuringJob = ::TryEnterCriticalSection(&lock) != FALSE;
        if (lockFreeDuringJob)
            ::LeaveCriticalSection(&lock);
        ::SendMessageW(starter.Handle(), WM_APP + 7, 0, 0);
        return DWORD(3);
    };
    EXPECT_EQ(3, Run());
    EXPECT_EQ(-25, secondResult);
    EXPECT_EQ(0, secondRan);
    EXPECT_FALSE(lockFreeDuringJob);
    // Afterwards the lock is free again.
    EXPECT_TRUE(::TryEnterCriticalSection(&lock));
    ::LeaveCriticalSection(&lock);
}

TEST_F(JobRunnerTest, AJobWhoseThreadFailsLeavesNoDialogBehind)
{
    // With no thread procedure the job cannot start. The checks below make sure that the dialog,
    // the handle and the disabled frame are all undone on this path too.
    runner.SetJobProc(nullptr);
    EXPECT_EQ(-25, Run());
    EXPECT_FALSE(frame.Host().HasDialog());
    EXPECT_EQ(nullptr, runner.progressWindow);
    EXPECT_TRUE(::IsWindowEnabled(frame.Handle()));
    // Later jobs still run.
    runner.SetJobProc(&JobProc);
    job.body = [](Job&) { return DWORD(5); };
    EXPECT_EQ(5, Run());
}

TEST_F(JobRunnerTest, TheUserCannotEndTheDialogWhileTheWorkerRuns)
{
    bool stillThere = false;
    job.body = [&](Job& j) {
        HWND dialog = j.runner->progressWindow;
        WaitFor([&] { return ::IsWindowVisible(dialog) != FALSE; });
        ::PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
        ::SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        ::SendMessageW(dialog, WM_CLOSE, 0, 0);
        ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        // A message sent after the posted keys is handled after them.
        ::SendMessageW(dialog, WM_NULL, 0, 0);
        // Must be read inside the body, because the dialog is closed as soon as the job ends.
        stillThere = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
        return DWORD(1);
    };
    EXPECT_EQ(1, Run());
    EXPECT_TRUE(stillThere);
}

TEST_F(JobRunnerTest, RunWithoutACreatedDialogReturnsMinusOne)
{
    CommJobWaitInfo info{nullptr, nullptr, 2, 1};
    // No create message came first, so there is no dialog to run; the frame must answer without
    // having disabled itself.
    EXPECT_EQ(-1, ::SendMessageW(frame.Handle(), WM_UTIL_COMMDLG_RUN, reinterpret_cast<WPARAM>(&info), 0));
    EXPECT_TRUE(::IsWindowEnabled(frame.Handle()));
}

TEST_F(JobRunnerTest, OnlyOneDialogAtATime)
{
    // Creates the dialog by message and never runs it, so it stays in the frame and blocks both
    // the second create and the whole job below.
    HWND first = reinterpret_cast<HWND>(::SendMessageW(frame.Handle(), WM_UTIL_COMMDLG_CREATE, 0, 0));
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(::IsWindowVisible(first));
    EXPECT_EQ(0, ::SendMessageW(frame.Handle(), WM_UTIL_COMMDLG_CREATE, 0, 0));
    EXPECT_EQ(-25, Run());
    // Hidden and disabled: the dialog offers the user no button.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(first, IDOK)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(first, IDCANCEL)));
}

} // namespace

namespace {

// A picture of the running dialog for a person to look at (build/tests/screens).
TEST_F(JobRunnerTest, ScreenshotOfTheRunningDialog)
{
    ::CreateDirectoryW(L"screens", nullptr);
    bool taken = false;
    job.body = [&](Job& j) {
        HWND dialog = j.runner->progressWindow;
        j.runner->ReportProgress(60);
        // Both conditions are needed, or the picture could show a bar that has not reached 60 yet.
        WaitFor([&] { return ::IsWindowVisible(dialog) && BarPosition(dialog) == 60; });
        taken = testkit::TakeScreenshot(L"screens\\comm_state_dialog.png");
        return DWORD(1);
    };
    EXPECT_EQ(1, Run());
    EXPECT_TRUE(taken);
}

} // namespace
