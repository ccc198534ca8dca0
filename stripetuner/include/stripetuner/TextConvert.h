#pragma once
// The program's one conversion between the reader's single-byte texts and the UTF-16 of the
// windows: byte for byte, so that every byte comes back as it went (characters above 255 come
// back as '?').
#include <string>

namespace stripetuner {

std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

}  // namespace stripetuner
