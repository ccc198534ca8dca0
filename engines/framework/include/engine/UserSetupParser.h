#pragma once
// Text replies to user-setting commands: '7', the identifier of the function, text, NUL.
#include "engine/Parser.h"

class CUserSetupParser : public CBaseParser {
public:
    // argument: the setting number a reply must name, 'A' where the identifier depends on it,
    // 255 where nothing depends on it.
    explicit CUserSetupParser(uint8_t function = 0, uint8_t argument = 255)
        : CBaseParser(function), m_argument(argument) {}
    int Parse(const ByteSeq& received) override;

    uint8_t GetArgument() const { return m_argument; }
    // The reply identifier of a function; 0xFF for functions without a reply.
    static uint8_t ReplyIdentifier(uint8_t function, uint8_t argument);

protected:
    uint8_t m_argument;
};

// The reply to entering the user-setting mode.
class CModeChangeParser : public CUserSetupParser {
public:
    explicit CModeChangeParser(uint8_t function = 1, uint8_t argument = 255)
        : CUserSetupParser(function, argument) {}
};
