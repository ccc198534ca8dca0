// Tailorcore.dll's exports: plain stdcall functions on the engine handle. Nothing is thrown
// across them.
#include "Tailorcore.h"

#include "engine/EngineExports.h"
#include <new>


extern "C" {

// Initialize, Finalize and the two callback exports come from this macro; the functions below add
// what is particular to Tailorcore.
ENGINE_SHARED_EXPORTS(ITailorcore, CTailorcore)

int __stdcall ModeIn(ITailorcore* handle)
{
    // The second argument is the method call to make on the handle, not a call of this export. A
    // null handle yields ENG_E_NO_COMM without reaching the object.
    ENGINE_EXPORT_CALL(handle, ModeIn());
}

int __stdcall ModeOut(ITailorcore* handle)
{
    ENGINE_EXPORT_CALL(handle, ModeOut());
}

int __stdcall Set(ITailorcore* handle, const CustomizeValueEntry* entries, uint32_t count)
{
    ENGINE_EXPORT_CALL(handle, Set(entries, count));
}

int __stdcall SetSP(ITailorcore* handle, const CustomizeValueEntry* entries, uint32_t count)
{
    ENGINE_EXPORT_CALL(handle, SetSP(entries, count));
}

int __stdcall Get(ITailorcore* handle, uint8_t number, uint16_t* value)
{
    // With a null handle the caller's value stays as it was, since only the method writes it.
    ENGINE_EXPORT_CALL(handle, Get(number, value));
}

int __stdcall GetSP(ITailorcore* handle, uint8_t number, uint16_t* value)
{
    ENGINE_EXPORT_CALL(handle, GetSP(number, value));
}

int __stdcall GetPrintStartPosition(ITailorcore* handle, int* position)
{
    ENGINE_EXPORT_CALL(handle, GetPrintStartPosition(position));
}

int __stdcall IsSupport(ITailorcore* handle, uint8_t number)
{
    ENGINE_EXPORT_CALL(handle, IsSupport(number));
}

int __stdcall IsSupportSP(ITailorcore* handle, uint8_t number)
{
    ENGINE_EXPORT_CALL(handle, IsSupportSP(number));
}

int __stdcall GetCommand(ITailorcore* handle, uint8_t type, uint8_t number, int16_t value, uint8_t* out,
                         uint32_t* inoutSize)
{
    // A null handle also leaves *inoutSize unchanged, so callers must check the result before they
    // use the size as a length.
    ENGINE_EXPORT_CALL(handle, GetCommand(type, number, value, out, inoutSize));
}

}  // extern "C"
