#pragma once
// One customize or SP value to set: the setting number and its 16-bit value.
#include <cstddef>
#include <cstdint>

struct CustomizeValueEntry {
    uint8_t number;
    uint16_t value;
};
static_assert(sizeof(CustomizeValueEntry) == 4, "CustomizeValueEntry is 4 bytes");
static_assert(offsetof(CustomizeValueEntry, number) == 0, "number at byte 0");
static_assert(offsetof(CustomizeValueEntry, value) == 2, "value at bytes 2 and 3");
