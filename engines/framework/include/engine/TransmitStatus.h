#pragma once
// GS r n: the paper-sensor status byte (n = 1) or a status text (n = 81).
#include "engine/Commander.h"
#include "engine/Parser.h"

class CTransmitStatusCommand : public CBaseCommand {
public:
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override;
};

class CTransmitStatusParser : public CBaseParser {
public:
    explicit CTransmitStatusParser(uint8_t function = 1) : CBaseParser(function) {}
    int Parse(const ByteSeq& received) override;
};
