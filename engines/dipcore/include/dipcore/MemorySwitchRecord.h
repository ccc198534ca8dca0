#pragma once
// One memory switch: its number and the values of its eight bits (bits[0] is bit 1).
#include <cstddef>
#include <cstdint>

struct MemorySwitchRecord {
    uint8_t number;
    uint8_t bits[8];
};
static_assert(sizeof(MemorySwitchRecord) == 9, "MemorySwitchRecord is 9 bytes");
static_assert(offsetof(MemorySwitchRecord, number) == 0, "number at byte 0");
static_assert(offsetof(MemorySwitchRecord, bits) == 1, "bits at bytes 1 to 8");
