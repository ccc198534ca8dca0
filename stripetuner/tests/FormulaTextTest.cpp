/*
 * Checks the text made from formula codes and from the rule records that begin with 0xF2 to 0xF5.
 */
#include "stripetuner/FormulaText.h"

#include <gtest/gtest.h>

using namespace stripetuner;

TEST(FormulaText, SpecialFieldsByFormat) {
    Bytes codes = {0x20, 0x2A, 0x2B, 0x47, 0x48, 0x49, 0x4A, 0x00, 0x6C};
    // The top three bits give the digit and the low five the letter: 0x6C is 3 and 12, hence "3m".
    EXPECT_EQ("1a1k1l2h2i2j2k0a3m", FormatFormula(codes, 3));
    // In formats 0 to 2 some codes give two digits instead: here 0x2A is "10", not "1k".
    EXPECT_EQ("1a10112021" "2j2k0a3m", FormatFormula(codes, 0));
    EXPECT_EQ("1a1k1l2h202122" "0a3m", FormatFormula(codes, 1));
    EXPECT_EQ("1a1k1l2h2i2021" "0a3m", FormatFormula(codes, 2));
    EXPECT_EQ("1h1i1j2l", FormatFormula({0x27, 0x28, 0x29, 0x4B}, 3));
    EXPECT_EQ("10111222", FormatFormula({0x27, 0x28, 0x29, 0x4B}, 2));
    EXPECT_EQ("", FormatFormula({}, 0));
}

TEST(FormulaText, RuleTexts) {
    // After the field code come a number, the text's length and the text: 2, 1, '^' gives "^" and
    // (2).
    EXPECT_EQ("(1c)Before: \"^\"(2)", FormatBeforeRule({0xF2, 0x22, 2, 1, '^'}));
    EXPECT_EQ("(2a)Between: \"=\"(1) and \"??\"(3)", FormatBetweenRule({0xF3, 0x40, 1, 1, '=', 3, 2, '?', '?'}));
    EXPECT_EQ("(3b)After: \"AB\"(1) offset(2) length(5)", FormatAfterRule({0xF4, 0x61, 1, 2, 5, 2, 'A', 'B'}));
    EXPECT_EQ("(1d)Among: \"a\"(1),\"bc\"(2) offset4 length5",
              FormatAmongRule({0xF5, 0x23, 1, 1, 'a', 2, 2, 'b', 'c', 4, 5}));
    // FormatRule picks the formatter by the record's first byte.
    EXPECT_EQ(FormatAfterRule({0xF4, 0x61, 1, 2, 5, 2, 'A', 'B'}), FormatRule({0xF4, 0x61, 1, 2, 5, 2, 'A', 'B'}));
    // A short record reads no further than its own bytes.
    EXPECT_EQ("(1d)Among: \"a\"(1),\"\"(0) offset0 length0", FormatAmongRule({0xF5, 0x23, 1, 1, 'a'}));
}
