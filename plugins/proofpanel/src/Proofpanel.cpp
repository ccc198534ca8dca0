// The application object of the operation-check library Proofpanel.dll.
#include "OperationCheckViewCtrl.h"
#include "exportlayer/PluginApp.h"
#include "pageframework/PageModule.h"

namespace {

class CProofpanel : public CPluginApp {
public:
    bool InitInstance() override
    {
        SetPageLanguageSection(L"PROOFPANEL_DLL");
        SetPagesSwitchResources(true);
        if (!CPluginApp::InitInstance())
            return false;
        // The controller is used only after the base initialisation has succeeded; size 0 fits a
        // page without a data block.
        Controller()->SetPluginDataSize(0);
        return true;
    }

protected:
    CPluginViewCtrl* CreateController() override { return new COperationCheckViewCtrl(); }
};

// Constructed while the DLL loads, being a global.
CProofpanel theApp;

} // namespace
