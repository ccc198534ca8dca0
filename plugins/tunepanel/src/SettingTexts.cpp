/*
 * Formats lengths and positions as the short texts of the settings page; each function works from
 * its arguments alone.
 */
#include "SettingTexts.h"

#include <cwchar>

namespace tunepanel {

std::wstring DotsAsMillimetres(int dots)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%0.2f mm", dots * 25.4 / kDotsPerInch);
    return text;
}

std::wstring MillimetresText(double millimetres)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%0.1f mm", millimetres);
    return text;
}

std::wstring TenthsText(int tenths)
{
    std::wstring digits = std::to_wstring(tenths);
    // One digit gets a zero first, so that the point has a digit before it: 5 becomes "05", then
    // "0.5".
    if (digits.size() == 1)
        digits.insert(0, L"0");
    digits.insert(digits.size() - 1, L".");
    return digits;
}

std::wstring MicrPositionText(int sp1, int sp2)
{
    if (sp1 == 0)
        return L"-";
    return TenthsText(sp2) + L" mm";
}

} // namespace tunepanel
