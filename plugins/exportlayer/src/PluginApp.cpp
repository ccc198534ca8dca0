#include "exportlayer/PluginApp.h"

#include "exportlayer/PluginViewCtrl.h"

namespace {
CPluginApp* g_app = nullptr;
} // namespace

CPluginApp::CPluginApp()
{
    g_app = this;
}

CPluginApp::~CPluginApp()
{
    // The controller goes in ExitInstance; at process exit it is left to the system.
    if (g_app == this)
        g_app = nullptr;
}

bool CPluginApp::InitInstance()
{
    if (!controller_)
        controller_ = CreateController();
    return controller_ != nullptr;
}

int CPluginApp::ExitInstance()
{
    delete controller_;
    controller_ = nullptr;
    return 0;
}

CPluginApp* CurrentPluginApp()
{
    return g_app;
}

CPluginViewCtrl* CurrentPluginController()
{
    return g_app ? g_app->Controller() : nullptr;
}
