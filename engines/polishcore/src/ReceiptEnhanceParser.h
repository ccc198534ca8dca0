#pragma once
// The text reply to an FS ( E read: '7', 'H', data, NUL.
#include "engine/Parser.h"

class CReceiptEnhanceParser : public CBaseParser {
public:
    explicit CReceiptEnhanceParser(uint8_t function = 61) : CBaseParser(function) {}
    int Parse(const ByteSeq& received) override;
};
