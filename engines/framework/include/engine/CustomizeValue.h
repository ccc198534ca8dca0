#pragma once
// Sets, reads and probes customize and SP values, builds their commands, and reads the print
// start position.
#include "engine/ByteSeq.h"
#include "engine/CustomizeValueEntry.h"
#include "engine/EngineBase.h"

class ICustomizeValue {
public:
    virtual ~ICustomizeValue() {}
    virtual int Set(uint8_t function, const CustomizeValueEntry* entries, uint32_t count) = 0;
    virtual int Get(uint8_t function, uint8_t number, uint16_t* value) = 0;
    virtual int IsSupport(uint8_t function, uint8_t number) = 0;
    virtual int GetCommandBytes(uint8_t function, uint8_t number, int16_t value, ByteSeq* out) = 0;
    virtual int GetPrintStartPosition(int* position) = 0;
};

class CCustomizeValue : public ICustomizeValue {
public:
    static const uint32_t kTimeoutMs = 5000;

    explicit CCustomizeValue(IEngineComm* comm) : m_comm(comm) {}
    int Set(uint8_t function, const CustomizeValueEntry* entries, uint32_t count) override;
    int Get(uint8_t function, uint8_t number, uint16_t* value) override;
    int IsSupport(uint8_t function, uint8_t number) override;
    // value -1: no value bytes.
    int GetCommandBytes(uint8_t function, uint8_t number, int16_t value, ByteSeq* out) override;
    // Always 1; -1 in *position when the device gave none.
    int GetPrintStartPosition(int* position) override;

private:
    IEngineComm* m_comm;
};
