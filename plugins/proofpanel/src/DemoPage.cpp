// The demo page of a network device, through the web client.
#include "ScanDeviceTester.h"

#include "webclient/WebConfigManager.h"

bool OpenDeviceDemoPage(const std::wstring& address)
{
    CWebConfigManager web;
    web.SetIPAddress(address);
    return web.OpenDemoPage();
}
