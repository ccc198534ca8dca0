#pragma once
// The customize-value engine: the user-setting mode, customize values, SP values and the print
// start position. Tailorcore.dll's handle is an ITailorcore*; its exports forward to these slots.
#include "engine/CustomizeValueEntry.h"
#include "engine/EngineBase.h"

#include <cstdint>

class ITailorcore : public IEngineBase {
public:
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int Set(const CustomizeValueEntry* entries, uint32_t count) = 0;
    virtual int SetSP(const CustomizeValueEntry* entries, uint32_t count) = 0;
    virtual int Get(uint8_t number, uint16_t* value) = 0;
    virtual int GetPrintStartPosition(int* position) = 0;
    virtual int GetSP(uint8_t number, uint16_t* value) = 0;
    virtual int IsSupport(uint8_t number) = 0;
    virtual int IsSupportSP(uint8_t number) = 0;
    // type 1 "IN", 2 "OUT", else a customize-value function (value -1: none). Sets *inoutSize
    // to the command's length; -5001 when the buffer is smaller.
    virtual int GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize) = 0;
};

// The exports of Tailorcore.dll, for callers that bind them by name.
typedef ITailorcore*(__stdcall* TAILORCORE_INITIALIZE)(IVQCommEx* comm);
typedef void(__stdcall* TAILORCORE_FINALIZE)(ITailorcore** handle);
typedef int(__stdcall* TAILORCORE_REGISTERCALLBACK)(ITailorcore* handle, ENGINE_CALLBACK callback, void* context);
typedef int(__stdcall* TAILORCORE_UNREGISTERCALLBACK)(ITailorcore* handle);
typedef int(__stdcall* TAILORCORE_MODE)(ITailorcore* handle);
typedef int(__stdcall* TAILORCORE_SET)(ITailorcore* handle, const CustomizeValueEntry* entries, uint32_t count);
typedef int(__stdcall* TAILORCORE_GET)(ITailorcore* handle, uint8_t number, uint16_t* value);
typedef int(__stdcall* TAILORCORE_GETPRINTSTARTPOSITION)(ITailorcore* handle, int* position);
typedef int(__stdcall* TAILORCORE_ISSUPPORT)(ITailorcore* handle, uint8_t number);
typedef int(__stdcall* TAILORCORE_GETCOMMAND)(ITailorcore* handle, uint8_t type, uint8_t number, int16_t value,
                                               uint8_t* out, uint32_t* inoutSize);
