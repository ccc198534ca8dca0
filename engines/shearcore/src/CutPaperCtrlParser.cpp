/*
 * Picks the identifier a function's text reply must carry and leaves the parsing to
 * ParseTextReply.
 */
#include "CutPaperCtrlParser.h"

uint8_t CCutPaperCtrlParser::IdentifierOf(uint8_t function)
{
    switch (function) {
    case 32: return 0x3A;
    case 60: case 61: return 0x3F;
    default: return 0xFF;
    }
}

int CCutPaperCtrlParser::Parse(const ByteSeq& received)
{
    return ParseTextReply(received, IdentifierOf(m_function));
}
