/*
 * Binds one plug-in library at run time: Load fetches its exports as function pointers, and Free
 * drops the library and the pointers together. loaded_ turns true only when all required exports
 * are there, so a caller that has tested IsLoaded may call those without a null test, while each
 * optional one needs its own. Nothing here calls the plug-in's Finalize; the owner has to do that
 * before Free.
 */
#include "shellmenu/CMenuDLLProc.h"

namespace {

// Null when the module lacks the export. The cast checks nothing: T must match the export's
// signature and calling convention.
template <class T>
T Bind(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(::GetProcAddress(module, name));
}

}  // namespace

CMenuDLLProc::~CMenuDLLProc()
{
    Free();
}

// Called by Free, so that no pointer into an unloaded module remains.
void CMenuDLLProc::ClearExports()
{
    Initialize = nullptr;
    Finalize = nullptr;
    GetActiveView = nullptr;
    ChangeMenuState = nullptr;
    GetPluginInfo = nullptr;
    ReadPrinterSettings = nullptr;
    SetDefaltDataToPluginDataMgr = nullptr;
    GetDependPluginData = nullptr;
    GetMenuNameProc = nullptr;
    CallFunction = nullptr;
    CheckMenuState = nullptr;
    loaded_ = false;
}

int CMenuDLLProc::Load(const std::wstring& name)
{
    Free();
    module_ = ::LoadLibraryW(name.c_str());
    if (!module_)
        return -1;
    Initialize = Bind<PFN_FORMVIEWDLL_Initialize>(module_, "FORMVIEWDLL_Initialize");
    Finalize = Bind<PFN_FORMVIEWDLL_Finalize>(module_, "FORMVIEWDLL_Finalize");
    GetActiveView = Bind<PFN_FORMVIEWDLL_GetActiveView>(module_, "FORMVIEWDLL_GetActiveView");
    ChangeMenuState = Bind<PFN_FORMVIEWDLL_ChangeMenuState>(module_, "FORMVIEWDLL_ChangeMenuState");
    GetPluginInfo = Bind<PFN_FORMVIEWDLL_GetPluginInfo>(module_, "FORMVIEWDLL_GetPluginInfo");
    ReadPrinterSettings = Bind<PFN_FORMVIEWDLL_ReadPrinterSettings>(module_, "FORMVIEWDLL_ReadPrinterSettings");
    SetDefaltDataToPluginDataMgr =
        Bind<PFN_FORMVIEWDLL_SetDefaltDataToPluginDataMgr>(module_, "FORMVIEWDLL_SetDefaltDataToPluginDataMgr");
    GetDependPluginData = Bind<PFN_FORMVIEWDLL_GetDependPluginData>(module_, "FORMVIEWDLL_GetDependPluginData");
    if (!Initialize || !Finalize || !GetActiveView || !ChangeMenuState || !GetPluginInfo || !ReadPrinterSettings ||
        !SetDefaltDataToPluginDataMgr || !GetDependPluginData) {
        Free();
        return -1;
    }
    loaded_ = true;
    GetMenuNameProc = Bind<PFN_FORMVIEWDLL_GetMenuName>(module_, "FORMVIEWDLL_GetMenuName");
    CallFunction = Bind<PFN_FORMVIEWDLL_CallFunction>(module_, "FORMVIEWDLL_CallFunction");
    CheckMenuState = Bind<PFN_FORMVIEWDLL_CheckMenuState>(module_, "FORMVIEWDLL_CheckMenuState");
    return 0;
}

void CMenuDLLProc::Free()
{
    // Windows counts the loads, so the code stays mapped while another load of the same library is
    // open.
    if (module_)
        ::FreeLibrary(module_);
    module_ = nullptr;
    ClearExports();
}

int CMenuDLLProc::GetMenuName(const wchar_t* key, int keyLength, wchar_t* buffer, int bufferLength, int* needed)
{
    if (!loaded_)
        return -1;
    if (!GetMenuNameProc)
        return PLUGIN_NO_MENU_NAME;
    return GetMenuNameProc(key, keyLength, buffer, bufferLength, needed);
}
