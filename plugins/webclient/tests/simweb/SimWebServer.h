#pragma once
// The device's web server, simulated for tests: a small HTTP responder on a loopback address
// that answers the device's pages ("/", "/webconfig", "/demo", "/webconfig/reset.cgi") and
// records every request. It can ask for the device's account (Basic authentication) and can be
// made to stay silent so a client's time-outs show.
#include <winsock2.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simweb {

struct Request {
    std::string method;
    std::string path;
    std::string authorization;  // the Authorization header's value, empty without one
};

class SimWebServer {
public:
    // Listens on a free port of `address` (0 picks one), or on port 80 of a loopback address of
    // its own when `port80` is true (the device's web server is reached without a port).
    explicit SimWebServer(bool port80 = false);
    ~SimWebServer();
    SimWebServer(const SimWebServer&) = delete;
    SimWebServer& operator=(const SimWebServer&) = delete;

    bool Listening() const { return listener_ != INVALID_SOCKET; }
    const std::string& Address() const { return address_; }
    unsigned short Port() const { return port_; }
    // "http://<address>[:<port>]"
    std::wstring BaseUrl() const;

    // The status a path answers (200 by default for the device's pages, 404 for others).
    void SetStatus(const std::string& path, int status);
    // Asks for this account: a request without it gets 401 with a Basic challenge.
    void RequireAccount(const std::string& user, const std::string& password);
    // Reads requests but never answers them.
    void SetSilent(bool silent) { silent_ = silent; }

    std::vector<Request> Requests() const;

private:
    void Serve();
    void Answer(SOCKET client);

    SOCKET listener_ = INVALID_SOCKET;
    std::string address_;
    unsigned short port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    mutable std::mutex mutex_;
    std::map<std::string, int> status_;
    std::string expectedAuth_;
    std::vector<Request> requests_;
    std::vector<SOCKET> held_;
};

} // namespace simweb
