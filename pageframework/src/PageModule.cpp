/*
 * Holds two process-wide settings. A pointer from PageLanguageSection is good only until the next
 * SetPageLanguageSection, where null means an empty name.
 */
#include "pageframework/PageModule.h"

#include <string>

namespace {
std::wstring g_section = L"PRINTER_SETTING_VIEW";
bool g_switchResources = false;
} // namespace

const wchar_t* PageLanguageSection()
{
    return g_section.c_str();
}

void SetPageLanguageSection(const wchar_t* section)
{
    g_section = section ? section : L"";
}

bool PagesSwitchResources()
{
    return g_switchResources;
}

void SetPagesSwitchResources(bool on)
{
    g_switchResources = on;
}
