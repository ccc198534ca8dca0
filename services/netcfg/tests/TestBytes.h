/*
 * Builds expected packets from hex digits and plain text, and turns bytes back into hex for
 * comparison. The builders return new vectors, so calls can be nested: join a header and a text,
 * then pad the result to the packet's size.
 */
#pragma once
// Byte helpers for the packet tests.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ncftest {

// "4B 4F 52" -> bytes; spaces ignored.
inline std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> out;
    // -1 means that no high digit is waiting; for "4B" the 4 is kept and the B completes 4 * 16 +
    // 11 = 75.
    int nibble = -1;
    for (char ch : text) {
        if (std::isspace(static_cast<unsigned char>(ch))) continue;
        const int v = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::toupper(ch) - 'A' + 10;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(uint8_t(nibble * 16 + v));
            nibble = -1;
        }
    }
    return out;
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<uint8_t> Text(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// size is the final length, not the number of bytes added; a longer vector is cut to it.
inline std::vector<uint8_t> PadTo(std::vector<uint8_t> a, size_t size, uint8_t fill = 0)
{
    a.resize(size, fill);
    return a;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes)
{
    std::string s;
    // Two digits and the NUL need three bytes.
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i) s += ' ';
        s += buf;
    }
    return s;
}

}  // namespace ncftest
