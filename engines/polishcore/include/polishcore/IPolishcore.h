#pragma once
// The receipt-enhancement engine object: top and bottom logos and the extended logo
// settings. The handle that Polishcore.dll's Initialize returns is this interface. Keep the
// declaration order: it is the slot order that the engine's manager is built against.
#include "engine/EngineBase.h"
#include "polishcore/LogoExtendedPair.h"
#include "polishcore/LogoRecord.h"

#include <cstdint>

class IPolishcore : public IEngineBase {
public:
    virtual int CancelLogo(int kind) = 0;  // 1 top, 2 bottom, 3 extended settings
    virtual int GetLogo(LogoRecord* record) = 0;
    virtual int SetLogo(const LogoRecord* record) = 0;
    virtual int GetLogoExtended(LogoExtendedPair* pairs, uint32_t count) = 0;
    virtual int SetLogoExtended(const LogoExtendedPair* pairs, uint32_t count) = 0;
    // The bytes of one command without sending it: 1 cancel, 2 and 4 read, 3 set logo,
    // 5 extended settings.
    virtual int GetCommand(uint8_t type, const void* data, uint32_t count, uint8_t* out,
                           uint32_t* inoutSize) = 0;
};

// The library's exports (stdcall, plain names).
typedef IPolishcore*(__stdcall* POLISHCORE_INITIALIZE)(IVQCommEx* comm);
typedef void(__stdcall* POLISHCORE_FINALIZE)(IPolishcore** handle);
typedef int(__stdcall* POLISHCORE_REGISTERCALLBACK)(IPolishcore* handle, ENGINE_CALLBACK callback, void* context);
typedef int(__stdcall* POLISHCORE_UNREGISTERCALLBACK)(IPolishcore* handle);
