// The page's button: which of the device's pages it opens, from the port that the
// communication library holds. The shell call is replaced, so no browser starts.
#include "CVQCEx.h"
#include "WebConfigOperationView.h"
#include "WebConfigOperationViewCtrl.h"
#include "browserlink_res.h"
#include "pageframework/PageModule.h"
#include "plugintest/PluginHost.h"
#include "testkit/CommSandbox.h"
#include "webclient/ShellOpen.h"
#include "webclient/WebConfigManager.h"

#include <gtest/gtest.h>
#include <cwchar>
#include <vector>

namespace {

std::vector<std::wstring> g_opened;

HINSTANCE RecordOpen(const wchar_t* url)
{
    g_opened.push_back(url);
    return reinterpret_cast<HINSTANCE>(42);
}

class WebConfigPageTest : public ::testing::Test {
protected:
    WebConfigPageTest()
    {
        g_opened.clear();
        SetShellOpen(&RecordOpen);
        SetPageLanguageSection(L"BROWSERLINK_DLL");
    }
    ~WebConfigPageTest() override
    {
        ctrl.DestroyViews();
        SetShellOpen(nullptr);
    }
    void Init()
    {
        ASSERT_EQ(0, ctrl.InitializeViews(host.frame.Handle(), host.frame.PageArea(), host.Block()));
    }
    void Click()
    {
        HWND page = ctrl.CurrentView()->Handle();
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_WEBCONFIG_OPEN, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, IDC_WEBCONFIG_OPEN)));
    }

    vqtest::CommSandbox sandbox;
    plugintest::PluginHost host;
    CWebConfigOperationViewCtrl ctrl;
};

TEST_F(WebConfigPageTest, OpensThePageTheDeviceNameCallsFor)
{
    CVQCEx comm;
    ASSERT_EQ(0u, comm.Load());
    host.Block()->comm = &comm;
    Init();
    struct Case {
        const wchar_t* address;
        const wchar_t* device;
        std::wstring url;
    } cases[] = {
        {L"10.1.2.3", L"VQ-K710-QZ", L"http://10.1.2.3/webconfig"},
        {L"10.1.2.3", L"VQ-K710-HX", L"http://10.1.2.3"},
        {L"172.16.0.9", L"QZ", L"http://172.16.0.9"},
        {L"not an address", L"VQ-K710-QZ", std::wstring(L"http://") + kFactoryIPAddress + L"/webconfig"},
    };
    for (const Case& c : cases) {
        PortRecord port{};
        std::wcscpy(port.portKind, L"NET");
        std::wcscpy(port.portName, c.address);
        std::wcscpy(port.deviceName, c.device);
        ASSERT_EQ(0u, comm.Functions().VQC_SetPort(&port));
        g_opened.clear();
        Click();
        ASSERT_EQ(1u, g_opened.size()) << c.device;
        EXPECT_EQ(c.url, g_opened[0]);
    }
    host.Block()->comm = nullptr;
}

TEST_F(WebConfigPageTest, WithoutTheLibraryOpensTheFactoryAddress)
{
    Init();
    Click();
    ASSERT_EQ(1u, g_opened.size());
    EXPECT_EQ(std::wstring(L"http://") + kFactoryIPAddress, g_opened[0]);
    EXPECT_TRUE(host.messageBox.calls.empty());
}

} // namespace
