/*
 * Accepts a text reply marked 0x48 for function 61 alone.
 */
#include "ReceiptEnhanceParser.h"

int CReceiptEnhanceParser::Parse(const ByteSeq& received)
{
    return ParseTextReply(received, m_function == 61 ? 0x48 : 0xFF);
}
