#pragma once
// The host's binding of one plug-in library: its module and its FORMVIEWDLL_ exports, looked
// up by their plain names. Eight exports are required; GetMenuName, CallFunction and
// CheckMenuState are optional (a missing one stays null).
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"

#include <windows.h>
#include <string>

typedef int(__stdcall* PFN_FORMVIEWDLL_Initialize)(HWND mainFrame, HWND pageArea, HostDataBlock* host);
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

// States of FORMVIEWDLL_ChangeMenuState that the host sends.
namespace menustate {
const int kLeave = 1;
const int kShow = 2;
}

// Results the host relies on.
enum : int {
    PLUGIN_REFUSED = -5,
    PLUGIN_NAME_BUFFER_SMALL = -8,
    PLUGIN_NO_MENU_NAME = -7,
    PLUGIN_NOT_LOADED = -5002,
    PLUGIN_NOT_AVAILABLE = -8000,
    PLUGIN_NO_FUNCTION = -9995,
};

class CMenuDLLProc {
public:
    CMenuDLLProc() = default;
    virtual ~CMenuDLLProc();

    // The menu name for `key` (null when empty): -1 not loaded, -7 no GetMenuName export,
    // else the export's result.
    virtual int GetMenuName(const wchar_t* key, int keyLength, wchar_t* buffer, int bufferLength, int* needed);

    // Loads the library by the bare name and binds its exports: 0 bound, -1 not (the library
    // is freed again when a required export is missing).
    int Load(const std::wstring& name);
    // Frees the library and forgets every export without calling the plug-in.
    void Free();
    bool IsLoaded() const { return loaded_; }
    HMODULE Module() const { return module_; }

    HMODULE module_ = nullptr;
    PFN_FORMVIEWDLL_Initialize Initialize = nullptr;
    PFN_FORMVIEWDLL_Finalize Finalize = nullptr;
    PFN_FORMVIEWDLL_GetActiveView GetActiveView = nullptr;
    PFN_FORMVIEWDLL_ChangeMenuState ChangeMenuState = nullptr;
    PFN_FORMVIEWDLL_GetPluginInfo GetPluginInfo = nullptr;
    PFN_FORMVIEWDLL_ReadPrinterSettings ReadPrinterSettings = nullptr;
    PFN_FORMVIEWDLL_SetDefaltDataToPluginDataMgr SetDefaltDataToPluginDataMgr = nullptr;
    PFN_FORMVIEWDLL_GetDependPluginData GetDependPluginData = nullptr;
    PFN_FORMVIEWDLL_GetMenuName GetMenuNameProc = nullptr;
    PFN_FORMVIEWDLL_CallFunction CallFunction = nullptr;
    PFN_FORMVIEWDLL_CheckMenuState CheckMenuState = nullptr;
    bool loaded_ = false;

private:
    CMenuDLLProc(const CMenuDLLProc&) = delete;
    CMenuDLLProc& operator=(const CMenuDLLProc&) = delete;
    void ClearExports();
};
