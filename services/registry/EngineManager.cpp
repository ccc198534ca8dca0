/*
 * Keeps one manager per engine id in m_entries and shares it among all holders. GetManager creates
 * and loads a manager on the first request and raises its count; Release lowers the count and
 * destroys the manager when no holder is left. These and HolderCount work under m_lock, which is
 * also held while a library loads or unloads, so other threads wait for that to end.
 */
#include "EngineManager.h"

#include "DMManager.h"
#include "DeviceInfoManager.h"
#include "ManagerBase.h"
#include "PeripheralEquipmentManager.h"
#include "PrinterStatusManager.h"
#include "PrinterTestManager.h"
#include "RealTimeCmdManager.h"
#include "CustomizeValueManager.h"
#include "CutPaperCtrlManager.h"
#include "MemorySwitchManager.h"
#include "ReceiptEnhanceManager.h"

namespace {

// Holds the critical section for the life of a scope, so each early return in the registry's
// methods also leaves it.
class CLock {
public:
    explicit CLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~CLock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION& m_cs;
};

// Returns two pointers to one object: base for loading and deleting, primary for callers. They can
// hold different addresses, so one must not be used in place of the other.
template <class T>
void Make(CManagerBase** base, IManagerBase** primary)
{
    T* m = new T();
    *base = m->Base();
    *primary = m->Primary();
}

}  // namespace

CEngineManager::CEngineManager() : m_initArg(nullptr)
{
    InitializeCriticalSection(&m_lock);
}

CEngineManager::~CEngineManager()
{
    // Holder counts are ignored here: pointers still held by callers are invalid afterwards. The
    // lock is not taken, so no other thread may be using the registry.
    for (auto& e : m_entries) {
        e.second.base->UnloadEngine();
        delete e.second.base;
    }
    m_entries.clear();
    DeleteCriticalSection(&m_lock);
}

bool CEngineManager::CreateManager(int engineId, CManagerBase** base, IManagerBase** primary)
{
    switch (engineId) {
    case ENGINE_DEVICE_INFO:          Make<CDeviceInfoManager>(base, primary); return true;
    case ENGINE_DEVICE_MANAGEMENT:    Make<CDMManager>(base, primary); return true;
    case ENGINE_CUSTOMIZE_VALUE:      Make<CCustomizeValueManager>(base, primary); return true;
    case ENGINE_MEMORY_SWITCH:        Make<CMemorySwitchManager>(base, primary); return true;
    case ENGINE_CUT_PAPER_CTRL:       Make<CCutPaperCtrlManager>(base, primary); return true;
    case ENGINE_REAL_TIME_CMD:        Make<CRealTimeCmdManager>(base, primary); return true;
    case ENGINE_PRINTER_STATUS:       Make<CPrinterStatusManager>(base, primary); return true;
    case ENGINE_RECEIPT_ENHANCE:      Make<CReceiptEnhanceManager>(base, primary); return true;
    case ENGINE_PRINTER_TEST:         Make<CPrinterTestManager>(base, primary); return true;
    case ENGINE_PERIPHERAL_EQUIPMENT: Make<CPeripheralEquipmentManager>(base, primary); return true;
    default: return false;
    }
}

int CEngineManager::GetManager(int engineId, IManagerBase** out)
{
    if (!out)
        return ENGINE_MGR_NULL_OUT;
    CLock lock(m_lock);
    auto it = m_entries.find(engineId);
    if (it == m_entries.end()) {
        CManagerBase* base = nullptr;
        IManagerBase* primary = nullptr;
        if (!CreateManager(engineId, &base, &primary))
            return ENGINE_MGR_UNKNOWN_ID;
        // Virtual call into the manager's own Load, which takes the folder. On failure no entry is
        // stored, so the next request tries again from the start.
        if (base->Load(m_initArg, m_folder) != 1) {
            delete base;
            return ENGINE_MGR_LOAD_FAILED;
        }
        // Starts at 0 because the increment below counts the first holder as well as later ones.
        it = m_entries.emplace(engineId, Entry{base, primary, 0}).first;
    }
    ++it->second.count;
    *out = it->second.primary;
    return 0;
}

int CEngineManager::Release(int engineId)
{
    CLock lock(m_lock);
    auto it = m_entries.find(engineId);
    if (it == m_entries.end())
        return ENGINE_MGR_UNKNOWN_ID;
    // With two holders the first Release goes from 2 to 1 and keeps the library; the second
    // reaches 0 and unloads it.
    if (--it->second.count < 1) {
        it->second.base->UnloadEngine();
        delete it->second.base;
        m_entries.erase(it);
    }
    return 0;
}

int CEngineManager::HolderCount(int engineId)
{
    CLock lock(m_lock);
    auto it = m_entries.find(engineId);
    return it == m_entries.end() ? 0 : it->second.count;
}
