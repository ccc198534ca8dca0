/*
 * Turns typed command text into bytes by cutting it at the backslashes. Text without a backslash
 * is invalid, and running out of room fails without the message that an invalid item gets.
 */
#include "CommandText.h"

#include "stripetuner/ReaderUi.h"

#include <cctype>

namespace stripetuner {

namespace {

uint8_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    return 0;
}

}  // namespace

CommandTextResult ParseCommandBytes(const std::string& text, uint8_t* bytes, size_t* count) {
    if (!bytes || !count) return kCommandTextInvalid;
    std::string upper;
    for (char c : text) upper += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    size_t capacity = *count;
    size_t n = 0;
    size_t pos = upper.find('\\');
    if (pos == std::string::npos) return kCommandTextInvalid;
    while (pos != std::string::npos && pos < upper.size()) {
        size_t next = upper.find('\\', pos + 1);
        std::string item = upper.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        if (item.empty() || item[0] != 'X' || item.size() < 2 || item.size() > 3) return kCommandTextInvalid;
        // Two digits fill the high and the low half of the byte: "X52" gives (5 << 4) | 2 = 0x52,
        // while "X2" gives 2.
        uint8_t value = item.size() == 2 ? HexDigit(item[1])
                                         : static_cast<uint8_t>((HexDigit(item[1]) << 4) | HexDigit(item[2]));
        // Tested before the write; on this failure the earlier bytes are already in the buffer,
        // but *count still holds the capacity.
        if (n >= capacity) return kCommandTextTooLong;
        bytes[n++] = value;
        pos = next;
    }
    *count = n;
    return kCommandTextOk;
}

bool ParseCommandText(const std::string& text, uint8_t* bytes, size_t& count) {
    CommandTextResult r = ParseCommandBytes(text, bytes, &count);
    if (r == kCommandTextInvalid) ShowTimedMessage("Invalid value in the command text!");
    return r == kCommandTextOk;
}

}  // namespace stripetuner
