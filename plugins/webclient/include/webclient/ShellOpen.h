#pragma once
// How the web client hands a URL to the default browser: ShellExecuteW with the verb "open" and
// SW_SHOW. Tests put their own function in its place so no browser starts.
#include <windows.h>

typedef HINSTANCE (*ShellOpenFn)(const wchar_t* url);

// Opens `url` with the current function; the shell's result (above 32 is success).
HINSTANCE ShellOpenUrl(const wchar_t* url);
// Installs `fn` for this module (null puts ShellExecuteW back).
void SetShellOpen(ShellOpenFn fn);
