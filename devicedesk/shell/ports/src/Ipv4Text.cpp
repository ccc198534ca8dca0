#include "Ipv4Text.h"

#include <commctrl.h>
#include <winsock2.h>

#include <cstdio>
#include <cwchar>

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

bool InRange(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return a < 256 && b < 256 && c < 256 && d < 256;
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
    return std::wstring(narrow.begin(), narrow.end());
}

bool Parse(const wchar_t* text, uint32_t* address)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    wchar_t rest = 0;
    if (!text || std::swscanf(text, L"%u.%u.%u.%u%lc", &a, &b, &c, &d, &rest) != 4 || !InRange(a, b, c, d))
        return false;
    *address = FromBytes(a, b, c, d);
    return true;
}

bool Parse(const char* text, uint32_t* address)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    if (!text || std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4 || !InRange(a, b, c, d))
        return false;
    *address = FromBytes(a, b, c, d);
    return true;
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
