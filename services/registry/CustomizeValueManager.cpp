/*
 * Forwards each operation to a function pointer in m_x, with the engine handle as first argument.
 * Load passes the export names and m_x to LoadEngine; before that the table is zeroed and calls
 * return ENGINE_ERR_UNAVAILABLE.
 */
#include "CustomizeValueManager.h"

#include <cstring>

namespace {
// The order must match the fields of Exports, since the struct is handed over as a plain array:
// "Get" at index 4 belongs to the fifth field.
const char* const kExports[] = {
    "ModeIn", "ModeOut", "Set", "SetSP", "Get", "GetSP", "IsSupport", "IsSupportSP", "GetCommand",
    "GetPrintStartPosition",
};
}  // namespace

CCustomizeValueManager::CCustomizeValueManager()
{
    std::memset(&m_x, 0, sizeof m_x);
}

CCustomizeValueManager::~CCustomizeValueManager()
{
    // The engine goes first, then the pointers into its library are cleared.
    CManagerBase::UnloadEngine();
    std::memset(&m_x, 0, sizeof m_x);
}

int CCustomizeValueManager::Load(void* initArg, const std::wstring& folder)
{
    return LoadEngine(folder, L"Tailorcore.dll", initArg, kExports, 10, reinterpret_cast<FARPROC*>(&m_x));
}

// Tests the single pointer too, so one absent export disables one call. The ## drops the comma
// when there are no further arguments, as in ModeIn.
#define CV_CALL(fn, ...) \
    ((!m_handle || !m_x.fn) ? ENGINE_ERR_UNAVAILABLE : m_x.fn(m_handle, ##__VA_ARGS__))

int CCustomizeValueManager::ModeIn() { return CV_CALL(ModeIn); }
int CCustomizeValueManager::ModeOut() { return CV_CALL(ModeOut); }
int CCustomizeValueManager::Set(const CustomizeValueEntry* e, uint32_t n) { return CV_CALL(Set, e, n); }
int CCustomizeValueManager::SetSP(const CustomizeValueEntry* e, uint32_t n) { return CV_CALL(SetSP, e, n); }
int CCustomizeValueManager::Get(uint8_t number, uint16_t* value) { return CV_CALL(Get, number, value); }
int CCustomizeValueManager::GetPrintStartPosition(int* position) { return CV_CALL(GetPrintStartPosition, position); }
int CCustomizeValueManager::GetSP(uint8_t number, uint16_t* value) { return CV_CALL(GetSP, number, value); }
int CCustomizeValueManager::IsSupport(uint8_t number) { return CV_CALL(IsSupport, number); }
int CCustomizeValueManager::IsSupportSP(uint8_t number) { return CV_CALL(IsSupportSP, number); }
int CCustomizeValueManager::GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize)
{
    return CV_CALL(GetCommand, type, number, value, out, inoutSize);
}
