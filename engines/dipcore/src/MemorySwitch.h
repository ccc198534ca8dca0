#pragma once
// Sets and reads memory switches and builds their commands.
#include "dipcore/MemorySwitchRecord.h"
#include "engine/ByteSeq.h"
#include "engine/EngineBase.h"

class IMemorySwitch {
public:
    virtual ~IMemorySwitch() {}
    virtual int Set(const MemorySwitchRecord* records, uint32_t count) = 0;
    virtual int Get(uint8_t number, uint8_t bits[8]) = 0;
    virtual int GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) = 0;
};

class CMemorySwitch : public IMemorySwitch {
public:
    static const uint32_t kTimeoutMs = 5000;

    explicit CMemorySwitch(IEngineComm* comm) : m_comm(comm) {}
    int Set(const MemorySwitchRecord* records, uint32_t count) override;
    int Get(uint8_t number, uint8_t bits[8]) override;
    int GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) override;

    // The switch data of records: per record its number, then '0' + bit 8 ... '0' + bit 1.
    static ByteSeq SwitchData(const MemorySwitchRecord* records, uint32_t count);

private:
    IEngineComm* m_comm;
};
