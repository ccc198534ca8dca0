/*
 * Loads Dipcore with its five operation exports and forwards each operation to the matching one,
 * returning the engine's result unchanged.
 */
#include "MemorySwitchManager.h"

#include <cstring>

namespace {
// Order must match the fields of Exports, which are filled by position.
const char* const kExports[] = {"ModeIn", "ModeOut", "Set", "Get", "GetCommand"};
}  // namespace

CMemorySwitchManager::CMemorySwitchManager()
{
    std::memset(&m_x, 0, sizeof m_x);
}

CMemorySwitchManager::~CMemorySwitchManager()
{
    CManagerBase::UnloadEngine();
    std::memset(&m_x, 0, sizeof m_x);
}

int CMemorySwitchManager::Load(void* initArg, const std::wstring& folder)
{
    return LoadEngine(folder, L"Dipcore.dll", initArg, kExports, 5, reinterpret_cast<FARPROC*>(&m_x));
}

// The handle test comes first because m_x keeps its old pointers after UnloadEngine; only a live
// handle shows that they can still be called.
#define MS_CALL(fn, ...) \
    ((!m_handle || !m_x.fn) ? ENGINE_ERR_UNAVAILABLE : m_x.fn(m_handle, ##__VA_ARGS__))

int CMemorySwitchManager::ModeIn() { return MS_CALL(ModeIn); }
int CMemorySwitchManager::ModeOut() { return MS_CALL(ModeOut); }
int CMemorySwitchManager::Set(const MemorySwitchRecord* r, uint32_t n) { return MS_CALL(Set, r, n); }
int CMemorySwitchManager::Get(uint8_t number, uint8_t bits[8]) { return MS_CALL(Get, number, bits); }
int CMemorySwitchManager::GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize)
{
    return MS_CALL(GetCommand, type, data, count, out, inoutSize);
}
