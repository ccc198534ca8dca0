#pragma once
// The web client of a network device: its IPv4 address (the family's factory address until
// one is set), the account for its web server (from the program's SETTING.INI, [WebConfig]
// User and Password), and its pages opened in the default browser. A page makes one on the
// stack for one action.
#include "webclient/HttpManager.h"
#include "webclient/IWebConfigManager.h"

#include <string>

// The factory address of the family's network interface.
extern const wchar_t kFactoryIPAddress[];

class CWebConfigManager : public IWebConfigManager {
public:
    CWebConfigManager();
    ~CWebConfigManager() override;

    void SetIPAddress(const std::wstring& text) override;
    void SetAccount(const std::wstring& user, const std::wstring& password) override;
    bool OpenWebConfigPage() override;
    int SendResetRequest() override;
    // After the interface's operations, in this order.
    // Opens the device's top page.
    virtual bool OpenTopPage();
    // Opens "<base URL>/demo".
    virtual bool OpenDemoPage();

    // "http://" (or "https://") followed by the address.
    std::wstring BuildBaseUrl() const;

    const std::wstring& IPAddress() const { return address_; }
    const std::wstring& User() const { return user_; }
    CHttpManager& Http() { return http_; }

    // Whether `text` is exactly a dotted-quad IPv4 address.
    static bool IsIPv4Address(const std::wstring& text);

private:
    bool OpenPage(const wchar_t* path);

    CHttpManager http_;
    std::wstring address_;
    std::wstring user_;
    std::wstring password_;
    bool useHttps_ = false;
};
