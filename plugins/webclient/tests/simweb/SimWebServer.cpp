/*
 * Runs a small HTTP server on one background thread. The constructor finds a free loopback
 * address, listens and starts Serve, which accepts one client at a time and lets Answer read,
 * record and reply. Tests change statuses and the expected account, and read the recorded
 * requests, from their own thread, so those members are guarded by mutex_; the stop and silent
 * flags are atomic. The destructor stops and joins the thread before it closes the connections
 * left unanswered.
 */
#include "SimWebServer.h"

#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>

namespace simweb {

namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit characters. A remainder of one byte
// gives two characters and "==", and two bytes give three and "=": "a:" becomes "YTo=".
std::string Base64(const std::string& in)
{
    static const char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += kTable[v >> 18 & 63];
        out += kTable[v >> 12 & 63];
        out += kTable[v >> 6 & 63];
        out += kTable[v & 63];
    }
    if (i + 1 == in.size()) {
        unsigned v = (unsigned char)in[i] << 16;
        out += kTable[v >> 18 & 63];
        out += kTable[v >> 12 & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += kTable[v >> 18 & 63];
        out += kTable[v >> 12 & 63];
        out += kTable[v >> 6 & 63];
        out += '=';
    }
    return out;
}

struct WinsockUser {
    WinsockUser()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockUser() { WSACleanup(); }
};

// Finds a header whatever its letter case. The search runs on a lowered copy of equal length, so
// its offsets fit the original, from which the value is cut with its case intact; Base64 depends
// on that.
std::string HeaderValue(const std::string& head, const char* name)
{
    std::string lower = head;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the name to the start of a line, so it cannot match inside
    // another header's name or value.
    std::string key = std::string("\r\n") + name + ":";
    for (char& c : key)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    size_t at = lower.find(key);
    if (at == std::string::npos)
        return std::string();
    size_t start = at + key.size();
    while (start < head.size() && head[start] == ' ')
        ++start;
    size_t end = head.find("\r\n", start);
    return head.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

SimWebServer::SimWebServer(bool port80)
{
    // Started by the first server and kept until the program ends, so later servers reuse it.
    static WinsockUser winsock;
    for (const char* page : {"/", "/webconfig", "/demo", "/webconfig/reset.cgi"})
        status_[page] = 200;

    // A loopback address of its own, so servers of tests running side by side do not meet.
    unsigned seed = ::GetCurrentProcessId() * 2654435761u ^ ::GetTickCount();
    // Each failed attempt moves on to a new seed and so another address. After 40 failures
    // listener_ stays invalid, no thread starts and Listening() is false.
    for (int attempt = 0; attempt < 40 && listener_ == INVALID_SOCKET; ++attempt, seed = seed * 1103515245u + 12345u) {
        char address[32];
        std::snprintf(address, sizeof(address), "127.%u.%u.%u", 10 + (seed >> 8) % 200, (seed >> 16) % 250,
                      2 + (seed >> 24) % 250);
        SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET)
            continue;
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        // Port 0 lets the system choose; getsockname below reads back the port it chose.
        sa.sin_port = htons(port80 ? 80 : 0);
        ::inet_pton(AF_INET, address, &sa.sin_addr);
        if (::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 || ::listen(s, 8) != 0) {
            ::closesocket(s);
            continue;
        }
        int len = sizeof(sa);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
        listener_ = s;
        address_ = address;
        port_ = ntohs(sa.sin_port);
    }
    // Started last, because Serve uses the listener and the status table as soon as it runs.
    if (listener_ != INVALID_SOCKET)
        thread_ = std::thread([this] { Serve(); });
}

SimWebServer::~SimWebServer()
{
    stop_ = true;
    if (listener_ != INVALID_SOCKET)
        ::closesocket(listener_);
    if (thread_.joinable())
        thread_.join();
    // held_ has no lock: the server thread alone adds to it, and it is read here only after the
    // join.
    for (SOCKET s : held_)
        ::closesocket(s);
}

std::wstring SimWebServer::BaseUrl() const
{
    std::string url = "http://" + address_;
    if (port_ != 80)
        url += ":" + std::to_string(port_);
    return std::wstring(url.begin(), url.end());
}

void SimWebServer::SetStatus(const std::string& path, int status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    status_[path] = status;
}

void SimWebServer::RequireAccount(const std::string& user, const std::string& password)
{
    std::lock_guard<std::mutex> lock(mutex_);
    expectedAuth_ = "Basic " + Base64(user + ":" + password);
}

std::vector<Request> SimWebServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can walk it while the server goes on recording.
    return requests_;
}

void SimWebServer::Serve()
{
    while (!stop_) {
        // select changes the set it is given, so it is filled again on each pass.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listener_, &set);
        // Waits at most 0.1 s, so that stop_ is checked regularly even when no client connects.
        timeval wait{0, 100000};
        if (::select(0, &set, nullptr, nullptr, &wait) <= 0)
            continue;
        SOCKET client = ::accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        Answer(client);
    }
}

void SimWebServer::Answer(SOCKET client)
{
    // One request per connection: read the head, answer, close.
    std::string head;
    char buffer[2048];
    // The head may arrive in several pieces. Reading ends at the blank line, at 64 KB, or when the
    // client closes or fails.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        int n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    Request request;
    // For "GET /demo HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from 4.
    // Without two spaces, method and path stay empty and the status is 404.
    size_t sp1 = head.find(' ');
    size_t sp2 = sp1 == std::string::npos ? std::string::npos : head.find(' ', sp1 + 1);
    if (sp2 != std::string::npos) {
        request.method = head.substr(0, sp1);
        request.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    }
    request.authorization = HeaderValue(head, "Authorization");

    int status = 404;
    std::string expected;
    {
        // Held only while recording and copying settings, so a slow send does not block the test's
        // thread.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        auto it = status_.find(request.path);
        if (it != status_.end())
            status = it->second;
        expected = expectedAuth_;
    }
    if (silent_) {
        // The request is already recorded. Keeping the socket open makes the client wait for its
        // time-out instead of seeing a closed connection.
        held_.push_back(client);  // never answered; closed with the server
        return;
    }
    std::string extra;
    // A missing or different account overrides the path's status, even a 404. The challenge header
    // tells the client to try again with Basic credentials.
    if (!expected.empty() && request.authorization != expected) {
        status = 401;
        extra = "WWW-Authenticate: Basic realm=\"device\"\r\n";
    }
    std::string body = "<html><body>" + request.path + "</body></html>";
    std::string reply = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Status") + "\r\n" + extra +
                        "Content-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
    ::send(client, reply.data(), static_cast<int>(reply.size()), 0);
    ::shutdown(client, SD_SEND);
    ::closesocket(client);
}

} // namespace simweb
