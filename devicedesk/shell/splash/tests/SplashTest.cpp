// The splash thread: ended by start-up while its own timer may close it at the same moment.
#include "shellsplash/CSplash.h"

#include <gtest/gtest.h>

#include <windows.h>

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
