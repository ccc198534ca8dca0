/*
 * Starts a thread that owns a window, reads that window's text from the test thread, then asks the
 * thread to quit and checks its exit code.
 */
#include "winkit/UiThread.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>

namespace {

class WindowThread : public winkit::UiThread {
public:
    HWND window = nullptr;
    DWORD windowThread = 0;
    // Manual reset, so it stays signalled once set. Both window fields are written before that, so
    // the test may read them after its wait.
    HANDLE initialised = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~WindowThread() override { ::CloseHandle(initialised); }

protected:
    bool InitInstance() override
    {
        window = ::CreateWindowExW(0, L"STATIC", L"on its thread", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
        windowThread = ::GetWindowThreadProcessId(window, nullptr);
        ::SetEvent(initialised);
        return window != nullptr;
    }
    int ExitInstance(int code) override
    {
        ::DestroyWindow(window);
        // The code given to PostQuit arrives here: 41 becomes the 42 the test expects.
        return code + 1;
    }
};

TEST(UiThreadTest, RunsItsOwnLoopUntilAskedToQuit)
{
    WindowThread thread;
    ASSERT_TRUE(thread.Start());
    // The window is served by the thread's loop: a send from here is answered there.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread.initialised, 30000));
    ASSERT_NE(nullptr, thread.window);
    EXPECT_EQ(L"on its thread", winkit::Window::TextOf(thread.window));
    EXPECT_EQ(thread.ThreadId(), thread.windowThread);
    EXPECT_TRUE(thread.PostQuit(41));
    EXPECT_TRUE(thread.Wait(10000));
    EXPECT_EQ(42u, thread.ExitCode());
}

} // namespace
