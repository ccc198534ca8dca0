#pragma once
// The cut-paper and check-paper engine object. The handle that Shearcore.dll's Initialize
// returns is this interface; callers use its operations directly. Keep the declaration
// order: it is the slot order that the engine's managers are built against.
#include "engine/EngineBase.h"
#include "shearcore/CheckReadResult.h"

#include <cstdint>

class IShearcore : public IEngineBase {
public:
    virtual int GetFn32Value(uint8_t* value) = 0;
    virtual int SetFn48Value(uint8_t value) = 0;
    virtual int ReadCheck(uint8_t mode, CheckReadResult* out) = 0;
    virtual int Reserved(uint32_t arg) = 0;           // not implemented: -9999
    virtual int SendCheckPaperC() = 0;                // FS c
    virtual int SelectSheet(uint8_t sheet) = 0;
    virtual int SendFn81() = 0;
    virtual int SendFn82() = 0;
    virtual int SendFn83() = 0;
    virtual int SendFn84() = 0;
    virtual int SetFn85Value(uint8_t value) = 0;
    virtual int SelectPaperType(uint8_t type) = 0;    // ESC c 0 n
    virtual int SendFormFeed() = 0;                   // FF
    virtual int SetReadMode(int mode) = 0;            // 0: GS ( G function 60, else FS a 0
};

// The library's exports (stdcall, plain names).
typedef IShearcore*(__stdcall* SHEARCORE_INITIALIZE)(IVQCommEx* comm);
typedef void(__stdcall* SHEARCORE_FINALIZE)(IShearcore** handle);
typedef int(__stdcall* SHEARCORE_REGISTERCALLBACK)(IShearcore* handle, ENGINE_CALLBACK callback, void* context);
typedef int(__stdcall* SHEARCORE_UNREGISTERCALLBACK)(IShearcore* handle);
