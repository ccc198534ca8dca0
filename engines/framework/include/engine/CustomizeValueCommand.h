#pragma once
// Sets or reads customize values (5, 6), SP values (97, 98) and the print start position
// (210 with a value, 211).
#include "engine/UserSetupCommand.h"

class CCustomizeValueCommand : public CUserSetupCommand {
public:
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override;
};
