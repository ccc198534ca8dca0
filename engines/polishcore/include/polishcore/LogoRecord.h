#pragma once
// The top or bottom logo that the device prints on every receipt.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LogoRecord {
    uint8_t kind;       // 1 top logo, 2 bottom logo
    uint8_t keyCode1;   // the two key codes of the logo stored in the device
    uint8_t keyCode2;
    uint8_t alignment;  // 0, 1 or 2; 255 when the device names none
    uint8_t count;      // top logo only
};
#pragma pack(pop)

static_assert(sizeof(LogoRecord) == 5, "LogoRecord is 5 bytes");
static_assert(offsetof(LogoRecord, kind) == 0, "kind at 0");
static_assert(offsetof(LogoRecord, keyCode1) == 1, "keyCode1 at 1");
static_assert(offsetof(LogoRecord, keyCode2) == 2, "keyCode2 at 2");
static_assert(offsetof(LogoRecord, alignment) == 3, "alignment at 3");
static_assert(offsetof(LogoRecord, count) == 4, "count at 4");
