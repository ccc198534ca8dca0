/*
 * Hands a URL to the shell through one replaceable function pointer, which starts as, and falls
 * back to, ShellExecuteW.
 */
#include "webclient/ShellOpen.h"

#include <shellapi.h>

namespace {

HINSTANCE ShellExecuteOpen(const wchar_t* url)
{
    return ::ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOW);
}

ShellOpenFn g_open = &ShellExecuteOpen;

} // namespace

HINSTANCE ShellOpenUrl(const wchar_t* url)
{
    return g_open(url);
}

void SetShellOpen(ShellOpenFn fn)
{
    g_open = fn ? fn : &ShellExecuteOpen;
}
