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

}  // namespace stripetuner
