#include "pageframework/LangFormat.h"

#include <cwchar>
#include <vector>

namespace {

// A width or precision has at most three digits, so a field is at most 999 characters wide.
const size_t kMaxFieldDigits = 3;
const size_t kMaxField = 999;
// Beyond the field itself a number needs its sign, a "0x" prefix, 20 digits of a 64-bit value
// and the terminating zero.
const size_t kNumberRoom = kMaxField + 24;

// No blank flag: "100% done" is a percent sign and a word, not a conversion.
bool IsFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L'#' || c == L'0'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Reads one conversion at format[start] ('%'); on success sets its end and its parts.
bool ParseConversion(const std::wstring& format, size_t start, size_t* end, std::wstring* conversion, wchar_t* type)
{
    size_t i = start + 1;
    std::wstring flags;
    while (i < format.size() && IsFlag(format[i]))
        flags += format[i++];
    std::wstring width;
    while (i < format.size() && IsDigit(format[i]) && width.size() < kMaxFieldDigits)
        width += format[i++];
    std::wstring precision;
    if (i < format.size() && format[i] == L'.') {
        precision = L".";
        ++i;
        while (i < format.size() && IsDigit(format[i]) && precision.size() < kMaxFieldDigits + 1)
            precision += format[i++];
    }
    // Length modifiers carry no meaning here: every argument has its own type.
    while (i < format.size() && (format[i] == L'l' || format[i] == L'h'))
        ++i;
    if (i >= format.size())
        return false;
    wchar_t c = format[i];
    if (c != L's' && c != L'S' && c != L'd' && c != L'i' && c != L'u' && c != L'x' && c != L'X' && c != L'c')
        return false;
    *type = c;
    *conversion = L"%" + flags + width + precision;
    *end = i + 1;
    return true;
}

std::wstring FormatOne(const std::wstring& conversion, wchar_t type, const LangArg& arg)
{
    // Room for the widest field, so a width pads the value and never cuts it.
    if (type == L's' || type == L'S') {
        std::wstring text = arg.IsText() ? arg.Text() : std::to_wstring(arg.Number());
        std::vector<wchar_t> out(text.size() + kMaxField + 1);
        std::swprintf(out.data(), out.size(), (conversion + L"ls").c_str(), text.c_str());
        return out.data();
    }
    std::vector<wchar_t> room(kNumberRoom);
    wchar_t* buffer = room.data();
    if (arg.IsText())
        return arg.Text();  // a text where a number was asked for prints as text
    long long value = arg.Number();
    switch (type) {
    case L'c': {
        wchar_t one[2] = {static_cast<wchar_t>(value), 0};
        std::swprintf(buffer, kNumberRoom, (conversion + L"ls").c_str(), one);
        break;
    }
    case L'u':
        std::swprintf(buffer, kNumberRoom, (conversion + L"llu").c_str(), static_cast<unsigned long long>(value));
        break;
    case L'x':
    case L'X': {
        std::wstring f = conversion + L"ll" + type;
        unsigned long long bits = value < 0 ? static_cast<unsigned long long>(static_cast<uint32_t>(value))
                                            : static_cast<unsigned long long>(value);
        std::swprintf(buffer, kNumberRoom, f.c_str(), bits);
        break;
    }
    default: std::swprintf(buffer, kNumberRoom, (conversion + L"lld").c_str(), value); break;
    }
    return buffer;
}

} // namespace

std::wstring FormatLangText(const std::wstring& format, std::initializer_list<LangArg> args)
{
    std::wstring out;
    const LangArg* next = args.begin();
    size_t i = 0;
    while (i < format.size()) {
        wchar_t c = format[i];
        if (c != L'%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out += L'%';
            i += 2;
            continue;
        }
        size_t end;
        std::wstring conversion;
        wchar_t type;
        if (next != args.end() && ParseConversion(format, i, &end, &conversion, &type)) {
            out += FormatOne(conversion, type, *next++);
            i = end;
            continue;
        }
        out += c;  // a stray %, or a conversion with no argument left, prints as it is
        ++i;
    }
    return out;
}
