#pragma once
// Parsers look for one kind of reply in the received bytes and extract its data.
#include "engine/ByteSeq.h"

class IParser {
public:
    virtual ~IParser() {}
    virtual uint8_t GetFunction() = 0;
    virtual void SetFunction(uint8_t function) = 0;
    virtual int Parse(const ByteSeq& received) = 0;
    virtual int GetData(ByteSeq* out) = 0;
};

// Holds the function whose reply it accepts and the data of the last accepted reply.
// Concrete parsers override Parse only.
class CBaseParser : public IParser {
public:
    explicit CBaseParser(uint8_t function = 0) : m_function(function) {}
    uint8_t GetFunction() override { return m_function; }
    void SetFunction(uint8_t function) override { m_function = function; }
    int Parse(const ByteSeq& received) override;   // -9999
    int GetData(ByteSeq* out) override;           // -6000 when no data is held

protected:
    // The common text reply: '7', identifier, text, NUL. Fills m_data on success.
    int ParseTextReply(const ByteSeq& received, uint8_t identifier);

    uint8_t m_function;
    ByteSeq m_data;
};
