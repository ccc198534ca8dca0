/*
 * Checks both conversions against tables of bytes and units, including empty, invalid and
 * zero-containing input.
 */
#include "TextConvert.h"

#include <gtest/gtest.h>

#include <string>

// The cases cover sequences of one to four bytes; the four-byte one must become a surrogate pair,
// two wchar_t units on Windows.
TEST(TextConvert, Utf8ToWideConvertsValidTextAndEmptiesInvalidText)
{
    struct Case { std::string utf8; std::wstring wide; };
    const Case cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"VQ-K710-HX", L"VQ-K710-HX"},
        {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
        {std::string("a\0b", 3), L"a"},       // converted whole, cut at the first NUL
        {"\xFF\xFE", L""},                      // not UTF-8
        {"ab\xC3", L""},                        // cut inside a sequence
        {"\xC0\xAF", L""},                      // overlong form
    };
    // Reports the input's size rather than its text, since some inputs are not printable UTF-8.
    for (const Case& c : cases)
        EXPECT_EQ(c.wide, Utf8ToWide(c.utf8)) << "input of " << c.utf8.size() << " bytes";
}

TEST(TextConvert, WideToUtf8GivesTheUtf8Bytes)
{
    EXPECT_EQ(std::string("\x61\x62\x63"), WideToUtf8(L"abc"));
    EXPECT_EQ(std::string(), WideToUtf8(L""));
    EXPECT_EQ(std::string("\xE2\x82\xAC"), WideToUtf8(L"\u20AC"));
    // The wide text holds three units, but the conversion reads it as a zero-terminated string and
    // stops after the first.
    EXPECT_EQ(std::string("a"), WideToUtf8(std::wstring(L"a\0b", 3)));
    EXPECT_EQ(std::string("\xC3\xA9t\xC3\xA9"), WideToUtf8(Utf8ToWide("\xC3\xA9t\xC3\xA9")));
}
