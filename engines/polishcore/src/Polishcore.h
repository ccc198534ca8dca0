#pragma once
// The receipt-enhancement engine: reads, sets and cancels the top and bottom logos and the
// extended logo settings over the engine's own connection to the device.
#include "engine/EngineBase.h"
#include "polishcore/IPolishcore.h"

class CPolishcore : public IPolishcore, public CEngineBase {
public:
    explicit CPolishcore(IVQCommEx* comm);
    ~CPolishcore() override;

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override;
    int UnregisterCallback() override;

    int CancelLogo(int kind) override;
    int GetLogo(LogoRecord* record) override;
    int SetLogo(const LogoRecord* record) override;
    int GetLogoExtended(LogoExtendedPair* pairs, uint32_t count) override;
    int SetLogoExtended(const LogoExtendedPair* pairs, uint32_t count) override;
    int GetCommand(uint8_t type, const void* data, uint32_t count, uint8_t* out,
                   uint32_t* inoutSize) override;
};
