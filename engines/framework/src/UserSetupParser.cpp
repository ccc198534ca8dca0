// Replies to user-setting commands, by the identifier that each function's reply carries.
#include "engine/UserSetupParser.h"

uint8_t CUserSetupParser::ReplyIdentifier(uint8_t function, uint8_t argument)
{
    switch (function) {
    case 1: return 0x20;
    case 4: return 0x21;
    case 6: return 0x27;
    case 12: return 0x33;
    case 14: return argument == 'A' ? 0x7A : 0x4A;
    case 16: return 0x52;
    case 98: return 0x5B;
    default: return 0xFF;
    }
}

int CUserSetupParser::Parse(const ByteSeq& received)
{
    return ParseTextReply(received, ReplyIdentifier(m_function, m_argument));
}
