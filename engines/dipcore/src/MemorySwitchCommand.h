#pragma once
// GS ( E 3 (set memory switches) and 4 (report one).
#include "engine/UserSetupCommand.h"

class CMemorySwitchCommand : public CUserSetupCommand {
public:
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override;
};
