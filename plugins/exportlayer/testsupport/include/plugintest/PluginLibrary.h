#pragma once
// A page library loaded by its bare name with its exports bound by their plain names, the way
// the host binds it. Tests call the library through it.
#include "exportlayer/PluginExports.h"

#include <string>

namespace plugintest {

class PluginLibrary {
public:
    explicit PluginLibrary(const wchar_t* name);
    ~PluginLibrary();  // frees the library
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    HMODULE Module() const { return module_; }
    // Loaded, with the eight exports the host requires.
    bool Bound() const;
    // Whether the library exports `name` under that plain name.
    bool Exports(const char* name) const;

    PFN_FORMVIEWDLL_Initialize Initialize = nullptr;
    PFN_FORMVIEWDLL_InitializeEngine InitializeEngine = nullptr;
    PFN_FORMVIEWDLL_Finalize Finalize = nullptr;
    PFN_FORMVIEWDLL_GetActiveView GetActiveView = nullptr;
    PFN_FORMVIEWDLL_ChangeMenuState ChangeMenuState = nullptr;
    PFN_FORMVIEWDLL_GetPluginInfo GetPluginInfo = nullptr;
    PFN_FORMVIEWDLL_ReadPrinterSettings ReadPrinterSettings = nullptr;
    PFN_FORMVIEWDLL_SetDefaltDataToPluginDataMgr SetDefaltDataToPluginDataMgr = nullptr;
    PFN_FORMVIEWDLL_GetDependPluginData GetDependPluginData = nullptr;
    PFN_FORMVIEWDLL_CallFunction CallFunction = nullptr;
    PFN_FORMVIEWDLL_CheckMenuState CheckMenuState = nullptr;

private:
    HMODULE module_ = nullptr;
};

} // namespace plugintest
