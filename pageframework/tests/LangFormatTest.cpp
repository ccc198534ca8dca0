/*
 * Checks that FormatLangText fills a language text's placeholders from a typed argument list and
 * copies whatever it cannot fill. Each case compares a format with its finished text, up to very
 * wide fields.
 */
#include "pageframework/LangFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(LangFormatTest, SubstitutesOnlyItsOwnArguments)
{
    EXPECT_EQ(L"Save the changes of Devicedesk?", FormatLangText(L"Save the changes of %s?", {L"Devicedesk"}));
    EXPECT_EQ(L"VQ-K710 Ver.1.00", FormatLangText(L"%s Ver.%s", {L"VQ-K710", L"1.00"}));
    EXPECT_EQ(L"Port 3 of 0x1F|1f|  7|007", FormatLangText(L"Port %d of 0x%X|%x|%3d|%03u", {3, 31, 31, 7, 7}));
    EXPECT_EQ(L"-5 1.5", FormatLangText(L"%d %s", {-5, L"1.5"}));
}

TEST(LangFormatTest, StrayPercentPrintsAsItIs)
{
    EXPECT_EQ(L"100% done by A", FormatLangText(L"100% done by %s", {L"A"}));
    EXPECT_EQ(L"50%", FormatLangText(L"50%", {}));
    EXPECT_EQ(L"a %s and %d left", FormatLangText(L"a %s and %d left", {}));
    // The second %s has no argument left, so it stays in the text.
    EXPECT_EQ(L"x then %s", FormatLangText(L"%s then %s", {L"x"}));
    // Neither %n nor %p is a supported placeholder: both are copied and the argument stays unused.
    EXPECT_EQ(L"%n %p %", FormatLangText(L"%n %p %", {L"unused"}));
    EXPECT_EQ(L"5%", FormatLangText(L"5%%", {}));
}

TEST(LangFormatTest, WidestFieldKeepsItsValue)
{
    // A precision of 999 counts digits alone: the sign makes -7 1000 characters long, and the 0X
    // prefix makes the last case 1001.
    const struct {
        const wchar_t* format;
        LangArg arg;
        std::wstring value;
        size_t length;
    } cases[] = {
        {L"%999d", 5, L"5", 999},
        {L"%-999u", 42u, L"42", 999},
        {L"%999x", 255, L"ff", 999},
        {L"%999c", L'Q', L"Q", 999},
        {L"%999s", L"VQ-K710", L"VQ-K710", 999},
        {L"%.999d", -7, L"-0000", 1000},
        {L"%#999.999X", 0xAB, L"0X000", 1001},
    };
    for (const auto& c : cases) {
        const std::wstring out = FormatLangText(c.format, {c.arg});
        EXPECT_EQ(c.length, out.size()) << c.format;
        EXPECT_NE(std::wstring::npos, out.find(c.value)) << c.format;
    }
    const std::wstring padded = FormatLangText(L"[%999d]", {5});
    EXPECT_EQ(L"[" + std::wstring(998, L' ') + L"5]", padded);
    // Width 999 less 700 letters leaves 299 spaces in front.
    const std::wstring text(700, L'a');
    EXPECT_EQ(std::wstring(299, L' ') + text, FormatLangText(L"%999s", {text}));
}

} // namespace
