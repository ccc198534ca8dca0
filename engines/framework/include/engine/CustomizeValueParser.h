#pragma once
// The reply to reading one customize or SP value: '7', identifier, the setting number in
// decimal, 0x1F, the value in decimal, NUL. The data are the value text.
#include "engine/UserSetupParser.h"

class CCustomizeValueParser : public CUserSetupParser {
public:
    explicit CCustomizeValueParser(uint8_t function = 6, uint8_t number = 255)
        : CUserSetupParser(function, number) {}
    int Parse(const ByteSeq& received) override;
};
