#pragma once
// Text replies to GS ( G: '7', ':' for function 32, '7', '?' for functions 60 and 61.
#include "engine/Parser.h"

class CCutPaperCtrlParser : public CBaseParser {
public:
    explicit CCutPaperCtrlParser(uint8_t function = 0) : CBaseParser(function) {}
    int Parse(const ByteSeq& received) override;

    // The reply identifier of a function; 0xFF for one without a reply.
    static uint8_t IdentifierOf(uint8_t function);
};
