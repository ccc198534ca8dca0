/*
 * Reads a menu name with two calls of the plug-in, the first without a buffer to learn the size.
 */
#include "shellmenu/CMenuItem.h"

#include <vector>

std::wstring CMenuItem::GetMenuName(const std::wstring& key)
{
    if (!dll.IsLoaded())
        return std::wstring();
    const wchar_t* k = key.empty() ? nullptr : key.c_str();
    int length = static_cast<int>(key.size());
    int needed = 0;
    if (dll.GetMenuName(k, length, nullptr, 0, &needed) != PLUGIN_NAME_BUFFER_SMALL || needed <= 0)
        return std::wstring();
    // The extra element lies beyond the length told to the plug-in and stays zero, so the text
    // ends.
    std::vector<wchar_t> buffer(static_cast<size_t>(needed) + 1, L'\0');
    if (dll.GetMenuName(k, length, buffer.data(), needed, &needed) != 0)
        return std::wstring();
    return std::wstring(buffer.data());
}
