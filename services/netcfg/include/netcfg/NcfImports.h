#pragma once
// Every exported NCF function calls BindImports first and fails its call when it answers false.
// When another program has loaded Devicedesk.exe as a module under Wine, the image may sit away
// from its own base unrelocated and its imports are unbound: the first call relocates and binds
// it (and runs the fix-up of imported data), once, while any other thread's first call waits
// for it. In a program started normally, in a DLL, or on Windows, it finds the work done.
// False only for a module that was moved but carries no relocations.
namespace ncf {

bool BindImports();

}  // namespace ncf
