/*
 * Checks how the version number and the reader family are read out of firmware texts.
 */
#include "stripetuner/FirmwareInfo.h"
#include "stripetuner/SettingIds.h"

#include <gtest/gtest.h>

using namespace stripetuner;

TEST(FirmwareInfo, VersionIsTheFirstDottedNumber) {
    // Digits are needed on both sides of the point: "12" and "3." do not count, and "10.5.7" ends
    // at its second point.
    struct { const char* text; double version; } cases[] = {
        {"ZENTRA V3.32", 3.32}, {"12 MSR 1.89b", 1.89}, {"no number", 0.0}, {"3.", 0.0}, {"x10.5.7", 10.5},
        {"", 0.0}, {"v2 rev 3.0", 3.0},
    };
    for (auto& c : cases) EXPECT_EQ(c.version, ParseFirmwareVersion(c.text)) << c.text;
    EXPECT_TRUE(ParseFirmwareVersion("V3.32") >= 3.32);
}

TEST(FirmwareInfo, FamilyFromTheText) {
    // A word that opens the text, as in "SECURE", is expected to give the standard family, while "
    // SECURE 2.0" gives secure. With both words present, value wins.
    struct { const char* text; int family; } cases[] = {
        {"MSR value V1.0", kFamilyValue}, {" SECURE 2.0", kFamilySecure}, {"VALUE 1.0", kFamilyStandard},
        {"xSecure and Value", kFamilyValue}, {"Standard 3.1", kFamilyStandard}, {"SECURE", kFamilyStandard},
    };
    for (auto& c : cases) EXPECT_EQ(c.family, FamilyFromFirmwareText(c.text)) << c.text;
}
