#pragma once
// The web client as pages use it: the address and account of a network device and the two
// things a page does with its web server (open its configuration page in the default browser,
// send it one request). Keep the declaration order: it is the slot order.
#include <string>

class IWebConfigManager {
public:
    virtual ~IWebConfigManager() {}
    // Keeps `text` as the device's address when it is an IPv4 address; else keeps the previous.
    virtual void SetIPAddress(const std::wstring& text) = 0;
    virtual void SetAccount(const std::wstring& user, const std::wstring& password) = 0;
    // Opens "<base URL>/webconfig" in the default browser; true when the shell started it.
    virtual bool OpenWebConfigPage() = 0;
    // GET "/webconfig/reset.cgi" with the account: 0 for status 200, else the HTTP status or
    // the Windows error.
    virtual int SendResetRequest() = 0;
};
