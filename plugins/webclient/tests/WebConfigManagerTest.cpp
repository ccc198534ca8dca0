// The web client: which address it keeps, which URL it hands to the shell, and the reset
// request against the simulated web server of the device.
#include "SimWebServer.h"
#include "webclient/ShellOpen.h"
#include "webclient/WebConfigManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// URLs received by RecordOpen, in call order; the fixture empties the list for each test.
std::vector<std::wstring> g_opened;
INT_PTR g_shellAnswer = 42;

HINSTANCE RecordOpen(const wchar_t* url)
{
    g_opened.push_back(url);
    return reinterpret_cast<HINSTANCE>(g_shellAnswer);
}

// Routes shell calls to RecordOpen for the length of one test. The destructor puts ShellExecuteW
// back even when an assertion ended the test early.
class WebConfigManagerTest : public ::testing::Test {
protected:
    WebConfigManagerTest()
    {
        g_opened.clear();
        g_shellAnswer = 42;
        SetShellOpen(&RecordOpen);
    }
    ~WebConfigManagerTest() override { SetShellOpen(nullptr); }
};

// Widens byte by byte, which is right only for ASCII text such as an address.
std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

TEST_F(WebConfigManagerTest, KeepsOnlyAnIPv4Address)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* kept;
    } cases[] = {
        {L"192.168.10.20", L"192.168.10.20"},
        {L"255.255.255.255", L"255.255.255.255"},
        {L"10.0.0.1", L"10.0.0.1"},
        {L"no address here", L"10.0.0.1"},
        {L"", L"10.0.0.1"},
        {L"256.1.1.1", L"10.0.0.1"},
        {L"1.2.3", L"10.0.0.1"},
        // An address inside other text is not taken: the text would end up in the URL.
        {L"addr 10.0.0.2", L"10.0.0.1"},
        {L"10.0.0.3/evil?x", L"10.0.0.1"},
        {L"10.0.0.4 & calc", L"10.0.0.1"},
    };
    CWebConfigManager web;
    EXPECT_EQ(kFactoryIPAddress, web.IPAddress());
    for (const Case& c : cases) {
        web.SetIPAddress(c.text);
        EXPECT_EQ(c.kept, web.IPAddress()) << c.text;
    }
}

TEST_F(WebConfigManagerTest, OpensThePagesOfTheAddress)
{
    CWebConfigManager web;
    EXPECT_TRUE(web.OpenWebConfigPage());  // the factory address until one is set
    web.SetIPAddress(L"10.0.0.5");
    EXPECT_EQ(L"http://10.0.0.5", web.BuildBaseUrl());
    EXPECT_TRUE(web.OpenTopPage());
    EXPECT_TRUE(web.OpenWebConfigPage());
    EXPECT_TRUE(web.OpenDemoPage());
    std::vector<std::wstring> expected = {std::wstring(L"http://") + kFactoryIPAddress + L"/webconfig",
                                          L"http://10.0.0.5", L"http://10.0.0.5/webconfig", L"http://10.0.0.5/demo"};
    EXPECT_EQ(expected, g_opened);

    // 2 and 33 lie on either side of the limit of 32, and 33 is the lowest answer that counts as
    // success.
    g_shellAnswer = 2;  // the shell could not start a browser
    EXPECT_FALSE(web.OpenTopPage());
    g_shellAnswer = 33;
    EXPECT_TRUE(web.OpenDemoPage());
}

TEST_F(WebConfigManagerTest, ResetRequestAnswersTheDevicesStatus)
{
    // Port 80 is needed because BuildBaseUrl() never adds a port.
    simweb::SimWebServer device(true);
    ASSERT_TRUE(device.Listening());
    CWebConfigManager web;
    web.SetIPAddress(Wide(device.Address()));
    EXPECT_EQ(0, web.SendResetRequest());
    device.SetStatus("/webconfig/reset.cgi", 401);
    EXPECT_EQ(401, web.SendResetRequest());
    device.SetStatus("/webconfig/reset.cgi", 500);
    EXPECT_EQ(500, web.SendResetRequest());
    EXPECT_FALSE(web.Http().IsConnected());

    auto requests = device.Requests();
    // A lower bound, because WinINet may send a request more than once; the loop below holds for
    // any repeats.
    ASSERT_GE(requests.size(), 3u);
    for (const auto& r : requests) {
        EXPECT_EQ("GET", r.method);
        EXPECT_EQ("/webconfig/reset.cgi", r.path);
    }
    // The reset goes over HTTP and must not start a browser.
    EXPECT_TRUE(g_opened.empty());
}

TEST_F(WebConfigManagerTest, ResetRequestCarriesTheAccount)
{
    simweb::SimWebServer device(true);
    ASSERT_TRUE(device.Listening());
    device.RequireAccount("admin", "s3cret");
    CWebConfigManager web;
    web.SetIPAddress(Wide(device.Address()));
    // A wrong password comes first, to show that the 401 reaches the caller and that the next call
    // uses the new account.
    web.SetAccount(L"admin", L"wrong");
    EXPECT_EQ(401, web.SendResetRequest());
    web.SetAccount(L"admin", L"s3cret");
    EXPECT_EQ(0, web.SendResetRequest());
    auto requests = device.Requests();
    // The last request is the one that was accepted, so it must carry the header that
    // RequireAccount built from the same account. Earlier ones may lack it, as a client can wait
    // for the challenge before sending credentials.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("Basic YWRtaW46czNjcmV0", requests.back().authorization);
}

TEST_F(WebConfigManagerTest, ResetRequestToADeviceThatIsNotThereAnswersTheError)
{
    std::wstring address;
    {
        // The inner scope destroys the server, so its address is kept but nothing listens there
        // any more.
        simweb::SimWebServer gone(true);  // a loopback address whose port 80 is free once it is gone
        ASSERT_TRUE(gone.Listening());
        address = Wide(gone.Address());
    }
    CWebConfigManager web;
    web.SetIPAddress(address);
    EXPECT_EQ(ERROR_INTERNET_CANNOT_CONNECT, web.SendResetRequest());
    EXPECT_FALSE(web.Http().IsConnected());
    // The connection is closed after a failed send too, which clears the base URL.
    EXPECT_TRUE(web.Http().BaseUrl().empty());
}

} // namespace
