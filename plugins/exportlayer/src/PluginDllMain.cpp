// The entry of a page library: the application object's InitInstance when the library is
// loaded, ExitInstance when it is freed. At process exit nothing is torn down (the host has
// finalised the pages; the process takes the rest).
#include "exportlayer/PluginApp.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    try {
        CPluginApp* app = CurrentPluginApp();
        if (reason == DLL_PROCESS_ATTACH) {
            if (app)
                app->InitInstance();
        } else if (reason == DLL_PROCESS_DETACH && !reserved) {
            if (app)
                app->ExitInstance();
        }
    } catch (...) {
    }
    return TRUE;
}
