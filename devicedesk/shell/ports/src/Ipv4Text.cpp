/*
 * Converts IPv4 addresses between a number in network byte order, dotted text and the value of an
 * address control. Bytes and FromBytes go through memory byte by byte, so the first part lies at
 * the lowest address whatever the processor's byte order. Both Parse overloads share ParseDotted,
 * and the text forms of ToControl go through Parse.
 */
#include "Ipv4Text.h"

#include <commctrl.h>
#include <winsock2.h>

#include <cstdio>

namespace ipv4 {

namespace {

const uint8_t* Bytes(const uint32_t& address)
{
    return reinterpret_cast<const uint8_t*>(&address);
}

uint32_t FromBytes(unsigned a, unsigned b, unsigned c, unsigned d)
{
    uint32_t address = 0;
    auto* bytes = reinterpret_cast<uint8_t*>(&address);
    bytes[0] = static_cast<uint8_t>(a);
    bytes[1] = static_cast<uint8_t>(b);
    bytes[2] = static_cast<uint8_t>(c);
    bytes[3] = static_cast<uint8_t>(d);
    return address;
}

// Four runs of decimal digits, each 0-255, with one point between them and nothing before,
// between or after: no blank, no sign, no other base (the C library's %u would take " 1",
// "+1" and "-0").
template <class Char>
bool ParseDotted(const Char* text, uint32_t* address)
{
    if (!text || !address)
        return false;
    unsigned parts[4] = {};
    const Char* at = text;
    for (int i = 0; i < 4; ++i) {
        // At the end of a short text such as "1.2.3" this meets the terminator and returns before
        // anything past it is read.
        if (i > 0 && *at++ != '.')
            return false;
        if (*at < '0' || *at > '9')
            return false;
        unsigned value = 0;
        for (; *at >= '0' && *at <= '9'; ++at) {
            value = value * 10 + static_cast<unsigned>(*at - '0');
            // Checked after each digit, so a long run cannot overflow: "256" goes 2, 25, 256 and
            // fails. Leading zeros pass, and "010" is 10.
            if (value > 255)
                return false;
        }
        parts[i] = value;
    }
    // Rejects a fifth part or trailing text; *address is written only after this check.
    if (*at != 0)
        return false;
    *address = FromBytes(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

} // namespace

std::string Text(uint32_t address)
{
    const uint8_t* b = Bytes(address);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

std::wstring WideText(uint32_t address)
{
    const std::string narrow = Text(address);
    // Widening character by character is enough, since the text holds only digits and points.
    return std::wstring(narrow.begin(), narrow.end());
}

bool Parse(const wchar_t* text, uint32_t* address)
{
    return ParseDotted(text, address);
}

bool Parse(const char* text, uint32_t* address)
{
    return ParseDotted(text, address);
}

uint32_t FromText(const char* text)
{
    uint32_t address = 0;
    return Parse(text, &address) ? address : INADDR_NONE;
}

uint32_t FromControl(HWND control)
{
    DWORD value = 0;
    ::SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
    return FromBytes(FIRST_IPADDRESS(value), SECOND_IPADDRESS(value), THIRD_IPADDRESS(value),
                     FOURTH_IPADDRESS(value));
}

void ToControl(HWND control, uint32_t address)
{
    const uint8_t* b = Bytes(address);
    ::SendMessageW(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(b[0], b[1], b[2], b[3])));
}

void ToControl(HWND control, const wchar_t* text)
{
    uint32_t address = 0;
    if (Parse(text, &address))
        ToControl(control, address);
}

void ToControl(HWND control, const char* text)
{
    uint32_t address = 0;
    if (Parse(text, &address))
        ToControl(control, address);
}

} // namespace ipv4
