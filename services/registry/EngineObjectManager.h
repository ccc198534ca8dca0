#pragma once
// The shared part of the managers that call an engine object slot by slot: the library's
// Initialize returns the object, and each manager operation calls the object's operation.
#include "ManagerBase.h"

template <class Engine>
class CEngineObjectManager : protected CManagerBase {
protected:
    explicit CEngineObjectManager(const wchar_t* library) : m_library(library) {}

    int LoadObject(void* initArg, const std::wstring& folder)
    {
        return LoadEngine(folder, m_library, initArg);
    }
    Engine* Object() const { return static_cast<Engine*>(m_handle); }

private:
    const wchar_t* m_library;
};

// Forwards to the engine object's slot, or -5002 without one.
#define ENGINE_OBJECT_CALL(call) (Object() ? Object()->call : ENGINE_ERR_UNAVAILABLE)

// The lines every engine-object manager class has.
#define ENGINE_OBJECT_MANAGER_BODY(Interface)                                                  \
    CManagerBase* Base() { return this; }                                                      \
    IManagerBase* Primary() { return reinterpret_cast<IManagerBase*>(static_cast<Interface*>(this)); } \
    int Load(void* initArg, const std::wstring& folder) override { return LoadObject(initArg, folder); }
