/*
 * Loads the probe DLL and talks to it only through four exported functions, comparing what its
 * copy of winkit knows with what the program's copy knows. Each test gets a fresh load from SetUp,
 * and TearDown deletes the dialog before it releases the library.
 */
#include "winkit/Dialog.h"
#include "winkit/MessageLoop.h"
#include "winkit/Module.h"
#include "winkit_test_res.h"

#include <gtest/gtest.h>

namespace {

// A plug-in DLL carries its own winkit: its objects are its own, its dialogs come from its
// own resources, and the program's message loop still gives its dialogs their keyboard
// navigation.
class ModuleTest : public ::testing::Test {
protected:
    // The null defaults matter: TearDown runs even when SetUp stops at a failed assertion, and it
    // skips whatever was not obtained.
    HMODULE probe = nullptr;
    HWND(WINAPI* create)(HWND) = nullptr;
    int(WINAPI* cancels)() = nullptr;
    int(WINAPI* owns)(HWND) = nullptr;
    void(WINAPI* destroy)() = nullptr;

    void SetUp() override
    {
        probe = ::LoadLibraryW(L"winkit_probe.dll");
        ASSERT_NE(nullptr, probe);
        create = reinterpret_cast<decltype(create)>(reinterpret_cast<void*>(::GetProcAddress(probe, "ProbeCreateDialog")));
        cancels = reinterpret_cast<decltype(cancels)>(reinterpret_cast<void*>(::GetProcAddress(probe, "ProbeCancelCount")));
        owns = reinterpret_cast<decltype(owns)>(reinterpret_cast<void*>(::GetProcAddress(probe, "ProbeOwnsWindow")));
        destroy = reinterpret_cast<decltype(destroy)>(reinterpret_cast<void*>(::GetProcAddress(probe, "ProbeDestroy")));
        ASSERT_TRUE(create && cancels && owns && destroy);
    }
    void TearDown() override
    {
        // Must come before FreeLibrary, since the dialog's code lives in the DLL.
        if (destroy)
            destroy();
        if (probe)
            ::FreeLibrary(probe);
    }
};

TEST_F(ModuleTest, EachModuleFindsOnlyItsOwnObjects)
{
    HWND dialog = create(nullptr);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"Plug-in probe", winkit::Window::TextOf(dialog));  // from the DLL's resources
    EXPECT_EQ(1, owns(dialog));
    // The same window that the DLL's lookup has just found is unknown to the program's lookup.
    EXPECT_EQ(nullptr, winkit::Window::FromHandle(dialog));

    winkit::Dialog own(IDD_TEST_DIALOG);
    ASSERT_TRUE(own.CreateModeless(nullptr));
    EXPECT_EQ(0, owns(own.Handle()));
    EXPECT_EQ(&own, winkit::Window::FromHandle(own.Handle()));
    EXPECT_NE(winkit::ThisModule(), probe);
}

TEST_F(ModuleTest, TheProgramsLoopGivesAPluginDialogItsKeys)
{
    HWND dialog = create(nullptr);
    ASSERT_NE(nullptr, dialog);
    ::PostMessageW(::GetDlgItem(dialog, 3001), WM_KEYDOWN, VK_ESCAPE, 0);
    // The key was posted to the probe's edit control, IDC_PROBE_EDIT; this loop has to turn Escape
    // into a cancel of the dialog around it.
    winkit::PumpWaitingMessages();
    EXPECT_EQ(1, cancels());
}

} // namespace
