// The device-settings plug-in library: its application object creates the controller, names
// the page language section and lets the page switch to this library's resources around its
// dialogs.
#include "DeviceSettingsBlocks.h"
#include "DeviceSettingsViewCtrl.h"
#include "exportlayer/PluginApp.h"
#include "pageframework/PageModule.h"

namespace tunepanel {

class CTunepanel : public CPluginApp {
public:
    bool InitInstance() override
    {
        SetPageLanguageSection(L"TUNEPANEL_DLL");
        SetPagesSwitchResources(true);
        if (!CPluginApp::InitInstance())
            return false;
        Controller()->SetPluginDataSize(kSettingsBlockSize);
        return true;
    }

protected:
    CPluginViewCtrl* CreateController() override { return new CDeviceSettingsViewCtrl; }
};

CTunepanel theApp;

} // namespace tunepanel
