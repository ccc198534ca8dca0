#pragma once
// How the device-settings page and its dialogs write lengths: dots at 180 per inch as
// millimetres with two decimals, and tenths of a millimetre as a decimal number with one.
#include <string>

namespace tunepanel {

const int kDotsPerInch = 180;

// dots × 25.4 / 180 as "%0.2f mm" (90 dots: "12.70 mm").
std::wstring DotsAsMillimetres(int dots);
// A length in millimetres as "%0.1f mm".
std::wstring MillimetresText(double millimetres);
// Tenths as a decimal text with a point before the last digit, a leading "0" for one digit
// (25: "2.5", 5: "0.5", 120: "12.0").
std::wstring TenthsText(int tenths);
// The MICR detection position as the page shows it: "-" when endorsement printing without
// MICR is off (sp1 0), else TenthsText(sp2) followed by " mm".
std::wstring MicrPositionText(int sp1, int sp2);

} // namespace tunepanel
