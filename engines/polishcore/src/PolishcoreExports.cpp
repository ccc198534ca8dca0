// The library's four exports. Every other operation is called through the engine object.
#include "Polishcore.h"
#include "engine/EngineResult.h"

extern "C" {

IPolishcore* __stdcall Initialize(IVQCommEx* comm)
{
    try {
        return new CPolishcore(comm);
    } catch (...) {
        return nullptr;
    }
}

void __stdcall Finalize(IPolishcore** handle)
{
    if (handle && *handle) {
        delete *handle;
        *handle = nullptr;
    }
}

int __stdcall RegisterCallback(IPolishcore* handle, ENGINE_CALLBACK callback, void* context)
{
    if (!handle)
        return ENG_E_NO_COMM;
    return handle->RegisterCallback(callback, context);
}

int __stdcall UnregisterCallback(IPolishcore* handle)
{
    if (!handle)
        return ENG_E_NO_COMM;
    return handle->UnregisterCallback();
}

}  // extern "C"
