// The HTTP client's own results: not connected, an empty URL, a status, and a server that
// never answers (short time-outs, so the resends show).
#include "SimWebServer.h"
#include "webclient/HttpManager.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpManagerTest, AnswersWithoutAConnection)
{
    CHttpManager http;
    EXPECT_EQ(6, http.SendGet(L"/"));
    HINTERNET request = nullptr;
    EXPECT_EQ(6, http.OpenRequest(L"GET", L"/", &request));
    EXPECT_EQ(6, http.SendRequest(nullptr, L""));
    EXPECT_EQ(13, http.OpenConnection(L"", L"", L""));
    EXPECT_NE(0, http.OpenConnection(L"not a url", L"", L""));
    EXPECT_FALSE(http.IsConnected());
    EXPECT_EQ(200u, http.LastStatus());
}

TEST(HttpManagerTest, GetAnswersZeroForOkAndTheStatusOtherwise)
{
    simweb::SimWebServer device;
    ASSERT_TRUE(device.Listening());
    device.SetStatus("/missing", 404);
    CHttpManager http;
    ASSERT_EQ(0, http.OpenConnection(device.BaseUrl(), L"", L""));
    EXPECT_EQ(0, http.SendGet(L"/webconfig"));
    EXPECT_EQ(200u, http.LastStatus());
    EXPECT_EQ(0, http.SendGet(L"/demo"));
    EXPECT_EQ(404, http.SendGet(L"/missing"));
    EXPECT_EQ(404u, http.LastStatus());
    http.CloseConnection();
    EXPECT_EQ(200u, http.LastStatus());
    EXPECT_EQ(6, http.SendGet(L"/webconfig"));

    auto requests = device.Requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("/webconfig", requests[0].path);
    EXPECT_EQ("/demo", requests[1].path);
}

TEST(HttpManagerTest, ASilentServerEndsInAFailureNotAStatus)
{
    simweb::SimWebServer device;
    ASSERT_TRUE(device.Listening());
    device.SetSilent(true);
    CHttpManager http(300, 3);
    ASSERT_EQ(0, http.OpenConnection(device.BaseUrl(), L"", L""));
    // Windows reports the time-out (12002) and the client sends again with a longer one; Wine
    // reports a receive time-out as an aborted connection (12030), which ends the sending.
    int result = http.SendGet(L"/webconfig");
    EXPECT_TRUE(result == ERROR_INTERNET_TIMEOUT || result == ERROR_INTERNET_CONNECTION_ABORTED) << result;
    EXPECT_EQ(0u, http.LastStatus());
    ASSERT_FALSE(device.Requests().empty());
    EXPECT_EQ("/webconfig", device.Requests().front().path);
}

} // namespace
