#pragma once
// File and folder names made from texts that come from devices and shared files: the result
// is one plain name that cannot leave the folder it is put in, nor name a device.
#include <string>

// Characters that Windows forbids in a name (and control characters) become '_'; a name made
// only of dots ("." or "..") has its dots replaced too; a name that Windows takes for a
// device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, whatever follows a dot) gets a
// leading '_'.
std::wstring SafeFileName(const std::wstring& name);
