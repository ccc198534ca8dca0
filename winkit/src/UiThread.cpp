/*
 * Runs a message loop on a thread of its own. Start resumes the thread and waits until ThreadMain
 * has made the message queue, so that a PostQuit right after Start has a queue to go to.
 * ThreadMain then calls InitInstance, Run and ExitInstance in turn.
 */
#include "winkit/UiThread.h"

#include "winkit/MessageLoop.h"

namespace winkit {

namespace {

HANDLE Duplicate(HANDLE handle)
{
    HANDLE copy = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return copy;
}

}  // namespace

// Closing the handles does not stop the thread. ThreadMain uses the object up to its ExitInstance
// call, so it must live until then.
UiThread::~UiThread()
{
    if (thread_)
        ::CloseHandle(thread_);
    if (ready_)
        ::CloseHandle(ready_);
}

bool UiThread::Start(int priority)
{
    if (thread_)
        return false;
    ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready_)
        return false;
    // Suspended, so that thread_ and threadId_ are stored before ThreadMain can read the object.
    thread_ = ::CreateThread(nullptr, 0, &UiThread::ThreadMain, this, CREATE_SUSPENDED, &threadId_);
    if (!thread_)
        return false;
    ::SetThreadPriority(thread_, priority);
    // A thread object may delete itself, and close these handles, as soon as it is ready: the
    // wait holds handles of its own, taken before the thread runs.
    HANDLE both[2] = {Duplicate(ready_), Duplicate(thread_)};
    ::ResumeThread(thread_);
    ::WaitForMultipleObjects(2, both, FALSE, INFINITE);
    // The object may be gone by now, so only locals are used from here on.
    for (HANDLE h : both)
        if (h)
            ::CloseHandle(h);
    return true;
}

DWORD WINAPI UiThread::ThreadMain(void* param)
{
    auto* self = static_cast<UiThread*>(param);
    MSG msg;
    ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
    ::SetEvent(self->ready_);
    int code = 0;
    // When InitInstance refuses, the loop is skipped but ExitInstance still runs, with code 0.
    if (self->InitInstance())
        code = self->Run();
    return static_cast<DWORD>(self->ExitInstance(code));
}

int UiThread::Run()
{
    return RunMessageLoop();
}

bool UiThread::PostQuit(int code) const
{
    return threadId_ && ::PostThreadMessageW(threadId_, WM_QUIT, static_cast<WPARAM>(code), 0) != FALSE;
}

bool UiThread::Wait(DWORD timeoutMs) const
{
    return thread_ && ::WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0;
}

DWORD UiThread::ExitCode() const
{
    // Also the result before Start and while the thread runs.
    DWORD code = STILL_ACTIVE;
    if (thread_)
        ::GetExitCodeThread(thread_, &code);
    return code;
}

} // namespace winkit
