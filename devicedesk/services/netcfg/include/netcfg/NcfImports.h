#pragma once
// Every exported NCF function calls BindImports first: when another program has loaded
// Devicedesk.exe as a module, the loader left the program's imports unbound, and this binds
// them (and runs the fix-up of imported data) once. In a program started normally, or in a
// DLL, it only finds the table bound. Not thread-safe, like the functions that call it.
namespace ncf {

void BindImports();

}  // namespace ncf
