#pragma once
// The engine registry: one reference-counted manager per engine id.
#include <cstdint>
#include <string>

// Stored by the engines and never called.
typedef int(__stdcall* ENGINE_CALLBACK)(int event, void* context);

enum EngineId : int {
    ENGINE_DEVICE_INFO          = 1,
    ENGINE_DEVICE_MANAGEMENT    = 2,
    ENGINE_CUSTOMIZE_VALUE      = 3,
    ENGINE_MEMORY_SWITCH        = 4,
    ENGINE_CUT_PAPER_CTRL       = 6,
    ENGINE_REAL_TIME_CMD        = 7,
    ENGINE_PRINTER_STATUS       = 8,
    ENGINE_RECEIPT_ENHANCE      = 9,
    ENGINE_PRINTER_TEST         = 10,
    ENGINE_PERIPHERAL_EQUIPMENT = 11,
};

// Results of GetManager beside 0.
enum : int {
    ENGINE_MGR_NULL_OUT    = -1,
    ENGINE_MGR_UNKNOWN_ID  = -2,
    ENGINE_MGR_LOAD_FAILED = 0x7FFFFFFF,
};

// Manager results beside the engine's own.
enum : int {
    ENGINE_ERR_ARGUMENT    = -5000,
    ENGINE_ERR_UNAVAILABLE = -5002,
};

// The base of every manager interface but the printer-test manager's.
class IManagerBase {
public:
    virtual ~IManagerBase() {}
    virtual int RegisterCallback(ENGINE_CALLBACK callback, void* context) = 0;
    virtual int UnregisterCallback() = 0;
};

class IEngineManager {
public:
    virtual ~IEngineManager() {}
    // Hands out the manager's primary interface; convert it with ManagerCast.
    virtual int GetManager(int engineId, IManagerBase** out) = 0;
    virtual int Release(int engineId) = 0;
};

// The handed-out pointer is the manager's primary interface, the first base of the
// manager object, so it converts to the interface of its id by address.
template <class T>
inline T* ManagerCast(IManagerBase* manager)
{
    return reinterpret_cast<T*>(manager);
}
