// One running scanner test program at a time: a named mutex held for the life of the process,
// and the same name as a window property on the running program's main dialog.
#pragma once

#include <windows.h>

extern const wchar_t kInstanceName[];  // "Mutex KORVA Imagebench"

// Creates the mutex, initially owned. When another instance holds it (or may not be opened by
// this one), brings that instance's window to the front and answers false; the handle stays
// null. Also false when the mutex cannot be created.
bool IsFirstInstance(HANDLE& mutex);

// The top-level window carrying the instance property, or null.
HWND FindInstanceWindow();
