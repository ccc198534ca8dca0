#pragma once
// What the operation-check page hands a print tester before a print.
#include <cstddef>
#include <cstdint>

struct PrintParams {
    int32_t destination;  // the output destination's item data (1 when none is selected)
    int32_t paper;        // 100 slip, 101 validation, 102 endorsement, else the paper width code
    int32_t emulation;    // 1 selects the emulation keys of the model information
    int32_t dpi;          // the model's resolution
};
static_assert(sizeof(PrintParams) == 16, "four 32-bit integers");
static_assert(offsetof(PrintParams, dpi) == 12, "dpi last");

// Output destinations the testers and the page tell apart.
enum : int32_t {
    DEST_RECEIPT = 1,
    DEST_SLIP = 3,
    DEST_VALIDATION = 4,
    DEST_ENDORSEMENT = 5,
};
