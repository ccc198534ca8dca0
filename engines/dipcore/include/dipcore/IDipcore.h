#pragma once
// The memory-switch engine. Dipcore.dll's handle is an IDipcore*; its exports forward to
// these slots.
#include "dipcore/MemorySwitchRecord.h"
#include "engine/EngineBase.h"

#include <cstdint>

class IDipcore : public IEngineBase {
public:
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int Set(const MemorySwitchRecord* records, uint32_t count) = 0;
    virtual int Get(uint8_t number, uint8_t bits[8]) = 0;
    // type 3: data holds count records to set; type 4: data[0] is the switch to read.
    virtual int GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) = 0;
};

// The exports of Dipcore.dll, for callers that bind them by name.
typedef IDipcore*(__stdcall* DIPCORE_INITIALIZE)(IVQCommEx* comm);
typedef void(__stdcall* DIPCORE_FINALIZE)(IDipcore** handle);
typedef int(__stdcall* DIPCORE_REGISTERCALLBACK)(IDipcore* handle, ENGINE_CALLBACK callback, void* context);
typedef int(__stdcall* DIPCORE_UNREGISTERCALLBACK)(IDipcore* handle);
typedef int(__stdcall* DIPCORE_MODE)(IDipcore* handle);
typedef int(__stdcall* DIPCORE_SET)(IDipcore* handle, const MemorySwitchRecord* records, uint32_t count);
typedef int(__stdcall* DIPCORE_GET)(IDipcore* handle, uint8_t number, uint8_t* bits);
typedef int(__stdcall* DIPCORE_GETCOMMAND)(IDipcore* handle, uint8_t type, const uint8_t* data, uint32_t count,
                                            uint8_t* out, uint32_t* inoutSize);
