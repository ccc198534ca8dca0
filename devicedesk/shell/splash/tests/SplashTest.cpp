// The splash thread: ended by start-up while its own timer may close it at the same moment.
#include "shellsplash/CSplash.h"
#include "testkit/ImportPatch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <new>

// The next allocation, once asked for, gets pages of its own that are taken away when it is
// deleted: whoever reads the object after that faults at once instead of reading stale memory.
namespace {

std::atomic<bool> g_guardNext{false};
std::atomic<void*> g_guarded{nullptr};

}  // namespace

void* operator new(std::size_t size)
{
    if (g_guardNext.exchange(false)) {
        void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (!block)
            throw std::bad_alloc();
        g_guarded = block;
        return block;
    }
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    if (block && block == g_guarded.load()) {
        ::VirtualFree(block, 0, MEM_DECOMMIT);  // kept reserved, so no later allocation lands there
        return;
    }
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

// A window procedure that refuses to make its window.
LRESULT CALLBACK RefuseCreation(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return FALSE;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// An access to the deleted object ends the program with the fault's code, which fails the test
// (the crash debugger of the test prefix ends it with 0).
LONG WINAPI EndWithTheFault(EXCEPTION_POINTERS* fault)
{
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n", fault->ExceptionRecord->ExceptionCode,
                 fault->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), fault->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The starting thread, and the system function it called whose slot a moment is taken over.
std::atomic<DWORD> g_starter{0};
void* g_original = nullptr;

// Waits on the starting thread until the started one, `thread`, has ended: whatever that
// deleted on its way out is gone before the starter goes on.
void LetTheStartedThreadEnd(HANDLE thread)
{
    if (g_starter != ::GetCurrentThreadId())
        return;
    g_starter = 0;
    ::WaitForSingleObject(thread, 10000);
}

// Right after the new thread is let run.
DWORD WINAPI ResumeThenLetTheThreadEnd(HANDLE thread)
{
    HANDLE own = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), thread, ::GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS);
    const DWORD result = reinterpret_cast<DWORD(WINAPI*)(HANDLE)>(g_original)(thread);
    LetTheStartedThreadEnd(own);
    ::CloseHandle(own);
    return result;
}

// Once the start has waited for the new thread to be ready (two handles, the thread's second).
DWORD WINAPI WaitThenLetTheThreadEnd(DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds)
{
    const DWORD result =
        reinterpret_cast<DWORD(WINAPI*)(DWORD, const HANDLE*, BOOL, DWORD)>(g_original)(count, handles, all, milliseconds);
    if (count == 2)
        LetTheStartedThreadEnd(handles[1]);
    return result;
}

}  // namespace

TEST(Splash, EndWhileTheSplashClosesItself)
{
    // A splash whose first timer closes it races start-up's End, again and again, End coming
    // before, about when and after the timer; End must never reach a splash that has deleted
    // itself.
    const uint32_t kCloseAfterMs = 100;
    for (int round = 0; round < 40; ++round) {
        CSplash* owner = nullptr;
        auto* splash =
            new CSplash(&owner, []() -> HWND { return nullptr; }, kCloseAfterMs, CSplashWnd::kFlagCloseOnTimer);
        HANDLE thread = nullptr;
        ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), splash->ThreadHandle(), ::GetCurrentProcess(), &thread,
                                      SYNCHRONIZE, FALSE, 0));
        ::Sleep(kCloseAfterMs / 2 + (round % 5) * kCloseAfterMs / 4);
        CSplash::End(&owner);
        EXPECT_EQ(nullptr, owner);
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 10000)) << round;
        ::CloseHandle(thread);
    }
}

TEST(Splash, TheSplashThatClosedItselfClearsItsOwner)
{
    CSplash* owner = nullptr;
    auto* splash = new CSplash(&owner, []() -> HWND { return nullptr; }, 100, CSplashWnd::kFlagCloseOnTimer);
    EXPECT_EQ(splash, owner);
    HANDLE thread = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), splash->ThreadHandle(), ::GetCurrentProcess(), &thread,
                                  SYNCHRONIZE, FALSE, 0));
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 10000));
    ::CloseHandle(thread);
    EXPECT_EQ(nullptr, owner);
    CSplash::End(&owner);  // nothing left to end
}

TEST(Splash, AWindowThatCannotBeMadeEndsTheSplashWithoutTouchingIt)
{
    // The splash's class, taken first by one whose windows cannot be made: the splash thread
    // gives up and deletes its object, here before the starting thread goes on from the moment
    // named. Neither starting the thread nor the constructor may touch the object after that.
    struct Moment {
        const char* function;
        void* replacement;
    };
    const Moment kMoments[] = {
        {"ResumeThread", reinterpret_cast<void*>(&ResumeThenLetTheThreadEnd)},
        {"WaitForMultipleObjects", reinterpret_cast<void*>(&WaitThenLetTheThreadEnd)},
    };
    ::SetUnhandledExceptionFilter(&EndWithTheFault);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &RefuseCreation;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = CSplashWnd::kClassName;
    ASSERT_NE(0, ::RegisterClassExW(&wc));

    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.function);
        testkit::ImportPatch patch("kernel32.dll", moment.function, moment.replacement);
        ASSERT_TRUE(patch.Patched());
        g_original = patch.Original();

        CSplash* owner = nullptr;
        g_starter = ::GetCurrentThreadId();
        g_guardNext = true;
        new CSplash(&owner, []() -> HWND { return nullptr; }, 100, CSplashWnd::kFlagCloseOnTimer);
        EXPECT_FALSE(g_guardNext) << "the splash object was not the next allocation";
        EXPECT_EQ(0u, g_starter.load()) << "the splash thread was not started";
        // The thread cleared the owner's pointer as it deleted the object.
        EXPECT_EQ(nullptr, owner);
        CSplash::End(&owner);  // nothing left to end
    }
    EXPECT_TRUE(::UnregisterClassW(CSplashWnd::kClassName, ::GetModuleHandleW(nullptr)));
}
