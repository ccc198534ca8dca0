#pragma once
// The engine object of Dipcore.dll: the exchange with the device, a mode-change object and a
// memory-switch object.
#include "MemorySwitch.h"
#include "dipcore/IDipcore.h"
#include "engine/EngineBase.h"
#include "engine/ModeChange.h"

class CDipcore : public IDipcore, public CEngineBase {
public:
    explicit CDipcore(IVQCommEx* comm);
    ~CDipcore() override;

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override;
    int UnregisterCallback() override;
    int ModeIn() override;
    int ModeOut() override;
    int Set(const MemorySwitchRecord* records, uint32_t count) override;
    int Get(uint8_t number, uint8_t bits[8]) override;
    int GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) override;

protected:
    CModeChange* m_modeChange;
    CMemorySwitch* m_memorySwitch;
};
