// The entry of Devicedesk: the one application object runs start-up, the message loop and
// shutdown; its result is the process exit code.
#include "shellapp/CVQUtilApp.h"

#include <windows.h>

namespace {
CVQUtilApp theApp;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    return theApp.Run();
}
