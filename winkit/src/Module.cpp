/*
 * Supplies the module's own handle and a replaceable default for resources.
 */
#include "winkit/Module.h"

// The linker puts this symbol at the module's load address, which serves as its HINSTANCE.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace winkit {

namespace {
HINSTANCE g_resourceModule = nullptr;
}

HINSTANCE ThisModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

HINSTANCE ResourceModule()
{
    return g_resourceModule ? g_resourceModule : ThisModule();
}

void SetResourceModule(HINSTANCE module)
{
    g_resourceModule = module;
}

} // namespace winkit
