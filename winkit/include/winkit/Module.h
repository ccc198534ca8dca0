#pragma once
// The module (program or DLL) this copy of winkit is linked into, and the module that
// dialogs and other resources are loaded from by default. Every plug-in DLL carries its
// own copy of winkit, so both are per module.
#include <windows.h>

namespace winkit {

// The instance handle of the module that holds this code.
HINSTANCE ThisModule();

// The module resources are loaded from when a caller names none; ThisModule() until set.
HINSTANCE ResourceModule();
void SetResourceModule(HINSTANCE module);

} // namespace winkit
