#include "stripetuner/TextConvert.h"

namespace stripetuner {

std::wstring Wide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (unsigned char c : text) out += static_cast<wchar_t>(c);
    return out;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out += static_cast<char>(c < 256 ? c : '?');
    return out;
}

bool ParseWholeNumber(const std::wstring& text, int low, int high, int& value) {
    if (text.empty()) return false;
    long v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        // Past the upper bound the number stays there, so a long run of digits cannot overflow.
        if (v <= high) v = v * 10 + (c - L'0');
    }
    if (v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace stripetuner
