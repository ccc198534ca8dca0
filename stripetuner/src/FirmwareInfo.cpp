/*
 * Pulls a version number and a reader family out of the firmware text a reader reports.
 */
#include "stripetuner/FirmwareInfo.h"

#include "stripetuner/SettingIds.h"

#include <cctype>
#include <cstdlib>

namespace stripetuner {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Takes the first digit run that is followed by a dot and another digit: "A12 V3.45.6" skips 12
// and gives 3.45. Text without such a run gives 0.0.
double ParseFirmwareVersion(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j + 1 < text.size() && text[j] == '.' && IsDigit(text[j + 1])) {
            size_t k = j + 1;
            while (k < text.size() && IsDigit(text[k])) ++k;
            return std::strtod(text.substr(i, k - i).c_str(), nullptr);
        }
        i = j;
    }
    return 0.0;
}

int FamilyFromFirmwareText(const std::string& text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The search starts at position 1, so a word that opens the text does not count. VALUE is
    // tested before SECURE and wins when both occur.
    if (upper.find("VALUE", 1) != std::string::npos) return kFamilyValue;
    if (upper.find("SECURE", 1) != std::string::npos) return kFamilySecure;
    return kFamilyStandard;
}

}  // namespace stripetuner
