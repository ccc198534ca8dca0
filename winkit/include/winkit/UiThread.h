#pragma once
// A thread with its own message loop and windows: InitInstance creates them, Run pumps
// messages until WM_QUIT, ExitInstance cleans up and gives the exit code.
#include <windows.h>

namespace winkit {

class UiThread {
public:
    UiThread() = default;
    virtual ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Starts the thread; returns once its message queue exists (false when it could not start).
    bool Start(int priority = THREAD_PRIORITY_NORMAL);
    // Asks the thread's loop to end.
    bool PostQuit(int code = 0) const;
    // Waits for the thread to end; true when it has.
    bool Wait(DWORD timeoutMs = INFINITE) const;
    DWORD ThreadId() const { return threadId_; }
    HANDLE ThreadHandle() const { return thread_; }
    // The exit code, once the thread has ended.
    DWORD ExitCode() const;

protected:
    // On the new thread, before the loop; false ends the thread at once.
    virtual bool InitInstance() { return true; }
    virtual int Run();
    virtual int ExitInstance(int code) { return code; }

private:
    static DWORD WINAPI ThreadMain(void* self);

    HANDLE thread_ = nullptr;
    HANDLE ready_ = nullptr;
    DWORD threadId_ = 0;
};

} // namespace winkit
