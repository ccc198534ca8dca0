/*
 * Wraps a C++ engine object in plain functions that answer with result codes. Initialize makes the
 * handle, the operations go through ENGINE_EXPORT_CALL, and Finalize deletes it. Nothing here
 * locks the handle or counts its users, so calls on it must have ended before Finalize.
 */
#pragma once
// What the exports of an engine library share: the call of an operation on the engine handle
// (-9998 for a null handle; nothing thrown across the export), and the four exports every
// engine library has, for an engine interface I made by the engine class C.
#include "engine/EngineResult.h"

// Every path returns, so this forms the whole body of a function returning int. The call is pasted
// behind the arrow, arguments included, so a null handle leaves them unevaluated. The handle
// expression is evaluated twice and should have no side effects.
#define ENGINE_EXPORT_CALL(handle, call)     \
    do {                                     \
        if (!(handle))                       \
            return ENG_E_NO_COMM;            \
        try {                                \
            return (handle)->call;           \
        } catch (...) {                      \
            return ENG_E_FAILURE;            \
        }                                    \
    } while (0)

#define ENGINE_SHARED_EXPORTS(I, C)                                                  \
    I* __stdcall Initialize(IVQCommEx* comm)                                         \
    {                                                                                \
        try {                                                                        \
            return new C(comm);                                                      \
        } catch (...) {                                                              \
            return nullptr;                                                          \
        }                                                                            \
    }                                                                                \
    void __stdcall Finalize(I** handle)                                              \
    {                                                                                \
        if (handle && *handle) {                                                     \
            delete *handle;                                                          \
            *handle = nullptr;                                                       \
        }                                                                            \
    }                                                                                \
    int __stdcall RegisterCallback(I* handle, ENGINE_CALLBACK callback, void* context) \
    {                                                                                \
        ENGINE_EXPORT_CALL(handle, RegisterCallback(callback, context));             \
    }                                                                                \
    int __stdcall UnregisterCallback(I* handle)                                      \
    {                                                                                \
        ENGINE_EXPORT_CALL(handle, UnregisterCallback());                            \
    }
