#pragma once
// GS ( G commands: cut and sheet selection, check-paper settings, the check read.
#include "engine/Commander.h"

class CCutPaperCtrlCommand : public CBaseCommand {
public:
    // Functions 32, 48, 60, 61 and 80 to 85: 1D 28 47 pL pH fn [parameter] data.
    // The parameter byte is left out when it is 0xFF. Other functions: -9995.
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override;
};
