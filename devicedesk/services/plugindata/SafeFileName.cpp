/*
 * Works on a copy and replaces one for one, so length is kept: "a:b" gives "a_b", ".." gives "__".
 */
#include "SafeFileName.h"

std::wstring SafeFileName(const std::wstring& name)
{
    std::wstring safe = name;
    for (wchar_t& c : safe)
        if (c < 0x20 || std::wstring(L"<>:\"/\\|?*").find(c) != std::wstring::npos)
            c = L'_';
    if (!safe.empty() && safe.find_first_not_of(L'.') == std::wstring::npos)
        safe.assign(safe.size(), L'_');
    return safe;
}
