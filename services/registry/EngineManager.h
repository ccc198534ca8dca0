#pragma once
// The engine registry: creates the manager of an engine id and loads its library on the first
// request, counts the holders, and unloads the library when the last holder lets go.
#include <windows.h>

#include "services/IEngineManager.h"

#include <map>
#include <string>

class CManagerBase;

class CEngineManager : public IEngineManager {
public:
    CEngineManager();
    ~CEngineManager() override;

    // The folder of the engine libraries and the argument every engine is initialised with
    // (the IVQCommEx view of the communication object, or null without one).
    void SetEngineFolder(const std::wstring& folder) { m_folder = folder; }
    void SetInitArg(void* initArg) { m_initArg = initArg; }

    int GetManager(int engineId, IManagerBase** out) override;
    int Release(int engineId) override;

    // The number of holders of an id (0 when it has no entry).
    int HolderCount(int engineId);

private:
    struct Entry {
        CManagerBase* base;
        IManagerBase* primary;
        int count;
    };

    static bool CreateManager(int engineId, CManagerBase** base, IManagerBase** primary);

    std::wstring m_folder;
    void* m_initArg;
    std::map<int, Entry> m_entries;
    CRITICAL_SECTION m_lock;
};
