#pragma once
// The native build's multimedia timer: milliseconds of the monotonic clock.
#include <windows.h>

DWORD timeGetTime();
