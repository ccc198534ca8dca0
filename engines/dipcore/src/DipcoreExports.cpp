// Dipcore.dll's exports: plain stdcall functions on the engine handle. Nothing is thrown
// across them.
#include "Dipcore.h"

#include "engine/EngineResult.h"

#define DIPCORE_CALL(handle, call)           \
    do {                                     \
        if (!(handle))                       \
            return ENG_E_NO_COMM;            \
        try {                                \
            return (handle)->call;           \
        } catch (...) {                      \
            return ENG_E_FAILURE;            \
        }                                    \
    } while (0)

extern "C" {

IDipcore* __stdcall Initialize(IVQCommEx* comm)
{
    try {
        return new CDipcore(comm);
    } catch (...) {
        return nullptr;
    }
}

void __stdcall Finalize(IDipcore** handle)
{
    if (handle && *handle) {
        delete *handle;
        *handle = nullptr;
    }
}

int __stdcall RegisterCallback(IDipcore* handle, ENGINE_CALLBACK callback, void* context)
{
    DIPCORE_CALL(handle, RegisterCallback(callback, context));
}

int __stdcall UnregisterCallback(IDipcore* handle)
{
    DIPCORE_CALL(handle, UnregisterCallback());
}

int __stdcall ModeIn(IDipcore* handle)
{
    DIPCORE_CALL(handle, ModeIn());
}

int __stdcall ModeOut(IDipcore* handle)
{
    DIPCORE_CALL(handle, ModeOut());
}

int __stdcall Set(IDipcore* handle, const MemorySwitchRecord* records, uint32_t count)
{
    DIPCORE_CALL(handle, Set(records, count));
}

int __stdcall Get(IDipcore* handle, uint8_t number, uint8_t* bits)
{
    DIPCORE_CALL(handle, Get(number, bits));
}

int __stdcall GetCommand(IDipcore* handle, uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out,
                         uint32_t* inoutSize)
{
    DIPCORE_CALL(handle, GetCommand(type, data, count, out, inoutSize));
}

}  // extern "C"
