#pragma once
// The common part of every engine manager: loads one engine library, binds the four exports
// every engine library has, and initialises the engine with the communication object.
#include <windows.h>

#include "services/IEngineManager.h"

#include <string>

class CManagerBase : public IManagerBase {
public:
    CManagerBase();
    ~CManagerBase() override;

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override;
    int UnregisterCallback() override;
    // Loads the library at path and binds the shared exports; initialises the engine when
    // initArg is not null. Derived managers take the engine folder instead of the path.
    virtual int Load(void* initArg, const std::wstring& path);
    // Finalises the engine and frees the library.
    void UnloadEngine();

    void* Handle() const { return m_handle; }

protected:
    typedef void*(__stdcall* PFN_Initialize)(void* initArg);
    typedef void(__stdcall* PFN_Finalize)(void** handle);
    typedef int(__stdcall* PFN_RegisterCallback)(void* handle, ENGINE_CALLBACK callback, void* context);
    typedef int(__stdcall* PFN_UnregisterCallback)(void* handle);

    // 1 with an engine handle, 0 (library unloaded) when Initialize gave none, -5002 unbound.
    int InitEngine(void* initArg);
    // A derived load: folder\library, the shared exports, then the manager's own exports
    // (count of them into consecutive fields, all required), then the engine initialised with
    // initArg even when it is null. 1, or -5002 with nothing left loaded.
    int LoadEngine(const std::wstring& folder, const wchar_t* library, void* initArg,
                   const char* const* exports = nullptr, size_t count = 0, FARPROC* fields = nullptr);
    FARPROC Bind(const char* name) const;

    HMODULE m_module;
    void* m_handle;
    PFN_Initialize m_initialize;
    PFN_Finalize m_finalize;
    PFN_RegisterCallback m_registerCallback;
    PFN_UnregisterCallback m_unregisterCallback;
};

// Binds every named export of a manager into consecutive function-pointer fields.
// False when any is missing.
bool BindExports(HMODULE module, const char* const* names, size_t count, FARPROC* fields);
