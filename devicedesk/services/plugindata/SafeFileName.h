#pragma once
// File and folder names made from texts that come from devices and shared files: the result
// is one plain name that cannot leave the folder it is put in.
#include <string>

// Characters that Windows forbids in a name (and control characters) become '_'; a name made
// only of dots ("." or "..") has its dots replaced too.
std::wstring SafeFileName(const std::wstring& name);
