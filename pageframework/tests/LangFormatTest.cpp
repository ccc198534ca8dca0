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
    EXPECT_EQ(L"x then %s", FormatLangText(L"%s then %s", {L"x"}));
    EXPECT_EQ(L"%n %p %", FormatLangText(L"%n %p %", {L"unused"}));
    EXPECT_EQ(L"5%", FormatLangText(L"5%%", {}));
}

} // namespace
