#pragma once
// Commanders turn a function number, a parameter byte and data into the bytes of one command.
#include "engine/ByteSeq.h"

class ICommander {
public:
    virtual ~ICommander() {}
    virtual int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) = 0;
    virtual int GetBytes(ByteSeq* out) = 0;
};

// Holds the built command. Concrete commanders override Build only.
class CBaseCommand : public ICommander {
public:
    int Build(uint8_t function, uint8_t parameter, const ByteSeq* data) override; // -9999
    int GetBytes(ByteSeq* out) override;   // -6000 when nothing is built

protected:
    // header, pL pH, function, data; the count covers function and data.
    // -5000 for an empty header or data longer than the count can say.
    int BuildFrame(const ByteSeq& header, uint8_t function, const ByteSeq& data);

    ByteSeq m_bytes;
};
