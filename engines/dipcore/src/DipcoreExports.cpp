// Dipcore.dll's exports: plain stdcall functions on the engine handle. Nothing is thrown
// across them.
#include "Dipcore.h"

#include "engine/EngineExports.h"

extern "C" {

// Expanded inside extern "C" because the macro adds no linkage of its own; Initialize makes the
// handle that the functions below take.
ENGINE_SHARED_EXPORTS(IDipcore, CDipcore)

int __stdcall ModeIn(IDipcore* handle)
{
    // The macro returns on every path, so a statement placed after it would not run.
    ENGINE_EXPORT_CALL(handle, ModeIn());
}

int __stdcall ModeOut(IDipcore* handle)
{
    ENGINE_EXPORT_CALL(handle, ModeOut());
}

int __stdcall Set(IDipcore* handle, const MemorySwitchRecord* records, uint32_t count)
{
    ENGINE_EXPORT_CALL(handle, Set(records, count));
}

int __stdcall Get(IDipcore* handle, uint8_t number, uint8_t* bits)
{
    ENGINE_EXPORT_CALL(handle, Get(number, bits));
}

// Needs no device: it works on a handle made without a communication object.
int __stdcall GetCommand(IDipcore* handle, uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out,
                         uint32_t* inoutSize)
{
    ENGINE_EXPORT_CALL(handle, GetCommand(type, data, count, out, inoutSize));
}

}  // extern "C"
