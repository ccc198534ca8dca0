#pragma once
// What the firmware version text of a reader tells: its version number and its family.
#include <string>

namespace stripetuner {

// Standard readers know every USB HID data format from this firmware on; older USB-HID-KB
// readers send only the plain HID format.
const double kAllHidFormatsFirmware = 1.89;

// The first number of the form digits '.' digits in the text, as a decimal; 0 when none.
double ParseFirmwareVersion(const std::string& text);

// 20000 when the upper-case text holds "VALUE" from its second character on, else 30000 when it
// holds "SECURE" there, else 10000.
int FamilyFromFirmwareText(const std::string& text);

}  // namespace stripetuner
