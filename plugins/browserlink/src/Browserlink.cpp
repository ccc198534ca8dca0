// The web-configuration library's application object.
#include "WebConfigOperationViewCtrl.h"
#include "exportlayer/PluginApp.h"
#include "pageframework/PageModule.h"

namespace {

// Ties the library's load to its page: the base class calls CreateController while InitInstance
// runs.
class CBrowserlink : public CPluginApp {
public:
    bool InitInstance() override
    {
        SetPageLanguageSection(L"BROWSERLINK_DLL");
        SetPagesSwitchResources(false);
        // Creates the controller; Controller() below may be used only once this has answered true.
        if (!CPluginApp::InitInstance())
            return false;
        Controller()->SetPluginDataSize(0);
        return true;
    }

protected:
    CPluginViewCtrl* CreateController() override { return new CWebConfigOperationViewCtrl; }
};

CBrowserlink theApp;

} // namespace
