// The exports of a page library, called as the host calls them, on a small probe library.
#include "exportlayer/FunctionCodes.h"
#include "plugintest/PluginHost.h"
#include "plugintest/PluginLibrary.h"

#include <gtest/gtest.h>

using plugintest::PluginHost;
using plugintest::PluginLibrary;

namespace {

typedef int(__stdcall* ProbeStateFn)(int what, int value);
typedef void(__stdcall* ProbeDropFn)();
// These numbers index the fields array in the probe's ProbeState export, so both orders have to
// stay the same.
enum { kModified = 0, kSaves = 1, kShown = 2, kReadAnswer = 3, kLeaveAnswer = 4 };
// ProbeState takes this value as a request to read without writing; the probe has the same number
// written out.
const int kKeep = -12345;

// Each test loads the library and frees it again. The host is declared before lib, so it is built
// first and destroyed last, and its frame and block are still there while the library is being
// freed.
class ExportsTest : public ::testing::Test {
protected:
    ExportsTest() : lib(L"exportlayer_probe.dll")
    {
        state = reinterpret_cast<ProbeStateFn>(::GetProcAddress(lib.Module(), "ProbeState"));
        drop = reinterpret_cast<ProbeDropFn>(::GetProcAddress(lib.Module(), "ProbeDropController"));
    }
    int Init() { return lib.Initialize(host.frame.Handle(), host.frame.PageArea(), host.Block()); }
    HWND Page() { return static_cast<HWND>(lib.GetActiveView()); }

