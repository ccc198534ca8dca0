// A small page library for the tests of the export layer: one page, its own data id and size,
// and a few extra exports by which a test sets the page's answers and reads what it saw.
#include "exportlayer/PluginApp.h"
#include "exportlayer/PluginViewCtrl.h"
#include "pageframework/CommonFormView.h"
#include "pageframework/PageModule.h"
#include "probe_res.h"

namespace {

struct ProbeState {
    int modified = 0;
    int saves = 0;
    int shown = 0;
    int readAnswer = 1;
    int leaveAnswer = 0;
} g_state;

class ProbePage : public CCommonFormView {
public:
    ProbePage() : CCommonFormView(IDD_PROBE_PAGE) {}
    int IsModified() override { return g_state.modified; }
    int SaveSettings() override
    {
        ++g_state.saves;
        return 1;
    }
    int ReadPrinterSettings() override { return g_state.readAnswer; }
    int CheckLeave() override { return g_state.leaveAnswer; }
    int NotifyPageShown() override
    {
        ++g_state.shown;
        return CCommonFormView::NotifyPageShown();
    }
};

class ProbeCtrl : public CPluginViewCtrl {
public:
    ProbeCtrl() { SetPluginInfo(0x1F001, PLUGIN_DATA_VERSION, 0); }
    void CreateViews() override { AddView(new ProbePage); }
    void OnShow() override
    {
        if (CurrentView())
            CurrentView()->NotifyPageShown();
    }
};

class CProbeApp : public CPluginApp {
public:
    bool InitInstance() override
    {
        SetPageLanguageSection(L"PLUGIN_PROBE");
        if (!CPluginApp::InitInstance())
            return false;
        Controller()->SetPluginDataSize(96);
        return true;
    }

protected:
    CPluginViewCtrl* CreateController() override { return new ProbeCtrl; }
};

CProbeApp theApp;

} // namespace

extern "C" {

// what: 0 modified, 1 saves, 2 shown, 3 read answer, 4 leave answer. Sets it when value is
// not -12345; answers the value before.
int __stdcall ProbeState(int what, int value)
{
    int* fields[] = {&g_state.modified, &g_state.saves, &g_state.shown, &g_state.readAnswer,
                     &g_state.leaveAnswer};
    if (what < 0 || what > 4)
        return -1;
    int before = *fields[what];
    if (value != -12345)
        *fields[what] = value;
    return before;
}

// Drops the controller, as an application object without one.
void __stdcall ProbeDropController()
{
    theApp.ExitInstance();
}

}
