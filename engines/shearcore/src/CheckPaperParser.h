#pragma once
// The check reader's reply: '_' or "7*", the data, NUL.
#include "engine/Parser.h"

class CCheckPaperParser : public CBaseParser {
public:
    explicit CCheckPaperParser(uint8_t function = 1) : CBaseParser(function) {}
    // The first '_' or "7*" from the start marks the reply; the data run from after the
    // marker to the byte before the last one received; a NUL must follow the marker.
    int Parse(const ByteSeq& received) override;
};
