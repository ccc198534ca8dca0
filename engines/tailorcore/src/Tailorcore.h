/*
 * Joins the ITailorcore interface to the device exchange of CEngineBase in one object. Calls
 * arrive through the interface and go on to one of two owned helpers, which get this object as
 * their way to the device. The helpers therefore must not outlive it.
 */
#pragma once
// The engine object of Tailorcore.dll: the exchange with the device, a mode-change object and
// a customize-value object.
#include "engine/CustomizeValue.h"
#include "engine/EngineBase.h"
#include "engine/ModeChange.h"
#include "tailorcore/ITailorcore.h"

class CTailorcore : public ITailorcore, public CEngineBase {
public:
    explicit CTailorcore(IVQCommEx* comm);
    ~CTailorcore() override;

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override;
    int UnregisterCallback() override;
    int ModeIn() override;
    int ModeOut() override;
    int Set(const CustomizeValueEntry* entries, uint32_t count) override;
    int SetSP(const CustomizeValueEntry* entries, uint32_t count) override;
    int Get(uint8_t number, uint16_t* value) override;
    int GetPrintStartPosition(int* position) override;
    int GetSP(uint8_t number, uint16_t* value) override;
    int IsSupport(uint8_t number) override;
    int IsSupportSP(uint8_t number) override;
    int GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize) override;

protected:
    // Both are created in the constructor and deleted in the destructor. A slot that finds its
    // pointer null answers ENG_E_NO_OBJECT.
    CModeChange* m_modeChange;
    CCustomizeValue* m_customizeValue;

private:
    int GetValue(uint8_t function, uint8_t number, uint16_t* value);
};