    PluginHost host;
    PluginLibrary lib;
    ProbeStateFn state = nullptr;
    ProbeDropFn drop = nullptr;
};

TEST_F(ExportsTest, EveryExportUnderItsPlainName)
{
    ASSERT_TRUE(lib.Bound());
    // Three of these are not covered by Bound, which leaves out InitializeEngine, CallFunction and
    // CheckMenuState.
    for (const char* name : {"FORMVIEWDLL_InitializeEngine", "FORMVIEWDLL_CallFunction", "FORMVIEWDLL_CheckMenuState",
                             "FORMVIEWDLL_SetDefaltDataToPluginDataMgr"})
        EXPECT_TRUE(lib.Exports(name)) << name;
    EXPECT_FALSE(lib.Exports("FORMVIEWDLL_GetMenuName"));
    // The @8 is the stdcall suffix for two four-byte arguments. GetProcAddress matches names
    // exactly, so a decorated export would not be found under its plain name.
    EXPECT_FALSE(lib.Exports("FORMVIEWDLL_CallFunction@8"));
}

TEST_F(ExportsTest, InitialisesOnceAndDescribesItsData)
{
    ASSERT_TRUE(lib.Bound());
    ASSERT_EQ(0, Init());
    // A second initialise is refused with -3.
    EXPECT_EQ(-3, Init());
    EXPECT_EQ(0, lib.InitializeEngine(host.Block()));

    PluginDataInfo info{};
    EXPECT_EQ(0, lib.GetPluginInfo(&info));
    EXPECT_EQ(0x1F001u, info.id);
    EXPECT_EQ(0x00010000u, info.version);
    // The probe's controller starts with size 0 and its application object sets 96 afterwards, so
    // this shows that the later value is reported.
    EXPECT_EQ(96u, info.size);
    EXPECT_EQ(-6, lib.GetPluginInfo(nullptr));

    // Starts at 7 so that the 0 below proves the export wrote to it.
    int count = 7;
    EXPECT_EQ(1, lib.GetDependPluginData(nullptr, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(1, lib.SetDefaltDataToPluginDataMgr(0x1F001));
    EXPECT_EQ(1, lib.CallFunction(6, nullptr));
    for (int code : {2, 7, 33, 48, 51})
        EXPECT_EQ(-9995, lib.CallFunction(code, nullptr)) << code;
    EXPECT_EQ(0, lib.CheckMenuState());
    EXPECT_EQ(0, lib.Finalize());
}

TEST_F(ExportsTest, ShowFillsThePageAreaAndLeaveHidesIt)
{
    ASSERT_EQ(0, Init());
    HWND page = Page();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(host.frame.PageArea(), ::GetParent(page));
    // The page window exists after the initialise but stays hidden until the show state arrives.
    EXPECT_FALSE(::IsWindowVisible(page));

    EXPECT_EQ(1, lib.ChangeMenuState(MENU_STATE_SHOW));
    EXPECT_TRUE(::IsWindowVisible(page));
    EXPECT_TRUE(::IsWindowEnabled(page));
    RECT area{}, shown{};
    ::GetClientRect(host.frame.PageArea(), &area);
    ::GetWindowRect(page, &shown);
    // Only sizes are compared, because one rectangle is in client coordinates and the other in
    // screen coordinates.
    EXPECT_EQ(area.right - area.left, shown.right - shown.left);
    EXPECT_EQ(area.bottom - area.top, shown.bottom - shown.top);
    // ShowView calls OnShow, which the probe's controller passes on to NotifyPageShown, where the
    // count is raised.
    EXPECT_EQ(1, state(kShown, kKeep));
    EXPECT_EQ(1, lib.ChangeMenuState(MENU_STATE_FOCUS));

    EXPECT_EQ(0, lib.ChangeMenuState(MENU_STATE_LEAVE));
    EXPECT_FALSE(::IsWindowVisible(page));
    EXPECT_FALSE(::IsWindowEnabled(page));
    EXPECT_EQ(0, state(kSaves, kKeep));  // nothing changed: nothing saved

    // The page is still current after leaving, so this -1 comes from the unknown state and not
    // from a missing page.
    EXPECT_EQ(-1, lib.ChangeMenuState(4));
    EXPECT_EQ(-1, lib.ChangeMenuState(0));
    EXPECT_EQ(0, lib.Finalize());
}

TEST_F(ExportsTest, LeavingAChangedPageSavesItWithoutAsking)
{
    ASSERT_EQ(0, Init());
    ASSERT_EQ(1, lib.ChangeMenuState(MENU_STATE_SHOW));
    // Makes the probe page's IsModified answer 1, which LeaveView looks at before it saves.
    state(kModified, 1);
    EXPECT_EQ(0, lib.ChangeMenuState(MENU_STATE_LEAVE));
    EXPECT_EQ(1, state(kSaves, kKeep));
    EXPECT_TRUE(host.messageBox.calls.empty());
    EXPECT_EQ(0, lib.Finalize());
}

TEST_F(ExportsTest, PageAnswersPassThrough)
{
    ASSERT_EQ(0, Init());
    state(kReadAnswer, -60);
    EXPECT_EQ(-60, lib.ReadPrinterSettings());
    // The probe page gives this answer from CheckLeave, so the test shows that CheckMenuState
    // reaches the page.
    state(kLeaveAnswer, -5);
    EXPECT_EQ(-5, lib.CheckMenuState());
    EXPECT_EQ(0, lib.Finalize());
}

TEST_F(ExportsTest, FinalizeDestroysThePage)
{
    // The controller exists from loading onward, so this is its own -2 and not the 0 given without
    // a controller.
    EXPECT_EQ(-2, lib.Finalize());  // never initialised
    EXPECT_EQ(-1, lib.ChangeMenuState(MENU_STATE_SHOW));
    ASSERT_EQ(0, Init());
    HWND page = Page();
    ASSERT_TRUE(::IsWindow(page));
    EXPECT_EQ(0, lib.Finalize());
    EXPECT_FALSE(::IsWindow(page));
    EXPECT_EQ(nullptr, lib.GetActiveView());
    EXPECT_EQ(-1, lib.ChangeMenuState(MENU_STATE_SHOW));
    EXPECT_EQ(1, lib.ReadPrinterSettings());  // no pages left
    // Finalising does not make the controller ready for another start: a further initialise is
    // still refused.
    EXPECT_EQ(-3, Init());
}

TEST_F(ExportsTest, WithoutAControllerEveryExportAnswersItsOwnResult)
{
    ASSERT_NE(nullptr, drop);
    // Deletes the controller but keeps the application object, so CurrentPluginController answers
    // null. ExitInstance runs again when the library is freed, which does no harm because the
    // pointer was reset.
    drop();
    PluginDataInfo info{};
    int count = 3;
    EXPECT_EQ(-1, Init());
    EXPECT_EQ(-1, lib.InitializeEngine(host.Block()));
    EXPECT_EQ(0, lib.Finalize());
    EXPECT_EQ(nullptr, lib.GetActiveView());
    EXPECT_EQ(-1, lib.ChangeMenuState(MENU_STATE_SHOW));
    EXPECT_EQ(-1, lib.GetPluginInfo(&info));
    EXPECT_EQ(-1, lib.GetPluginInfo(nullptr));
    EXPECT_EQ(-1, lib.ReadPrinterSettings());
    EXPECT_EQ(-1, lib.SetDefaltDataToPluginDataMgr(0x1F001));
    EXPECT_EQ(-1, lib.GetDependPluginData(nullptr, &count));
    // With a controller codes 6 and 7 answer 1 and -9995; without one both give 0.
    EXPECT_EQ(0, lib.CallFunction(6, nullptr));
    EXPECT_EQ(0, lib.CallFunction(7, nullptr));
    EXPECT_EQ(0, lib.CheckMenuState());
}

} // namespace
