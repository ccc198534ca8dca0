#pragma once
// Every exported NCF function calls BindImports first and fails its call when it answers false.
// When another program has loaded Devicedesk.exe as a module under Wine, the image may sit away
// from its own base unrelocated and its imports are unbound: the first call relocates and binds
// it (and runs the fix-up of imported data), once, while any other thread's first call waits
// for it. In a program started normally, in a DLL, or on Windows, it finds the work done.
// False only for a module that was moved but carries no relocations.
#include <cstdint>

namespace ncf {

bool BindImports();

// The relocation step of that preparation on its own, for the image at `base`: adds `delta` to
// every absolute address its base relocations name, each page keeping its own protection. False
// when the image carries no relocations, or one it cannot apply (every one is checked before the
// first is applied), or a page could not be made writable.
bool RelocateImage(uint8_t* base, uint32_t delta);

}  // namespace ncf
