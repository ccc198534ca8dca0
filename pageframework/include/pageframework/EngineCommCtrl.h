#pragma once
// The job runner every page carries: runs a worker procedure on its own thread as one job
// while the main frame shows the modal communication-state dialog. A job is admitted only
// when the device's communication state allows it, one job at a time (the job lock and
// the single dialog), and the worker's exit code is the job's result.
#include <windows.h>
#include <cstdint>

class CEngineCommCtrl;

// A job reports its progress (0 to 100) through this, with its runner.
typedef void(WINAPI* CommProgressFn)(uint32_t percent, CEngineCommCtrl* runner);
// Sends the progress to the runner's dialog, then sets the job event.
void WINAPI CommProgressCallback(uint32_t percent, CEngineCommCtrl* runner);

enum JobRunResult : int32_t {
    JOB_NOT_ADMITTED = -64,  // the communication state admits no job
    JOB_REFUSED = -25,       // no main frame, a job is running, or the worker could not be created
    JOB_ABORTED = -24,       // the worker could not be resumed, or its exit code not read
};

// Holds the application's job lock (nothing when it is null) while it lives: a job, or
// anything else that must not use the port while a job does.
class JobLockGuard {
public:
    explicit JobLockGuard(CRITICAL_SECTION* lock) : lock_(lock)
    {
        if (lock_)
            ::EnterCriticalSection(lock_);
    }
    ~JobLockGuard()
    {
        if (lock_)
            ::LeaveCriticalSection(lock_);
    }
    JobLockGuard(const JobLockGuard&) = delete;
    JobLockGuard& operator=(const JobLockGuard&) = delete;

private:
    CRITICAL_SECTION* lock_;
};

class CEngineCommCtrl {
public:
    CEngineCommCtrl();
    virtual ~CEngineCommCtrl();
    CEngineCommCtrl(const CEngineCommCtrl&) = delete;
    CEngineCommCtrl& operator=(const CEngineCommCtrl&) = delete;

    // Runs the worker procedure on `parameter` as one job and returns its result or a
    // JobRunResult. `mainFrame` answers the frame messages; `dialogParent` becomes the
    // dialog's parent (0: the frame); `disableWindow` is disabled while the dialog runs.
    // `checkState` false skips the communication-state check.
    int32_t RunJob(HWND mainFrame, HWND dialogParent, void* parameter, HWND disableWindow, bool checkState = true);

    // The worker procedure of the next job (its exit code is the job's result).
    void SetJobProc(LPTHREAD_START_ROUTINE proc) { jobProc_ = proc; }
    LPTHREAD_START_ROUTINE JobProc() const { return jobProc_; }
    // The application's job lock (may be null: no lock).
    void SetJobLock(CRITICAL_SECTION* lock) { jobLock_ = lock; }
    // The dialog's animation selector and show delay handed to the frame (2 and 1 ms by default).
    void SetDialogStyle(int32_t animation, uint32_t showDelayMs)
    {
        animation_ = animation;
        showDelayMs_ = showDelayMs;
    }

    // For the worker: reports progress through the progress callback.
    void ReportProgress(uint32_t percent)
    {
        if (progressCallback)
            progressCallback(percent, this);
    }

    // Whether a communication state admits a job.
    static bool IsStateAdmitted(int32_t state);

    // The dialog's window while a job runs, else 0.
    HWND progressWindow = nullptr;
    CommProgressFn progressCallback = &CommProgressCallback;

private:
    LPTHREAD_START_ROUTINE jobProc_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE thread_ = nullptr;
    HANDLE event_ = nullptr;
    CRITICAL_SECTION* jobLock_ = nullptr;
    int32_t animation_ = 2;
    uint32_t showDelayMs_ = 1;

    friend void WINAPI CommProgressCallback(uint32_t, CEngineCommCtrl*);
};
