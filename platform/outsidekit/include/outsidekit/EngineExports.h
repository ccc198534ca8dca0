/*
 * Turns an engine class into a DLL's plain C entry points. Initialize makes the object and hands
 * it out as an untyped handle, the registration calls cast that handle back, and Finalize destroys
 * the object and clears the caller's handle. A class can take its registration methods from the
 * small callback holder below the macro.
 */
#pragma once
// The four exports every engine library has, for an engine class E built from the
// communication object. E provides RegisterCallback(callback, context) and UnregisterCallback().
#include "comminterface/IVQComm.h"
#include "services/IEngineManager.h"

// Use it once per DLL, outside any namespace that would hide E. The constructor's exceptions
// become a null handle, so none crosses the DLL boundary. The casts go from void* straight to E,
// so a handle must come from the same library's Initialize. Finalize tolerates a null or already
// cleared handle.
#define OUTSIDE_ENGINE_EXPORTS(E)                                                              \
    extern "C" {                                                                               \
    __stdcall void* Initialize(IVQCommEx* comm)                                               \
    {                                                                                          \
        try {                                                                                  \
            return static_cast<void*>(new E(comm));                                            \
        } catch (...) {                                                                        \
            return nullptr;                                                                    \
        }                                                                                      \
    }                                                                                          \
    __stdcall void Finalize(void** handle)                                                     \
    {                                                                                          \
        if (handle && *handle) {                                                               \
            delete static_cast<E*>(*handle);                                                   \
            *handle = nullptr;                                                                 \
        }                                                                                      \
    }                                                                                          \
    __stdcall int RegisterCallback(void* handle, ENGINE_CALLBACK callback, void* context)     \
    {                                                                                          \
        return handle ? static_cast<E*>(handle)->RegisterCallback(callback, context) : -9998;  \
    }                                                                                          \
    __stdcall int UnregisterCallback(void* handle)                                             \
    {                                                                                          \
        return handle ? static_cast<E*>(handle)->UnregisterCallback() : -9998;                 \
    }                                                                                          \
    }

// The callback pair of an engine: stored and cleared, never called.
class COutsideCallback {
public:
    int RegisterCallback(ENGINE_CALLBACK callback, void* context)
    {
        // Both parts are required, and a refused call leaves the earlier pair in place. An
        // accepted one replaces it, so there is one registration at a time.
        if (!callback || !context)
            return -9998;
        m_callback = callback;
        m_context = context;
        return 1;
    }
    int UnregisterCallback()
    {
        // Clearing succeeds even when nothing was registered. The context belongs to the caller
        // and is only forgotten, not freed.
        m_callback = nullptr;
        m_context = nullptr;
        return 1;
    }

private:
    ENGINE_CALLBACK m_callback = nullptr;
    // Set and cleared together with the callback.
    void* m_context = nullptr;
};
