// The library's four exports. Every other operation is called through the engine object.
#include "Shearcore.h"
#include "engine/EngineResult.h"

extern "C" {

IShearcore* __stdcall Initialize(IVQCommEx* comm)
{
    try {
        return new CShearcore(comm);
    } catch (...) {
        return nullptr;
    }
}

void __stdcall Finalize(IShearcore** handle)
{
    if (handle && *handle) {
        delete *handle;
        *handle = nullptr;
    }
}

int __stdcall RegisterCallback(IShearcore* handle, ENGINE_CALLBACK callback, void* context)
{
    if (!handle)
        return ENG_E_NO_COMM;
    return handle->RegisterCallback(callback, context);
}

int __stdcall UnregisterCallback(IShearcore* handle)
{
    if (!handle)
        return ENG_E_NO_COMM;
    return handle->UnregisterCallback();
}

}  // extern "C"
