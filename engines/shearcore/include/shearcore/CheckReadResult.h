#pragma once
// What one check read gives: the reader's status byte and the magnetic-ink text.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CheckReadResult {
    uint8_t status;        // the reader's status byte
    uint8_t reserved[20];  // always zero
    uint8_t micr[80];      // the magnetic-ink text, zero-padded; all zero when it did not fit
};
#pragma pack(pop)

static_assert(sizeof(CheckReadResult) == 101, "CheckReadResult is 101 bytes");
static_assert(offsetof(CheckReadResult, status) == 0, "status at 0");
static_assert(offsetof(CheckReadResult, reserved) == 1, "reserved at 1");
static_assert(offsetof(CheckReadResult, micr) == 21, "text at 21");
