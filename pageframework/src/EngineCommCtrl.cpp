#include "pageframework/EngineCommCtrl.h"

#include "pageframework/CommJobWaitInfo.h"
#include "pageframework/FrameMessages.h"

void WINAPI CommProgressCallback(uint32_t percent, CEngineCommCtrl* runner)
{
    if (!runner)
        return;
    ::SendMessageW(runner->progressWindow, WM_UTIL_COMMDLG_PROGRESS, percent, 0);
    if (runner->event_)
        ::SetEvent(runner->event_);
}

CEngineCommCtrl::CEngineCommCtrl() = default;

CEngineCommCtrl::~CEngineCommCtrl() = default;

bool CEngineCommCtrl::IsStateAdmitted(int32_t state)
{
    switch (state) {
    case 0:
    case 18:
    case 19:
    case 20:
    case 21:
    case 100: return true;
    default: return false;
    }
}

int32_t CEngineCommCtrl::RunJob(HWND mainFrame, HWND dialogParent, void* parameter, HWND disableWindow,
                                bool checkState)
{
    if (!mainFrame || !::IsWindow(mainFrame))
        return JOB_REFUSED;
    if (checkState) {
        int32_t state = -1;
        ::SendMessageW(mainFrame, WM_UTIL_GET_COMM_STATE, reinterpret_cast<WPARAM>(&state), 0);
        if (!IsStateAdmitted(state))
            return JOB_NOT_ADMITTED;
    }

    JobLockGuard lock(jobLock_);
    HWND dialog = reinterpret_cast<HWND>(
        ::SendMessageW(mainFrame, WM_UTIL_COMMDLG_CREATE, reinterpret_cast<WPARAM>(dialogParent), 0));
    if (!dialog)
        return JOB_REFUSED;  // a job's dialog exists: a job is running

    progressWindow = dialog;
    thread_ = jobProc_ ? ::CreateThread(nullptr, 0, jobProc_, parameter, CREATE_SUSPENDED, &threadId_) : nullptr;
    if (!thread_) {
        // The dialog must not outlive this job, or every later job would be refused: the
        // frame runs it without a worker, which ends it at once, and destroys it.
        HANDLE none = nullptr;
        CommJobWaitInfo info{&none, &none, animation_, showDelayMs_};
        ::SendMessageW(mainFrame, WM_UTIL_COMMDLG_RUN, reinterpret_cast<WPARAM>(&info),
                       reinterpret_cast<LPARAM>(disableWindow));
        progressWindow = nullptr;
        threadId_ = 0;
        return JOB_REFUSED;
    }

    ::SetThreadPriority(thread_, THREAD_PRIORITY_BELOW_NORMAL);
    event_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event_)
        ::ResetEvent(event_);

    CommJobWaitInfo info{&thread_, &event_, animation_, showDelayMs_};
    if (::ResumeThread(thread_) != 1)
        ::TerminateThread(thread_, static_cast<DWORD>(JOB_ABORTED));

    ::SendMessageW(mainFrame, WM_UTIL_COMMDLG_RUN, reinterpret_cast<WPARAM>(&info),
                   reinterpret_cast<LPARAM>(disableWindow));

    // The dialog ends only after the worker; should the frame have run none, wait here,
    // still answering what the worker sends to this thread's windows.
    while (::MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    DWORD code = 0;
    int32_t result = ::GetExitCodeThread(thread_, &code) ? static_cast<int32_t>(code) : JOB_ABORTED;
    ::CloseHandle(thread_);
    thread_ = nullptr;
    threadId_ = 0;
    if (event_) {
        ::CloseHandle(event_);
        event_ = nullptr;
    }
    progressWindow = nullptr;
    return result;
}
