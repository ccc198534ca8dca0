// FormatLangText on an arbitrary format, and each single conversion (numbers, texts and
// characters) against the C library's own formatting of it: a width or precision never loses
// the value, and a text of any length comes out whole.
#include "FuzzCheck.h"

#include "pageframework/LangFormat.h"

#include <cstdio>
#include <string>

namespace {

std::wstring WideOf(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t mode = in.Byte();
    if (mode % 4 == 2) {
        // One %s or %c built from the input: the left-justify flag, width, for a text its
        // precision, and the text (up to a few thousand characters) or the character.
        const bool isText = in.Byte() % 2 == 0;
        std::string conversion = "%";
        if (in.Byte() % 2)
            conversion += '-';
        const unsigned width = (in.Byte() << 8 | in.Byte()) % 1000;
        if (width)
            conversion += std::to_string(width);
        const uint8_t p = in.Byte();
        if (isText && (p & 0x80))
            conversion += "." + std::to_string((p << 8 | in.Byte()) % 1000);
        std::vector<char> expected;
        std::wstring out;
        if (isText) {
            const size_t length = (in.Byte() << 8 | in.Byte()) % 4096;
            const std::vector<uint8_t> given = in.Take(length);
            std::string text;
            for (size_t i = 0; i < length; ++i)  // printable, the input's as far as it goes
                text += static_cast<char>(0x20 + (i < given.size() ? given[i] : i) % 95);
            out = FormatLangText(WideOf(conversion + "s"), {WideOf(text)});
            expected.resize(text.size() + 1000 + 1);
            std::snprintf(expected.data(), expected.size(), (conversion + "s").c_str(), text.c_str());
        } else {
            const char c = static_cast<char>(0x20 + in.Byte() % 95);
            out = FormatLangText(WideOf(conversion + "c"), {static_cast<int>(c)});
            expected.resize(1000 + 2);
            std::snprintf(expected.data(), expected.size(), (conversion + "c").c_str(), c);
        }
        FUZZ_CHECK(out == WideOf(expected.data()), "the field holds the whole text or character");
        return 0;
    }
    if (mode % 2 == 0) {
        // One conversion built from the input: flags, width, precision, type and value.
        static const char kFlags[] = "-+#0";
        static const char kTypes[] = "duxXi";
        std::string conversion = "%";
        const uint8_t flags = in.Byte();
        for (int i = 0; i < 4; ++i)
            if (flags & (1 << i))
                conversion += kFlags[i];
        const unsigned width = (in.Byte() << 8 | in.Byte()) % 1000;
        if (width)
            conversion += std::to_string(width);
        const uint8_t p = in.Byte();
        if (p & 0x80)
            conversion += "." + std::to_string((p << 8 | in.Byte()) % 1000);
        const char type = kTypes[in.Byte() % 5];
        const int value = static_cast<int>(in.U32());
        const std::wstring out = FormatLangText(WideOf(conversion + type), {value});

        // The same conversion by the C library, into room enough for it.
        std::vector<char> expected(4096);
        const std::string c = conversion + "ll" + type;
        if (type == 'd' || type == 'i')
            std::snprintf(expected.data(), expected.size(), c.c_str(), static_cast<long long>(value));
        else
            std::snprintf(expected.data(), expected.size(), c.c_str(),
                          static_cast<unsigned long long>(static_cast<uint32_t>(value)));
        if (type != 'u' || value >= 0)  // a negative %u is the 64-bit value there
            FUZZ_CHECK(out == WideOf(expected.data()), "the field holds the whole value");
        return 0;
    }
    // A free format with text and number arguments.
    const std::vector<uint8_t> rest = in.Rest();
    std::wstring format;
    for (size_t i = 0; i + 1 < rest.size(); i += 2)
        format += static_cast<wchar_t>(rest[i] | rest[i + 1] << 8);
    const std::wstring text(mode, L'w');
    const std::wstring out = FormatLangText(format, {text, static_cast<int>(mode) - 100, 7u, L"x", 42});
    if (format.find(L'%') == std::wstring::npos)
        FUZZ_CHECK(out == format, "a text without % stays as it is");
    return 0;
}
