#include "CounterText.h"

#include <cwchar>

std::wstring CounterText(uint32_t value)
{
    return std::to_wstring(value);
}

std::wstring FeedKilometresText(uint32_t value, uint32_t dpi)
{
    if (dpi == 0)
        return L"0.000";  // no resolution: nothing to convert (and no division by zero)
    uint64_t t = static_cast<uint64_t>(254.0 / dpi * (value * 30.0));
    uint64_t m = t / 1000 / 10;
    wchar_t text[48] = {};
    std::swprintf(text, 48, L"%d.%03d", static_cast<int>(m / 1000), static_cast<int>(m % 1000));
    return text;
}
