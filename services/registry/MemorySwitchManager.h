/*
 * Declares a manager whose IMemorySwitchManager side serves callers and whose private CManagerBase
 * side serves the registry, both sharing one engine handle and one table of exports.
 */
#pragma once
// Manager of the memory-switch engine (Dipcore): binds the library's operation exports and
// calls them with the engine handle first.
#include "ManagerBase.h"
#include "services/ISettingManagers.h"

class CMemorySwitchManager : public IMemorySwitchManager, private CManagerBase {
public:
    CMemorySwitchManager();
    ~CMemorySwitchManager() override;
    CManagerBase* Base() { return this; }
    // Goes through IMemorySwitchManager because the object contains two IManagerBase parts and the
    // conversion would otherwise be ambiguous.
    IManagerBase* Primary() { return static_cast<IMemorySwitchManager*>(this); }

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }
    int Load(void* initArg, const std::wstring& folder) override;

    int ModeIn() override;
    int ModeOut() override;
    int Set(const MemorySwitchRecord* records, uint32_t count) override;
    int Get(uint8_t number, uint8_t bits[8]) override;
    int GetCommand(uint8_t type, const uint8_t* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) override;

private:
    // Overwritten as an array of FARPROC during Load, so a new operation needs its field, its name
    // in kExports and the count of 5 changed together.
    struct Exports {
        int(__stdcall* ModeIn)(void*);
        int(__stdcall* ModeOut)(void*);
        int(__stdcall* Set)(void*, const MemorySwitchRecord*, uint32_t);
        int(__stdcall* Get)(void*, uint8_t, uint8_t*);
        int(__stdcall* GetCommand)(void*, uint8_t, const uint8_t*, uint32_t, uint8_t*, uint32_t*);
    } m_x;
    static_assert(sizeof(Exports) == 5 * sizeof(FARPROC), "one field per export");
};
