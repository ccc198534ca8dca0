#pragma once
// One extended logo setting: an item and whether it is on.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LogoExtendedPair {
    uint8_t item;   // 1 to 5
    uint8_t value;  // 0 off, 1 on; 255 when the device gave another value
};
#pragma pack(pop)

static_assert(sizeof(LogoExtendedPair) == 2, "LogoExtendedPair is 2 bytes");
static_assert(offsetof(LogoExtendedPair, item) == 0, "item at 0");
static_assert(offsetof(LogoExtendedPair, value) == 1, "value at 1");
