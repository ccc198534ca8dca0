/*
 * Answers engine calls from tables the test fills, so the code under test runs without a device. A
 * call first logs its tag, then looks for a planned result in failures and returns that, and
 * otherwise delivers the table's data with result 1. Because logging comes first, a failing call
 * still appears in the order the tests compare.
 */
#include "FakeManagers.h"

#include <cstring>

namespace tunepaneltest {

// A number missing from the table reads as 0, since operator[] inserts a zero entry. A planned
// failure leaves value untouched.
int FakeCustomize::Get(uint8_t number, uint16_t* value)
{
    calls.push_back("cv" + std::to_string(number));
    auto f = failures.find("cv" + std::to_string(number));
    if (f != failures.end())
        return f->second;
    *value = values[number];
    return 1;
}

int FakeCustomize::GetSP(uint8_t number, uint16_t* value)
{
    calls.push_back("sp" + std::to_string(number));
    auto f = failures.find("sp" + std::to_string(number));
    if (f != failures.end())
        return f->second;
    *value = spValues[number];
    return 1;
}

int FakeCustomize::GetPrintStartPosition(int* out)
{
    calls.push_back("psp");
    auto f = failures.find("psp");
    *out = -1;
    if (f != failures.end())
        return f->second;
    *out = position;
    return 1;
}

int FakeCustomize::GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize)
{
    calls.push_back("cmd" + std::to_string(number));
    auto f = failures.find("cmd" + std::to_string(number));
    if (f != failures.end())
        return f->second;
    // Low byte first: 0x0A1E goes out as 0x1E, 0x0A.
    const uint8_t bytes[4] = {type, number, static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
    if (*inoutSize < 4) {
        *inoutSize = 4;
        return -5001;
    }
    std::memcpy(out, bytes, 4);
    *inoutSize = 4;
    return 1;
}

int FakeSwitches::Get(uint8_t number, uint8_t bits[8])
{
    calls.push_back("msw" + std::to_string(number));
    auto f = failures.find(number);
    if (f != failures.end())
        return f->second;
    std::vector<uint8_t> v = switches[number];
    // Short or absent entries are padded with zeros, so the copy below has eight bytes to read.
    v.resize(8, 0);
    std::memcpy(bits, v.data(), 8);
    return 1;
}

int FakeSwitches::GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize)
{
    calls.push_back("mswcmd");
    auto f = failures.find(0);
    if (f != failures.end())
        return f->second;
    // The type byte plus nine bytes a record (number and eight bits): two records need 19.
    const uint32_t n = 1 + count * 9;
    if (*inoutSize < n) {
        *inoutSize = n;
        return -5001;
    }
    out[0] = type;
    std::memcpy(out + 1, data, count * 9);
    *inoutSize = n;
    return 1;
}

} // namespace tunepaneltest
