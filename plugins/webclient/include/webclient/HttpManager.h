#pragma once
// A thin HTTP client over WinINet: one session and one connection to a base URL, and GET
// requests on it. Results are 0, an HTTP status, or a Windows (WinINet) error code.
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <string>

class CHttpManager {
public:
    // `timeoutStepMs`: the first send time-out and what each resend after a time-out adds.
    explicit CHttpManager(uint32_t timeoutStepMs = 60000, int sendTries = 3);
    virtual ~CHttpManager();  // closes both handles

    // Opens a session and connects to the URL's host and port with the account: 0; 13 for an
    // empty URL; else the Windows error (nothing stays open).
    int OpenConnection(const std::wstring& url, const std::wstring& user, const std::wstring& password);
    void CloseConnection();
    // GET `path`: 0 for status 200, the HTTP status, 6 when not connected, or the Windows error.
    int SendGet(const std::wstring& path);
    // 0 with *request set, 6 when not connected, or the Windows error.
    int OpenRequest(const wchar_t* verb, const std::wstring& path, HINTERNET* request);
    // Sends without a body, resending after time-outs with a longer time-out up to the number
    // of tries: 0 for status 200, the HTTP status, 6 for a null request, or the Windows error.
    int SendRequest(HINTERNET request, const std::wstring& headers);

    uint32_t LastStatus() const { return lastStatus_; }
    const std::wstring& BaseUrl() const { return baseUrl_; }
    bool IsConnected() const { return connection_ != nullptr; }

private:
    CHttpManager(const CHttpManager&) = delete;
    CHttpManager& operator=(const CHttpManager&) = delete;

    HINTERNET session_ = nullptr;
    HINTERNET connection_ = nullptr;
    std::wstring baseUrl_;
    uint32_t lastStatus_ = 200;
    uint32_t timeoutStepMs_;
    int sendTries_;
};
