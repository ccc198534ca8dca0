/*
 * Converts text between UTF-8 and UTF-16 with the Windows conversion calls. Both functions ask for
 * the needed size first, then convert into a zeroed buffer and build the result up to its first
 * zero.
 */
#include "TextConvert.h"

#include <windows.h>

#include <vector>

std::wstring Utf8ToWide(const std::string& text)
{
    // The Windows call takes the length as an int and rejects a length of 0.
    if (text.empty() || text.size() > 0x7FFFFFFF)
        return std::wstring();
    // Invalid bytes fail the whole conversion instead of becoming replacement characters.
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), (int)text.size(), nullptr, 0);
    if (units <= 0)
        return std::wstring();
    // An explicit input length yields no terminator, so the extra zero unit supplies it: three
    // bytes for the euro sign give units = 1 and a buffer of 2.
    std::vector<wchar_t> buffer(units + 1, L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), (int)text.size(), buffer.data(), units) <= 0)
        return std::wstring();
    return std::wstring(buffer.data());
}

std::string WideToUtf8(const std::wstring& text)
{
    // Length -1 means "up to the zero", so the count includes the terminator: "abc" gives 4, an
    // empty text 1.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::vector<char> buffer(bytes + 1, '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, buffer.data(), bytes, nullptr, nullptr) <= 0)
        return std::string();
    return std::string(buffer.data());
}
