// The device-information library's application object.
#include "PrinterInformationViewCtrl.h"
#include "exportlayer/PluginApp.h"
#include "pageframework/PageModule.h"
#include "printersetting/PrinterSettingData.h"

namespace {

class CStatsboard : public CPluginApp {
public:
    bool InitInstance() override
    {
        // The language section and the resource switch are set before the base step runs.
        SetPageLanguageSection(L"STATSBOARD_DLL");
        SetPagesSwitchResources(false);
        if (!CPluginApp::InitInstance())
            return false;
        // Reached only after the base step succeeded; the size is 1172 bytes, the one the library
        // reports in its plug-in information.
        Controller()->SetPluginDataSize(PRINTER_SETTING_DATA_SIZE);
        return true;
    }

protected:
    CPluginViewCtrl* CreateController() override { return new CPrinterInformationViewCtrl; }
};

CStatsboard theApp;

} // namespace
