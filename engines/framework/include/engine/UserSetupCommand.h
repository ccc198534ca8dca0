#pragma once
// GS ( E user-setting commands, and GS ( z for the print start position (functions 210, 211).
#include "engine/Commander.h"

// Function numbers of the user-setting commands.
enum UserSetupFunction : uint8_t {
    USF_MODE_IN = 1,
    USF_MODE_OUT = 2,
    USF_SET_MEMORY_SWITCH = 3,
    USF_GET_MEMORY_SWITCH = 4,
    USF_SET_CUSTOMIZE = 5,
    USF_GET_CUSTOMIZE = 6,
    USF_SET_SP = 97,
    USF_GET_SP = 98,
    USF_SET_PRINT_START = 210,
    USF_GET_PRINT_START = 211,
};

// The parameter byte that means "no parameter".
const uint8_t kNoParameter = 0xFF;

class CUserSetupCommand : public CBaseCommand {
public:
    // 211: 1D 28 7A 01 00 D3. 210: 1D 28 7A 02 00 D2 and the first data byte.
    // Others: a GS ( E frame of the function, the parameter (unless 0xFF) and the data.
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override;
};
