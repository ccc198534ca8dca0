#pragma once
// The report of one memory switch: '7' '!', eight characters '0' or '1' (bit 8 first), NUL.
#include "engine/UserSetupParser.h"

class CMemorySwitchParser : public CUserSetupParser {
public:
    explicit CMemorySwitchParser(uint8_t function = 4, uint8_t number = 255)
        : CUserSetupParser(function, number) {}
    int Parse(const ByteSeq& received) override;
};
