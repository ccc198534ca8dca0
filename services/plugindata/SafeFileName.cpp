/*
 * Makes one file name from any text in three steps: forbidden characters first, then names made
 * only of dots, then device names. Apart from one leading '_', the length stays the same, and an
 * empty name stays empty.
 */
#include "SafeFileName.h"

namespace {

// Windows reads the part before the first dot, trailing blanks dropped, in any case.
bool IsDeviceName(const std::wstring& name)
{
    // "con .txt" gives the stem "con ", then "con", then "CON", so the name becomes "_con .txt".
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    for (wchar_t& c : stem)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'0' && stem[3] <= L'9';
}

}  // namespace

std::wstring SafeFileName(const std::wstring& name)
{
    std::wstring safe = name;
    for (wchar_t& c : safe)
        if (c < 0x20 || std::wstring(L"<>:\"/\\|?*").find(c) != std::wstring::npos)
            c = L'_';
    if (!safe.empty() && safe.find_first_not_of(L'.') == std::wstring::npos)
        safe.assign(safe.size(), L'_');
    if (IsDeviceName(safe))
        safe.insert(safe.begin(), L'_');
    return safe;
}
