#pragma once
// The program's one conversion between the reader's single-byte texts and the UTF-16 of the
// windows: byte for byte, so that every byte comes back as it went (characters above 255 come
// back as '?').
#include <string>

namespace stripetuner {

std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

// A number typed into an edit: true and the value when the text is decimal digits alone and
// the number lies within [low, high] (low >= 0). Any length of text is safe.
bool ParseWholeNumber(const std::wstring& text, int low, int high, int& value);

}  // namespace stripetuner
