#pragma once
// Enters (type 1, "IN") or leaves (type 2, "OUT") the device's user-setting mode.
#include "engine/UserSetupCommand.h"

class CModeChangeCommand : public CUserSetupCommand {
public:
    int Build(uint8_t type, uint8_t parameter, const ByteSeq* data) override;
};
