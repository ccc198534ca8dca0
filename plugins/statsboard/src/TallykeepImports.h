#pragma once
// The functions of the printer-information library (Tallykeep.dll) that this library imports
// by ordinal: 2 makes the information handle from the communication object, 3 releases it
// (and clears the caller's handle; a released handle is accepted), 30 reads a maintenance
// counter (kind 0 the resettable value, 1 the cumulative one), 31 resets one. 1 is success.
#include <cstdint>

class CVQCEx;

extern "C" {
__declspec(dllimport) void* __stdcall CreateInfoHandle(CVQCEx* comm);
__declspec(dllimport) void __stdcall ReleaseInfoHandle(void** handle);
__declspec(dllimport) int __stdcall GetMaintenanceCounter(void* handle, int counter, int kind, uint32_t* value);
__declspec(dllimport) int __stdcall ResetMaintenanceCounter(void* handle, int counter);
}
