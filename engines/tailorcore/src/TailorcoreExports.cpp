// Tailorcore.dll's exports: plain stdcall functions on the engine handle. Nothing is thrown
// across them.
#include "Tailorcore.h"

#include "engine/EngineResult.h"

#include <new>

#define TAILORCORE_CALL(handle, call)        \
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

ITailorcore* __stdcall Initialize(IVQCommEx* comm)
{
    try {
        return new CTailorcore(comm);
    } catch (...) {
        return nullptr;
    }
}

void __stdcall Finalize(ITailorcore** handle)
{
    if (handle && *handle) {
        delete *handle;
        *handle = nullptr;
    }
}

int __stdcall RegisterCallback(ITailorcore* handle, ENGINE_CALLBACK callback, void* context)
{
    TAILORCORE_CALL(handle, RegisterCallback(callback, context));
}

int __stdcall UnregisterCallback(ITailorcore* handle)
{
    TAILORCORE_CALL(handle, UnregisterCallback());
}

int __stdcall ModeIn(ITailorcore* handle)
{
    TAILORCORE_CALL(handle, ModeIn());
}

int __stdcall ModeOut(ITailorcore* handle)
{
    TAILORCORE_CALL(handle, ModeOut());
}

int __stdcall Set(ITailorcore* handle, const CustomizeValueEntry* entries, uint32_t count)
{
    TAILORCORE_CALL(handle, Set(entries, count));
}

int __stdcall SetSP(ITailorcore* handle, const CustomizeValueEntry* entries, uint32_t count)
{
    TAILORCORE_CALL(handle, SetSP(entries, count));
}

int __stdcall Get(ITailorcore* handle, uint8_t number, uint16_t* value)
{
    TAILORCORE_CALL(handle, Get(number, value));
}

int __stdcall GetSP(ITailorcore* handle, uint8_t number, uint16_t* value)
{
    TAILORCORE_CALL(handle, GetSP(number, value));
}

int __stdcall GetPrintStartPosition(ITailorcore* handle, int* position)
{
    TAILORCORE_CALL(handle, GetPrintStartPosition(position));
}

int __stdcall IsSupport(ITailorcore* handle, uint8_t number)
{
    TAILORCORE_CALL(handle, IsSupport(number));
}

int __stdcall IsSupportSP(ITailorcore* handle, uint8_t number)
{
    TAILORCORE_CALL(handle, IsSupportSP(number));
}

int __stdcall GetCommand(ITailorcore* handle, uint8_t type, uint8_t number, int16_t value, uint8_t* out,
                         uint32_t* inoutSize)
{
    TAILORCORE_CALL(handle, GetCommand(type, number, value, out, inoutSize));
}

}  // extern "C"
