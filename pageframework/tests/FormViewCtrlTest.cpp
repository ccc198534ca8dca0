/*
 * Checks the controller from its bare defaults through creating pages to taking them down. Tests
 * on the fixture queue pages in TestCtrl, initialise it with the frame, the page area and a host
 * block, and then look at real window handles. Deletion is followed through g_pagesDeleted,
 * because a page object goes away with its window and cannot be asked afterwards. The return codes
 * tell the controller's states apart: -3 for a repeated initialisation, -2 for destroying views
 * before one.
 */
#include "PageFixture.h"

#include <cstring>

namespace pagetest {

// Lies outside the unnamed namespace, so that code in other source files can count in it too.
int g_pagesDeleted = 0;

namespace {

using FormViewCtrlTest = PageFixture;

TEST(FormViewCtrlDefaults, AnswerThePluginInterface)
{
    CFormViewCtrl ctrl;
    // Starts at a value other than 0, so the check below proves that the call wrote the count.
    int count = 7;
    EXPECT_EQ(1, ctrl.GetDependPluginData(nullptr, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(1, ctrl.GetDependPluginData(nullptr, nullptr));
    EXPECT_EQ(1, ctrl.CallFunction(6, nullptr));
    EXPECT_EQ(-9995, ctrl.CallFunction(7, nullptr));
    EXPECT_EQ(-9995, ctrl.CallFunction(33, nullptr));
    EXPECT_EQ(1, ctrl.SetDefaultPluginData(0x10001));
    EXPECT_EQ(0, ctrl.CheckMenuState());
    EXPECT_EQ(-1, ctrl.CurrentIndex());
    EXPECT_EQ(-2, ctrl.DestroyViews());
}

TEST(FormViewCtrlDefaults, PluginDataHeaderBytes)
{
    CFormViewCtrl ctrl;
    PluginDataHeader header;
    // The fill pattern exposes untouched bytes: those not listed in the expected array are 0, so
    // the header must clear them and not just skip them.
    std::memset(&header, 0xAA, sizeof header);
    ctrl.GetPluginDataHeader(&header);
    const uint8_t expected[32] = {0x50, 0x4E, 0x44, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00};
    EXPECT_EQ(0, std::memcmp(expected, &header, sizeof expected));

    std::memset(&header, 0xAA, sizeof header);
    ctrl.MakePluginDataHeader(&header, 0x1000D, 0x10000, 304);
    // The numbers are stored low byte first: 0x1000D as 0D 00 01 00 at offset 4, and the size 304,
    // which is 0x130, as 30 01 at offset 12.
    const uint8_t made[32] = {0x50, 0x4E, 0x44, 0x00, 0x0D, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x30, 0x01};
    EXPECT_EQ(0, std::memcmp(made, &header, sizeof made));
    ctrl.GetPluginDataHeader(nullptr);  // nothing to write
}

TEST_F(FormViewCtrlTest, CreatesHiddenPagesFillingTheParent)
{
    TestCtrl ctrl;
    ctrl.SetPageValue(0x1234);
    TestPage* page = InitWithPage(ctrl);

    EXPECT_TRUE(ctrl.IsInitialized());
    EXPECT_TRUE(ctrl.WindowsCreated());
    EXPECT_TRUE(ctrl.EnginesReady());
    EXPECT_EQ(0, ctrl.CurrentIndex());
    EXPECT_EQ(page, ctrl.CurrentView());
    EXPECT_EQ(host.get(), ctrl.Host());
    EXPECT_EQ(&commandLineToken, static_cast<void*>(ctrl.CommandLine()));
    EXPECT_EQ(REQ_COMMAND_LINE, frame.requests.front());

    ASSERT_TRUE(page->IsWindow());
    EXPECT_EQ(frame.PageArea(), page->Parent());
    EXPECT_EQ(IDD_PAGE_TEST, ::GetDlgCtrlID(page->Handle()));
    EXPECT_FALSE(page->IsVisible());
    LONG style = ::GetWindowLongW(page->Handle(), GWL_STYLE);
    EXPECT_EQ(0x40000400, style & 0x40000400);
    EXPECT_EQ(0, style & WS_VISIBLE);
    // The area clips its children; the page takes that bit not, so that it paints behind its
    // group boxes.
    ASSERT_NE(0, ::GetWindowLongW(frame.PageArea(), GWL_STYLE) & WS_CLIPCHILDREN);
    EXPECT_EQ(0, style & WS_CLIPCHILDREN);
    RECT area{}, own{};
    ::GetClientRect(frame.PageArea(), &area);
    ::GetWindowRect(page->Handle(), &own);
    // The window rectangle is in screen coordinates while the client area starts at 0, so only
    // width and height can be compared.
    EXPECT_EQ(area.right, own.right - own.left);
    EXPECT_EQ(area.bottom, own.bottom - own.top);

    EXPECT_EQ(1, page->initialUpdates);
    EXPECT_EQ(&ctrl, page->Controller());
    EXPECT_EQ(0x1234u, page->PageValue());
    EXPECT_EQ(L"Common plug-in text", ctrl.CommonTexts().GetLangString(LANG_STR, 1));
}

TEST_F(FormViewCtrlTest, SecondInitialisationRefusedButTakesTheHostBlock)
{
    TestCtrl ctrl;
    InitWithPage(ctrl);
    HostDataBlock other{};
    // The call fails with -3 and creates no further page, yet the controller already points to the
    // new host block.
    EXPECT_EQ(-3, ctrl.InitializeViews(frame.Handle(), frame.PageArea(), &other));
    EXPECT_EQ(&other, ctrl.Host());
    EXPECT_EQ(1u, ctrl.Views().size());
}

TEST_F(FormViewCtrlTest, FailedOnInitializeCreatesNothing)
{
    TestCtrl ctrl;
    // The code from the derived controller's initialisation is passed on unchanged, and it comes
    // before any window is made.
    ctrl.initializeAnswer = -4;
    ctrl.toCreate.push_back(new TestPage());
    EXPECT_EQ(-4, ctrl.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));
    EXPECT_FALSE(ctrl.IsInitialized());
    EXPECT_FALSE(ctrl.WindowsCreated());
    EXPECT_TRUE(ctrl.Views().empty());
    EXPECT_EQ(nullptr, ::GetWindow(frame.PageArea(), GW_CHILD));
    EXPECT_EQ(-2, ctrl.DestroyViews());
    // The controller never took the page over, so it still belongs to the test.
    delete ctrl.toCreate.front();
}

TEST_F(FormViewCtrlTest, DestroyViewsKeepsOnlyWindowsThePageKeeps)
{
    auto* kept = new TestPage(IDD_PAGE_SECOND);
    kept->keepWindow = true;
    HWND keptWindow = nullptr;
    {
        TestCtrl ctrl;
        ctrl.toCreate.push_back(kept);
        TestPage* plain = InitWithPage(ctrl);
        HWND plainWindow = plain->Handle();
        keptWindow = kept->Handle();

        EXPECT_EQ(0, ctrl.DestroyViews());
        EXPECT_TRUE(ctrl.Views().empty());
        EXPECT_FALSE(::IsWindow(plainWindow));
        EXPECT_TRUE(::IsWindow(keptWindow));
        // Only the plain page is deleted so far. The kept page's object lives on with its window,
        // even past the end of the controller.
        EXPECT_EQ(1, g_pagesDeleted);
        EXPECT_EQ(0, ctrl.DestroyViews());  // still initialised: nothing left to do
        // Destroying the views does not undo the initialisation, so the controller cannot be
        // filled a second time.
        EXPECT_EQ(-3, ctrl.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));
    }
    EXPECT_TRUE(::IsWindow(keptWindow));
    ::DestroyWindow(keptWindow);
    // The object of the kept page goes when its window is destroyed, which brings the count to 2.
    EXPECT_EQ(2, g_pagesDeleted);
}

TEST_F(FormViewCtrlTest, CheckMenuStateAsksThePages)
{
    TestCtrl ctrl;
    TestPage* page = InitWithPage(ctrl);
    EXPECT_EQ(0, ctrl.CheckMenuState());
    // A page's refusal to be left becomes the controller's own answer, with the code unchanged.
    page->leaveAnswer = -5;
    EXPECT_EQ(-5, ctrl.CheckMenuState());
}

TEST_F(FormViewCtrlTest, PageDestroyedWithItsParentLeavesTheList)
{
    TestCtrl ctrl;
    InitWithPage(ctrl);
    ::DestroyWindow(frame.PageArea());
    // Windows destroys child windows with their parent, so the page goes without DestroyViews. It
    // must leave the controller's list as well, or the controller would keep a pointer to a
    // deleted page.
    EXPECT_EQ(1, g_pagesDeleted);
    EXPECT_TRUE(ctrl.Views().empty());
    EXPECT_EQ(nullptr, ctrl.CurrentView());
}

} // namespace
} // namespace pagetest
