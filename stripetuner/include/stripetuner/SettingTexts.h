#pragma once
// The display texts of the settings' values ("HIGH" for beep volume '2').
#include <cstdint>
#include <string>

namespace stripetuner {

// The text of a value of a setting with a value table; empty for a value without a text.
std::string SettingValueText(uint8_t id, uint8_t value);
// The text of one bit of 0x16 (bits 0 to 6) or 0x19 (bits 0 to 3), by whether it is set.
std::string SettingBitText(uint8_t id, int bit, bool set);
// Whether a setting that the pages offer as a set of choices (radio buttons, a check box, a
// list) holds one of them; every value of any other setting counts as one.
bool IsOfferedValue(uint8_t id, uint8_t value);

}  // namespace stripetuner
