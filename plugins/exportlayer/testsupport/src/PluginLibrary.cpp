/*
 * Loads a page library and looks up its exports by name, so that tests can call them like member
 * functions. A failed load or a missing export leaves null pointers instead of stopping, so a test
 * checks Bound before it calls.
 */
#include "plugintest/PluginLibrary.h"

namespace plugintest {

namespace {
// T is taken from the member passed as out, so the cast follows that member's declared type.
template <class T>
void Bind(HMODULE module, const char* name, T& out)
{
    out = module ? reinterpret_cast<T>(::GetProcAddress(module, name)) : nullptr;
}
} // namespace

PluginLibrary::PluginLibrary(const wchar_t* name)
{
    module_ = ::LoadLibraryW(name);
    Bind(module_, "FORMVIEWDLL_Initialize", Initialize);
    Bind(module_, "FORMVIEWDLL_InitializeEngine", InitializeEngine);
    Bind(module_, "FORMVIEWDLL_Finalize", Finalize);
    Bind(module_, "FORMVIEWDLL_GetActiveView", GetActiveView);
    Bind(module_, "FORMVIEWDLL_ChangeMenuState", ChangeMenuState);
    Bind(module_, "FORMVIEWDLL_GetPluginInfo", GetPluginInfo);
    Bind(module_, "FORMVIEWDLL_ReadPrinterSettings", ReadPrinterSettings);
    Bind(module_, "FORMVIEWDLL_SetDefaltDataToPluginDataMgr", SetDefaltDataToPluginDataMgr);
    Bind(module_, "FORMVIEWDLL_GetDependPluginData", GetDependPluginData);
    Bind(module_, "FORMVIEWDLL_CallFunction", CallFunction);
    Bind(module_, "FORMVIEWDLL_CheckMenuState", CheckMenuState);
}

PluginLibrary::~PluginLibrary()
{
    // The bound pointers are invalid once the library is unloaded, so they must not be copied out
    // and used later.
    if (module_)
        ::FreeLibrary(module_);
}

bool PluginLibrary::Bound() const
{
    // InitializeEngine, CallFunction and CheckMenuState are not required here and can be null even
    // when this answers true.
    return module_ && Initialize && Finalize && GetActiveView && ChangeMenuState && GetPluginInfo &&
           ReadPrinterSettings && SetDefaltDataToPluginDataMgr && GetDependPluginData;
}

bool PluginLibrary::Exports(const char* name) const
{
    return module_ && ::GetProcAddress(module_, name) != nullptr;
}

} // namespace plugintest
