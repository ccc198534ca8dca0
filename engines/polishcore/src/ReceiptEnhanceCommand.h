#pragma once
// FS ( E logo commands: cancel (60), read (61), top logo (62), bottom logo (63),
// extended settings (64).
#include "engine/Commander.h"

class CReceiptEnhanceCommand : public CBaseCommand {
public:
    // 60: 1C 28 45 06 00 3C 02 c 'C' 'L' 'R' with the selector c in the parameter.
    // 61 to 64: 1C 28 45 pL pH fn 02 [parameter] data; the parameter is left out when 0xFF.
    // Other functions: -9995.
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override;

    // The wire selector of a logo kind: 1 -> 0x30, 2 -> 0x31, 3 -> 0x32, else 0xFF.
    static uint8_t SelectorOf(int kind);
};
