// The HTTP client's own results: not connected, an empty URL, a status, and a server that
// never answers (short time-outs, so the resends show).
#include "SimWebServer.h"
#include "testkit/ImportPatch.h"
#include "webclient/HttpManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The program's HttpSendRequestW and InternetSetOptionW, replaced: each send is counted with the
// time-outs last set on its request (Wine does not answer them when asked), then goes to the
// server. Windows reports a receive time-out as
// ERROR_INTERNET_TIMEOUT; Wine as an aborted connection, which is made a time-out here unless
// the test wants the abort itself.
typedef BOOL(WINAPI* HttpSendRequestWFn)(HINTERNET, LPCWSTR, DWORD, LPVOID, DWORD);
HttpSendRequestWFn g_httpSendRequest = nullptr;
struct Send {
    DWORD sendTimeout;
    DWORD receiveTimeout;
};
std::vector<Send> g_sends;
bool g_abortIsTimeout = true;
simweb::SimWebServer* g_answerFromSend = nullptr;  // made to answer from this send on
size_t g_answerFrom = 0;

typedef BOOL(WINAPI* InternetSetOptionWFn)(HINTERNET, DWORD, LPVOID, DWORD);
InternetSetOptionWFn g_internetSetOption = nullptr;
Send g_timeoutsSet{};  // on the request being sent

BOOL WINAPI RecordedSetOption(HINTERNET handle, DWORD option, LPVOID value, DWORD size)
{
    if (value && size == sizeof(DWORD)) {
        if (option == INTERNET_OPTION_SEND_TIMEOUT) g_timeoutsSet.sendTimeout = *static_cast<DWORD*>(value);
        if (option == INTERNET_OPTION_RECEIVE_TIMEOUT) g_timeoutsSet.receiveTimeout = *static_cast<DWORD*>(value);
    }
    return g_internetSetOption(handle, option, value, size);
}

BOOL WINAPI CountedSend(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID body, DWORD bodyLength)
{
    g_sends.push_back(g_timeoutsSet);
    if (g_answerFromSend && g_sends.size() == g_answerFrom)
        g_answerFromSend->SetSilent(false);
    const BOOL sent = g_httpSendRequest(request, headers, headersLength, body, bodyLength);
    if (!sent && g_abortIsTimeout && ::GetLastError() == ERROR_INTERNET_CONNECTION_ABORTED)
        ::SetLastError(ERROR_INTERNET_TIMEOUT);
    return sent;
}

class CountedSends {
public:
    CountedSends()
        : patch_("wininet.dll", "HttpSendRequestW", reinterpret_cast<void*>(&CountedSend)),
          options_("wininet.dll", "InternetSetOptionW", reinterpret_cast<void*>(&RecordedSetOption))
    {
        g_httpSendRequest = reinterpret_cast<HttpSendRequestWFn>(patch_.Original());
        g_internetSetOption = reinterpret_cast<InternetSetOptionWFn>(options_.Original());
        g_timeoutsSet = Send{};
        g_sends.clear();
        g_abortIsTimeout = true;
        g_answerFromSend = nullptr;
    }
    bool Ready() const { return patch_.Patched() && options_.Patched(); }

private:
    testkit::ImportPatch patch_;
    testkit::ImportPatch options_;
};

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
    // Each timed-out send is sent again with the time-outs one step longer, up to the tries.
    simweb::SimWebServer device;
    ASSERT_TRUE(device.Listening());
    device.SetSilent(true);
    CountedSends sends;
    ASSERT_TRUE(sends.Ready());
    CHttpManager http(300, 3);
    ASSERT_EQ(0, http.OpenConnection(device.BaseUrl(), L"", L""));
    EXPECT_EQ(ERROR_INTERNET_TIMEOUT, http.SendGet(L"/webconfig"));
    EXPECT_EQ(0u, http.LastStatus());
    ASSERT_EQ(3u, g_sends.size());
    for (size_t i = 0; i < g_sends.size(); ++i) {
        EXPECT_EQ(300u * (i + 1), g_sends[i].sendTimeout) << i;
        EXPECT_EQ(300u * (i + 1), g_sends[i].receiveTimeout) << i;
    }
    ASSERT_FALSE(device.Requests().empty());
    EXPECT_EQ("/webconfig", device.Requests().front().path);
}

TEST(HttpManagerTest, ASendThatGetsThroughAfterATimeOutEndsInTheStatus)
{
    simweb::SimWebServer device;
    ASSERT_TRUE(device.Listening());
    device.SetSilent(true);
    CountedSends sends;
    ASSERT_TRUE(sends.Ready());
    g_answerFromSend = &device;
    g_answerFrom = 2;
    CHttpManager http(300, 3);
    ASSERT_EQ(0, http.OpenConnection(device.BaseUrl(), L"", L""));
    EXPECT_EQ(0, http.SendGet(L"/webconfig"));
    EXPECT_EQ(200u, http.LastStatus());
    EXPECT_EQ(2u, g_sends.size());
}

TEST(HttpManagerTest, AFailureOtherThanATimeOutEndsTheSending)
{
    simweb::SimWebServer device;
    ASSERT_TRUE(device.Listening());
    device.SetSilent(true);
    CountedSends sends;
    ASSERT_TRUE(sends.Ready());
    g_abortIsTimeout = false;
    CHttpManager http(300, 3);
    ASSERT_EQ(0, http.OpenConnection(device.BaseUrl(), L"", L""));
    EXPECT_EQ(ERROR_INTERNET_CONNECTION_ABORTED, http.SendGet(L"/webconfig"));
    EXPECT_EQ(0u, http.LastStatus());
    EXPECT_EQ(1u, g_sends.size());
}

} // namespace
