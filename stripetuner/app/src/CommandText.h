#pragma once
// The manual command syntax: escaped hexadecimal bytes such as "\x2\x52\x22\x3\x71".
#include <cstddef>
#include <cstdint>
#include <string>

namespace stripetuner {

enum CommandTextResult { kCommandTextOk = 0, kCommandTextInvalid = 1, kCommandTextTooLong = 2 };

// Parses the text (case does not matter; parsing starts at the first backslash). Every item
// runs from a backslash to the next one or the end and is 'X' with one or two hexadecimal
// digits (a character that is not a digit counts as 0). On entry *count is the capacity, on
// success the number of bytes.
CommandTextResult ParseCommandBytes(const std::string& text, uint8_t* bytes, size_t* count);

// As above; an invalid item is also reported with "Invalid value in the command text!".
bool ParseCommandText(const std::string& text, uint8_t* bytes, size_t& count);

}  // namespace stripetuner
