// The page's button: which of the device's pages it opens, from the port that the
// communication library holds. The shell call is replaced, so no browser starts.
#include "CVQCEx.h"
#include "WebConfigOperationView.h"
#include "WebConfigOperationViewCtrl.h"
#include "browserlink_res.h"
#include "pageframework/PageModule.h"
#include "plugintest/PluginHost.h"
#include "testkit/CommSandbox.h"
#include "testkit/Gui.h"
#include "testkit/Screenshot.h"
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

// Paints `control` through WM_PRINTCLIENT and gives, for each text line (a band of the font's
// line height from the top), the left edge of its ink, or -1 for a band without ink.
std::vector<int> InkLineStarts(HWND control)
{
    RECT client = {};
    ::GetClientRect(control, &client);
    const int w = client.right, h = client.bottom;
    HDC screen = ::GetDC(control);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = ::SelectObject(memory, font);
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(memory, &metrics);
    ::SelectObject(memory, oldFont);
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    const uint32_t background = pixels[0];
    std::vector<int> starts;
    for (int top = 0; top + metrics.tmHeight <= h; top += metrics.tmHeight) {
        int left = -1;
        for (int y = top; y < top + metrics.tmHeight; ++y)
            for (int x = 0; x < w && (left < 0 || x < left); ++x)
                if (pixels[y * w + x] != background)
                    left = x;
        starts.push_back(left);
    }
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(control, screen);
    while (!starts.empty() && starts.back() < 0)
        starts.pop_back();
    return starts;
}

// The width of `text` in the control's font; with `tab` set, of a tab stop (eight average
// characters, as a static expands tabs).
int WidthIn(HWND control, const std::wstring& text, bool tab = false)
{
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return tab ? 8 * metrics.tmAveCharWidth : size.cx;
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

HINSTANCE g_shellResult = nullptr;

HINSTANCE FailingOpen(const wchar_t* url)
{
    g_opened.push_back(url);
    return g_shellResult;
}

// A browser that does not start is said, with the page that was to open; one that starts says
// nothing.
TEST_F(WebConfigPageTest, ABrowserThatDoesNotStartIsSaid)
{
    SetShellOpen(&FailingOpen);
    Init();
    struct Case {
        INT_PTR shellResult;
        bool said;
    } cases[] = {
        {0, true},                  // out of memory
        {ERROR_FILE_NOT_FOUND, true},
        {SE_ERR_NOASSOC, true},     // no browser for the address
        {32, true},
        {33, false},
        {42, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shellResult);
        g_shellResult = reinterpret_cast<HINSTANCE>(c.shellResult);
        g_opened.clear();
        host.messageBox.calls.clear();
        Click();
        ASSERT_EQ(1u, g_opened.size());
        if (!c.said) {
            EXPECT_TRUE(host.messageBox.calls.empty());
            continue;
        }
        ASSERT_EQ(1u, host.messageBox.calls.size());
        EXPECT_EQ(MSGBOX_WARNING, host.messageBox.calls[0].type);
        EXPECT_EQ(std::wstring(L"The printer's web pages (http://") + kFactoryIPAddress +
                      L") could not be opened: no browser started.\r\nCheck that a web browser is installed and set as "
                      L"the default one.",
                  host.messageBox.calls[0].text);
    }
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

TEST_F(WebConfigPageTest, TheWholeExplanationShowsOnThePage)
{
    Init();
    HWND page = ctrl.CurrentView()->Handle();
    HWND text = ::GetDlgItem(page, IDC_WEBCONFIG_TEXT);
    // Every line it paints lies inside the control, and the button's caption shows whole.
    std::vector<int> starts = InkLineStarts(text);
    RECT client{};
    ::GetClientRect(text, &client);
    HDC dc = ::GetDC(text);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)));
    size_t lines = CHangingText::LayOut(dc, testkit::Text(text), client.right).size();
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(text, dc);
    EXPECT_LE(static_cast<int>(lines) * metrics.tmHeight, client.bottom);
    EXPECT_EQ(std::vector<std::wstring>(), testkit::ClippedTexts(page));

    // Shown as the program's page pane shows it, for a person to look at.
    ::SetWindowPos(host.frame.Handle(), nullptr, 0, 0, 700, 560, SWP_NOZORDER | SWP_NOMOVE);
    ::MoveWindow(host.frame.PageArea(), 0, 0, 660, 500, TRUE);
    ASSERT_EQ(1, ctrl.ShowView());
    ::UpdateWindow(host.frame.Handle());
    testkit::Pump();
    ::CreateDirectoryW(L"screens", nullptr);
    testkit::TakeScreenshot(L"screens\\webconfig_page.png");
}

TEST_F(WebConfigPageTest, WrappedLinesStayUnderTheirParagraphsIndentAndABulletsUnderItsText)
{
    Init();
    HWND text = ::GetDlgItem(ctrl.CurrentView()->Handle(), IDC_WEBCONFIG_TEXT);
    // Narrow, so that every paragraph wraps, and tall enough for all of it.
    ::SetWindowPos(text, nullptr, 0, 0, 260, 1500, SWP_NOMOVE | SWP_NOZORDER);
    const int tab = WidthIn(text, L"", true);
    // A bullet's text begins after its prefix "\t\t - ".
    const int hang = 2 * tab + WidthIn(text, L" - ");
    std::vector<int> starts = InkLineStarts(text);
    ASSERT_FALSE(starts.empty());
    // Only the two notes at the end have no indent: every line before them starts at one.
    size_t margin = 0;
    while (margin < starts.size() && (starts[margin] < 0 || starts[margin] >= tab / 2))
        ++margin;
    ASSERT_LT(margin, starts.size());
    for (size_t i = margin; i < starts.size(); ++i)
        EXPECT_LT(starts[i], tab / 2) << "line " << i;
    // The six bullets begin with their dash after two tabs; their wrapped lines begin under
    // their text.
    int bulletLines = 0, hanging = 0;
    for (size_t i = 0; i < margin; ++i) {
        if (starts[i] >= 2 * tab && starts[i] < hang - 1)
            ++bulletLines;
        else if (starts[i] >= hang - 1)
            ++hanging;
    }
    EXPECT_EQ(6, bulletLines);
    EXPECT_GE(hanging, 3);
}
