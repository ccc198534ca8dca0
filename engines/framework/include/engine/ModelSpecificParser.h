#pragma once
// The model-specific block answered to GS ( z 211: 'S' E0 at bytes 0 and 1, D3 at byte 7;
// the data are the print start position at byte 12.
#include "engine/Parser.h"

class CModelSpecificParser : public CBaseParser {
public:
    CModelSpecificParser() : CBaseParser(211) {}
    int Parse(const ByteSeq& received) override;
};
