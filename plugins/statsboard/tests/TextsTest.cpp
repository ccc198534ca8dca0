// The texts the device-information page and the counter pages make from the device's values.
#include "CounterText.h"
#include "PrinterInformationText.h"

#include <gtest/gtest.h>

namespace {

TEST(StatsboardTextsTest, PrinterNameWithTheModelOnlyWhenItDiffers)
{
    // An empty model and one equal to the printer name both leave the name alone. The last row's
    // model is only a prefix of the name, yet it still counts as different.
    struct Case {
        const wchar_t* printer;
        const wchar_t* model;
        const wchar_t* shown;
    } cases[] = {
        {L"VQ-K710-HX", L"VQ-K710-HX", L"VQ-K710-HX"},
        {L"VQ-K710-HX", L"", L"VQ-K710-HX"},
        {L"VQ-K710-HX", L"VQ-K710", L"VQ-K710-HX (VQ-K710)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, ShownPrinterName(c.printer, c.model)) << c.model;
}

TEST(StatsboardTextsTest, SpeedSuffixFromBits0x18)
{
    // A suffix needs exactly one of the two bits: 0xEF & 0x18 is 0x08, which reads as 130, while
    // 0xE7 & 0x18 is 0 and gives none.
    EXPECT_EQ(L" (130DPM)", DpmSuffix(0x08));
    EXPECT_EQ(L" (225DPM)", DpmSuffix(0x10));
    EXPECT_EQ(L" (130DPM)", DpmSuffix(0xEF));
    EXPECT_EQ(L"", DpmSuffix(0x18));
    EXPECT_EQ(L"", DpmSuffix(0x00));
    EXPECT_EQ(L"", DpmSuffix(0xE7));
}

TEST(StatsboardTextsTest, FontFromTheFieldOrTheFirmware)
{
    EXPECT_EQ(L"ANK", ShownFont(L"ANK", L"POS-A 1.00"));
    // The leading space makes the field unequal to ANK, so the firmware text decides, and POS-A
    // counts at its end as well as at its start.
    EXPECT_EQ(L"South Asia", ShownFont(L" ANK", L"1.00 POS-A"));
    EXPECT_EQ(L"South Asia", ShownFont(L"", L"POS-A"));
    EXPECT_EQ(L"Alphanumeric", ShownFont(L"", L"1.00 ESC/POS"));
    EXPECT_EQ(L"Alphanumeric", ShownFont(L" ", L"POS-B"));
}

TEST(StatsboardTextsTest, PaperFeedInKilometres)
{
    // At 180 dpi the rows come to value * 42.333 / 10000 metres: 100000 gives 423 m, shown as
    // 0.423. A dpi of 0 must give 0.000, not a division by zero.
    struct Case {
        uint32_t value;
        uint32_t dpi;
        const wchar_t* text;
    } cases[] = {
        {1000, 180, L"0.004"},        // t = 42333, m = 4
        {100000, 180, L"0.423"},
        {0, 180, L"0.000"},
        {100000000, 180, L"423.333"},
        {0xFFFFFFFFu, 180, L"18182.028"},  // the largest value stays unsigned
        {1000, 0, L"0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, FeedKilometresText(c.value, c.dpi)) << c.value << " at " << c.dpi;
    EXPECT_EQ(L"4294967295", CounterText(0xFFFFFFFFu));
}

} // namespace
