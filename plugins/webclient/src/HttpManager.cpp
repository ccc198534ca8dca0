/*
 * Performs GET requests over WinINet with three levels of handle: a session, a connection made
 * from it, and a request opened and closed for each GET. OpenConnection has to succeed before
 * SendGet, which opens the request and passes it to SendRequest. Results travel back as return
 * values, while lastStatus_ keeps the status of the last send until the connection is closed; 0
 * there means that no status could be read.
 */
#include "webclient/HttpManager.h"

#include <vector>

namespace {

const int kEmptyUrl = ERROR_INVALID_DATA;        // 13
const int kNotConnected = ERROR_INVALID_HANDLE;  // 6
const DWORD kHostChars = 256;
const DWORD kPathChars = 2084;

int LastError()
{
    return static_cast<int>(::GetLastError());
}

} // namespace

// A try count of zero or less becomes 1, so SendRequest sends at least once.
CHttpManager::CHttpManager(uint32_t timeoutStepMs, int sendTries)
    : timeoutStepMs_(timeoutStepMs), sendTries_(sendTries > 0 ? sendTries : 1)
{
}

CHttpManager::~CHttpManager()
{
    CloseConnection();
}

int CHttpManager::OpenConnection(const std::wstring& url, const std::wstring& user, const std::wstring& password)
{
    if (url.empty())
        return kEmptyUrl;
    baseUrl_ = url;

    std::vector<wchar_t> host(kHostChars, 0), path(kPathChars, 0);
    URL_COMPONENTSW parts{};
    // WinINet requires the structure size. Giving a buffer and its length makes it copy the host
    // out as a terminated string, which InternetConnectW needs.
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = kHostChars;
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = kPathChars;
    if (!::InternetCrackUrlW(url.c_str(), 0, 0, &parts)) {
        // Read the error before closing, because closing handles can overwrite the thread's last
        // error.
        int error = LastError();
        CloseConnection();
        return error;
    }

    session_ = ::InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session_) {
        int error = LastError();
        CloseConnection();
        return error;
    }
    // nPort is the port in the URL, or the scheme's default (80 for http) when the URL names none.
    connection_ = ::InternetConnectW(session_, host.data(), parts.nPort, user.c_str(), password.c_str(),
                                     INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection_) {
        int error = LastError();
        CloseConnection();
        return error;
    }
    lastStatus_ = 200;
    return 0;
}

// Closes the connection before the session it came from. Handles are nulled once closed, so a
// second call, such as the destructor's, closes nothing twice.
void CHttpManager::CloseConnection()
{
    if (connection_) {
        ::InternetCloseHandle(connection_);
        connection_ = nullptr;
    }
    if (session_) {
        ::InternetCloseHandle(session_);
        session_ = nullptr;
    }
    baseUrl_.clear();
    lastStatus_ = 200;
}

int CHttpManager::SendGet(const std::wstring& path)
{
    if (!connection_)
        return kNotConnected;
    HINTERNET request = nullptr;
    int result = OpenRequest(L"GET", path, &request);
    if (result == 0) {
        result = SendRequest(request, L"");
        ::InternetCloseHandle(request);
    }
    return result;
}

int CHttpManager::OpenRequest(const wchar_t* verb, const std::wstring& path, HINTERNET* request)
{
    if (!connection_ || !request)
        return kNotConnected;
    // RELOAD fetches from the server instead of the cache, so the status is the server's current
    // answer.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION;
    if (baseUrl_.find(L"https://") != std::wstring::npos)
        flags |= INTERNET_FLAG_SECURE;
    *request = ::HttpOpenRequestW(connection_, verb, path.c_str(), nullptr, baseUrl_.c_str(), nullptr, flags, 0);
    return *request ? 0 : LastError();
}

int CHttpManager::SendRequest(HINTERNET request, const std::wstring& headers)
{
    if (!request)
        return kNotConnected;
    DWORD timeout = timeoutStepMs_;
    ::InternetSetOptionW(request, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof(timeout));
    ::InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
    int sendError = 0;
    // With a step of 300 and 3 tries, the sends run with time-outs of 300, 600 and 900 ms.
    for (int attempt = 0; attempt < sendTries_; ++attempt) {
        BOOL sent = ::HttpSendRequestW(request, headers.empty() ? nullptr : headers.c_str(),
                                       static_cast<DWORD>(headers.size()), nullptr, 0);
        sendError = sent ? 0 : LastError();
        if (sendError != ERROR_INTERNET_TIMEOUT)
            break;  // certificate and every other failure end the sending; checks stay on
        timeout += timeoutStepMs_;
        ::InternetSetOptionW(request, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof(timeout));
        ::InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
    }

    DWORD status = 0, size = sizeof(status);
    if (!::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        status = 0;
    lastStatus_ = status;
    // A failed send outranks whatever status was read.
    if (sendError != 0)
        return sendError;
    return status == 200 ? 0 : static_cast<int>(status);
}
