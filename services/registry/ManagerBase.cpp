/*
 * Carries an engine library from loading to unloading. LoadEngine loads it, binds the four shared
 * exports and then the manager's own, and calls Initialize last, so a handle exists only once
 * everything is bound. A failure at any of these steps goes back through UnloadEngine, which
 * leaves the object empty and ready for another load.
 */
#include "ManagerBase.h"

CManagerBase::CManagerBase()
    : m_module(nullptr), m_handle(nullptr), m_initialize(nullptr), m_finalize(nullptr),
      m_registerCallback(nullptr), m_unregisterCallback(nullptr)
{
}

CManagerBase::~CManagerBase()
{
    CManagerBase::UnloadEngine();
}

int CManagerBase::RegisterCallback(ENGINE_CALLBACK callback, void* context)
{
    if (!m_handle || !m_registerCallback)
        return ENGINE_ERR_UNAVAILABLE;
    return m_registerCallback(m_handle, callback, context);
}

int CManagerBase::UnregisterCallback()
{
    if (!m_handle || !m_unregisterCallback)
        return ENGINE_ERR_UNAVAILABLE;
    return m_unregisterCallback(m_handle);
}

FARPROC CManagerBase::Bind(const char* name) const
{
    return m_module ? GetProcAddress(m_module, name) : nullptr;
}

int CManagerBase::Load(void* initArg, const std::wstring& path)
{
    if (path.empty())
        return ENGINE_ERR_ARGUMENT;
    // Drops the library of an earlier load first; otherwise its handle and module reference would
    // be overwritten and lost.
    if (m_module)
        CManagerBase::UnloadEngine();
    m_module = LoadLibraryW(path.c_str());
    if (!m_module)
        return ENGINE_ERR_UNAVAILABLE;
    m_initialize = reinterpret_cast<PFN_Initialize>(Bind("Initialize"));
    m_finalize = reinterpret_cast<PFN_Finalize>(Bind("Finalize"));
    m_registerCallback = reinterpret_cast<PFN_RegisterCallback>(Bind("RegisterCallback"));
    m_unregisterCallback = reinterpret_cast<PFN_UnregisterCallback>(Bind("UnregisterCallback"));
    if (!m_initialize || !m_finalize || !m_registerCallback || !m_unregisterCallback) {
        CManagerBase::UnloadEngine();
        return ENGINE_ERR_UNAVAILABLE;
    }
    // Loaded and bound but without a handle: LoadEngine relies on this to bind further exports
    // before it calls InitEngine.
    if (!initArg)
        return 1;
    return InitEngine(initArg);
}

int CManagerBase::InitEngine(void* initArg)
{
    if (!m_initialize)
        return ENGINE_ERR_UNAVAILABLE;
    m_handle = m_initialize(initArg);
    if (!m_handle) {
        CManagerBase::UnloadEngine();
        return 0;
    }
    return 1;
}

int CManagerBase::LoadEngine(const std::wstring& folder, const wchar_t* library, void* initArg,
                             const char* const* exports, size_t count, FARPROC* fields)
{
    std::wstring path = folder + L"\\" + library;
    // The qualified name avoids virtual dispatch, which would enter the derived Load and come back
    // here without end.
    if (CManagerBase::Load(nullptr, path) != 1)
        return ENGINE_ERR_UNAVAILABLE;
    // A count of 0 skips the binding for managers that call an engine object. When Initialize
    // gives no handle, InitEngine has already unloaded, and the second unload changes nothing.
    if ((count && !BindExports(m_module, exports, count, fields)) || InitEngine(initArg) != 1) {
        CManagerBase::UnloadEngine();
        return ENGINE_ERR_UNAVAILABLE;
    }
    return 1;
}

void CManagerBase::UnloadEngine()
{
    // Must run before FreeLibrary, since the Finalize code lives in the library. The null tests
    // and resets make repeated calls harmless.
    if (m_handle && m_finalize)
        m_finalize(&m_handle);
    m_handle = nullptr;
    if (m_module) {
        FreeLibrary(m_module);
        m_module = nullptr;
    }
    m_initialize = nullptr;
    m_finalize = nullptr;
    m_registerCallback = nullptr;
    m_unregisterCallback = nullptr;
}

bool BindExports(HMODULE module, const char* const* names, size_t count, FARPROC* fields)
{
    bool all = true;
    for (size_t i = 0; i < count; ++i) {
        // Goes on after a missing export so that each field is overwritten and none keeps a
        // pointer from an earlier library.
        fields[i] = module ? GetProcAddress(module, names[i]) : nullptr;
        if (!fields[i])
            all = false;
    }
    return all;
}
