#pragma once
// Enters and leaves the device's user-setting mode.
#include "engine/ByteSeq.h"
#include "engine/EngineBase.h"

class IModeChange {
public:
    virtual ~IModeChange() {}
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int GetModeCommand(uint8_t type, ByteSeq* out) = 0;
};

class CModeChange : public IModeChange {
public:
    static const uint32_t kModeInTimeoutMs = 100000;
    static const uint32_t kModeOutTimeoutMs = 5000;

    explicit CModeChange(IEngineComm* comm) : m_comm(comm) {}
    int ModeIn() override;   // waits for the device's reply
    int ModeOut() override;  // the device does not reply
    int GetModeCommand(uint8_t type, ByteSeq* out) override;

private:
    IEngineComm* m_comm;
};
