#pragma once
// The functions every page library exports under these plain names (stdcall, results as
// 32-bit integers), and their types for the host and for tests that bind a plug-in by name.
// FORMVIEWDLL_GetActiveView answers the current page's window handle (null without one).
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"

#include <windows.h>
#include <cstdint>

// States of FORMVIEWDLL_ChangeMenuState.
enum : int {
    MENU_STATE_LEAVE = 1,
    MENU_STATE_SHOW = 2,
    MENU_STATE_FOCUS = 3,
};

typedef int(__stdcall* PFN_FORMVIEWDLL_Initialize)(HWND mainFrame, HWND parent, HostDataBlock* host);
typedef int(__stdcall* PFN_FORMVIEWDLL_InitializeEngine)(void* host);
typedef int(__stdcall* PFN_FORMVIEWDLL_Finalize)();
typedef void*(__stdcall* PFN_FORMVIEWDLL_GetActiveView)();
typedef int(__stdcall* PFN_FORMVIEWDLL_ChangeMenuState)(int state);
typedef int(__stdcall* PFN_FORMVIEWDLL_GetPluginInfo)(PluginDataInfo* info);
typedef int(__stdcall* PFN_FORMVIEWDLL_ReadPrinterSettings)();
typedef int(__stdcall* PFN_FORMVIEWDLL_SetDefaltDataToPluginDataMgr)(uint32_t id);
typedef int(__stdcall* PFN_FORMVIEWDLL_GetDependPluginData)(PluginDataInfo* list, int* count);
typedef int(__stdcall* PFN_FORMVIEWDLL_GetMenuName)(const wchar_t* key, int keyLength, wchar_t* buffer,
                                                    int bufferLength, int* needed);
typedef int(__stdcall* PFN_FORMVIEWDLL_CallFunction)(int code, void* argument);
typedef int(__stdcall* PFN_FORMVIEWDLL_CheckMenuState)();

extern "C" {
int __stdcall FORMVIEWDLL_Initialize(HWND mainFrame, HWND parent, HostDataBlock* host);
int __stdcall FORMVIEWDLL_InitializeEngine(void* host);
int __stdcall FORMVIEWDLL_Finalize();
void* __stdcall FORMVIEWDLL_GetActiveView();
int __stdcall FORMVIEWDLL_ChangeMenuState(int state);
int __stdcall FORMVIEWDLL_GetPluginInfo(PluginDataInfo* info);
int __stdcall FORMVIEWDLL_ReadPrinterSettings();
int __stdcall FORMVIEWDLL_SetDefaltDataToPluginDataMgr(uint32_t id);
int __stdcall FORMVIEWDLL_GetDependPluginData(PluginDataInfo* list, int* count);
int __stdcall FORMVIEWDLL_CallFunction(int code, void* argument);
int __stdcall FORMVIEWDLL_CheckMenuState();
}
