/*
 * Checks the table of character names by position, by code and through the conversion of bytes to
 * text.
 */
#include "stripetuner/CharNames.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace stripetuner;

TEST(CharNames, TableOrderAndLookups) {
    EXPECT_EQ(111, CharNameCount());
    EXPECT_STREQ("\\nul", CharNameText(0));
    EXPECT_STREQ("\\cr_lf", CharNameText(110));
    EXPECT_EQ(209, CharNameCode(110));
    // The backslash counts towards the length.
    EXPECT_EQ(6, CharNameLength(110));
    int index = -1;
    // Codes 151 and 27 share the name "\esc", so a code leads to one name but a name can stand for
    // two codes.
    ASSERT_TRUE(FindCharName(151, index));
    EXPECT_STREQ("\\esc", CharNameText(index));
    EXPECT_FALSE(FindCharName('A', index));
    EXPECT_FALSE(FindCharName(207, index));
    // "\esc" by name finds code 27 first.
    for (int i = 0; i < CharNameCount(); ++i) {
        if (std::strcmp(CharNameText(i), "\\esc") == 0) {
            EXPECT_EQ(27, CharNameCode(i));
            break;
        }
    }
}

TEST(CharNames, TextOfBytes) {
    EXPECT_EQ("\\stxA\\cr", BytesToText({0x02, 0x41, 0x0D}));
    EXPECT_EQ("\\esc", CharToText(151));
    EXPECT_EQ("\\f1", CharToText(129));
    EXPECT_EQ("\\num_/", CharToText(201));
    EXPECT_EQ("~", CharToText('~'));
    // A byte without a name comes back as itself.
    EXPECT_EQ(std::string(1, '\x80'), CharToText(0x80));
}
