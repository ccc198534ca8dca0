// Browserlink.dll as the host drives it: offered only on a network port, no data block of its
// own, and its page's texts from the shipped language file.
#include "exportlayer/FunctionCodes.h"
#include "pageframework/FormViewCtrl.h"
#include "plugintest/PluginHost.h"
#include "plugintest/PluginLibrary.h"

#include <gtest/gtest.h>

using plugintest::PluginHost;
using plugintest::PluginLibrary;

namespace {

// Reads the language file directly instead of through the page's own lookup, so the expected text
// does not come from the code under test. A missing entry gives an empty string.
std::wstring ShippedMessage(int number)
{
    std::wstring file = PluginHost::ShippedLanguageFolder() + L"\\0409.DAT";
    wchar_t text[1024] = {};
    ::GetPrivateProfileStringW(L"BROWSERLINK_DLL_MSG", (L"MSG_" + std::to_wstring(number)).c_str(), L"", text, 1024,
                               file.c_str());
    return text;
}

class BrowserlinkTest : public ::testing::Test {
protected:
    BrowserlinkTest() : lib(L"Browserlink.dll") {}
    ~BrowserlinkTest() override
    {
        if (lib.Bound())
            lib.Finalize();
    }
    int Init() { return lib.Initialize(host.frame.Handle(), host.frame.PageArea(), host.Block()); }

    // Declared before `lib` and so destroyed after it: the frame and the block handed to
    // Initialize outlast the library object.
    PluginHost host;
    PluginLibrary lib;
};

TEST_F(BrowserlinkTest, OfferedOnlyOnANetworkPort)
{
    ASSERT_TRUE(lib.Bound());
    ASSERT_EQ(0, Init());
    struct Case {
        const wchar_t* kind;
        int expected;
    } cases[] = {{L"NET", 1}, {L"COM", -8000}, {L"USB", -8000}, {L"BT", -8000}, {L"LPT", -8000},
                 {L"", -8000}, {L"net", -8000}, {L"NET2", -8000}};
    // The port kind changes without a new Initialize, so each answer must come from the kind held
    // at the time of the call.
    for (const Case& c : cases) {
        host.SetPortKind(c.kind);
        EXPECT_EQ(c.expected, lib.CallFunction(FN_IS_AVAILABLE, nullptr)) << c.kind;
    }
    // The numbers are written out to pin the values that cross the library's boundary.
    for (int code : {2, 33, 34, 35, 48, 49, 50, 51})
        EXPECT_EQ(-9995, lib.CallFunction(code, nullptr)) << code;
}

// Runs without Init(): the id, version and size are set while the library loads, before any page
// exists.
TEST_F(BrowserlinkTest, KeepsNoDataBlock)
{
    PluginDataInfo info{};
    ASSERT_EQ(0, lib.GetPluginInfo(&info));
    EXPECT_EQ(0x10015u, info.id);
    EXPECT_EQ(0x00010000u, info.version);
    EXPECT_EQ(0u, info.size);
    EXPECT_EQ(1, lib.SetDefaltDataToPluginDataMgr(0x10015));
    EXPECT_EQ(0, host.pluginData.GetCount());
    // Starts at 5 so that a count left untouched would fail the check for 0.
    int count = 5;
    EXPECT_EQ(1, lib.GetDependPluginData(nullptr, &count));
    EXPECT_EQ(0, count);
}

TEST_F(BrowserlinkTest, PageExplainsTheWebConfiguration)
{
    host.SetPortKind(L"NET");
    ASSERT_EQ(0, Init());
    HWND page = static_cast<HWND>(lib.GetActiveView());
    ASSERT_NE(nullptr, page);
    // With no shipped texts both sides would be built from empty messages and still match, so
    // their presence is checked first.
    ASSERT_FALSE(ShippedMessage(100).empty());

    // Spelled out apart from the view's own table, so a changed number, prefix or line end there
    // shows up here.
    std::wstring expected = L"\t" + ShippedMessage(100) + L"\n\n";
    for (int n : {101, 102, 103, 104, 205, 206})
        expected += L"\t\t - " + ShippedMessage(n) + L"\n\n";
    for (int n = 105; n <= 111; ++n)
        expected += L"\t" + ShippedMessage(n) + L"\n\n";
    expected += ShippedMessage(112) + L"\n\n" + ShippedMessage(113) + L"\n";
    EXPECT_EQ(expected, winkit::Window::TextOf(::GetDlgItem(page, 1001)));
    EXPECT_EQ(L"Network Settings", winkit::Window::TextOf(::GetDlgItem(page, 1000)));

    // State 2 shows the page, which makes the view send its one save-button message to the frame;
    // state 1 below leaves it.
    EXPECT_EQ(1, lib.ChangeMenuState(2));
    ASSERT_EQ(1u, host.frame.enableSave.size());
    EXPECT_EQ(0u, host.frame.enableSave[0]);  // no batch save on this page
    EXPECT_EQ(0, lib.CheckMenuState());
    EXPECT_EQ(0, lib.ChangeMenuState(1));
    EXPECT_TRUE(host.messageBox.calls.empty());
}

} // namespace
