/*
 * Hands the library's export names and the m_x table to LoadEngine, then sends each operation
 * through the matching pointer.
 */
#include "DMManager.h"

#include <cstring>

namespace {
// Same order as the fields of Exports; a new export needs a name here, a field there and a higher
// count in Load.
const char* const kExports[] = {
    "InitializeDM", "GetStatus", "ModeIn", "ModeOut", "SetMemorySwitch", "GetCommand", "RunTest",
};
}  // namespace

CDMManager::CDMManager()
{
    std::memset(&m_x, 0, sizeof m_x);
}

CDMManager::~CDMManager()
{
    // Unloads before the pointers into the library are wiped.
    CManagerBase::UnloadEngine();
    std::memset(&m_x, 0, sizeof m_x);
}

int CDMManager::Load(void* initArg, const std::wstring& folder)
{
    return LoadEngine(folder, L"Wardcore.dll", initArg, kExports, 7, reinterpret_cast<FARPROC*>(&m_x));
}

// Without a handle or the wanted export, the arguments are not even evaluated and
// ENGINE_ERR_UNAVAILABLE comes back.
#define DM_CALL(fn, ...) \
    ((!m_handle || !m_x.fn) ? ENGINE_ERR_UNAVAILABLE : m_x.fn(m_handle, ##__VA_ARGS__))

int CDMManager::InitializeDM() { return DM_CALL(InitializeDM); }
int CDMManager::GetStatus(uint32_t a) { return DM_CALL(GetStatus, a); }
int CDMManager::ModeIn() { return DM_CALL(ModeIn); }
int CDMManager::ModeOut() { return DM_CALL(ModeOut); }
int CDMManager::SetMemorySwitch(uint32_t a, uint32_t b) { return DM_CALL(SetMemorySwitch, a, b); }
int CDMManager::GetCommand(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) { return DM_CALL(GetCommand, a, b, c, d, e); }
int CDMManager::RunTest(uint32_t a, uint32_t b, uint32_t c) { return DM_CALL(RunTest, a, b, c); }
