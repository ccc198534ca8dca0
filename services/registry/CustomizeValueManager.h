/*
 * Joins a public interface to a privately inherited CManagerBase, which does the loading and holds
 * the callback functions. Callers use the interface, while Base and Primary hand out the two sides
 * of the same object.
 */
#pragma once
// Manager of the customize-value engine (Tailorcore): binds the library's operation exports
// and calls them with the engine handle first.
#include "ManagerBase.h"
#include "services/ISettingManagers.h"

class CCustomizeValueManager : public ICustomizeValueManager, private CManagerBase {
public:
    CCustomizeValueManager();
    ~CCustomizeValueManager() override;
    // The base is private, so this conversion compiles only inside the class; outsiders need this
    // method to get the pointer.
    CManagerBase* Base() { return this; }
    IManagerBase* Primary() { return static_cast<ICustomizeValueManager*>(this); }

    // The qualified name matters: a plain RegisterCallback would call this override again without
    // end.
    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }
    int Load(void* initArg, const std::wstring& folder) override;

    int ModeIn() override;
    int ModeOut() override;
    int Set(const CustomizeValueEntry* entries, uint32_t count) override;
    int SetSP(const CustomizeValueEntry* entries, uint32_t count) override;
    int Get(uint8_t number, uint16_t* value) override;
    int GetPrintStartPosition(int* position) override;
    int GetSP(uint8_t number, uint16_t* value) override;
    int IsSupport(uint8_t number) override;
    int IsSupportSP(uint8_t number) override;
    int GetCommand(uint8_t type, uint8_t number, int16_t value, uint8_t* out, uint32_t* inoutSize) override;

private:
    // Filled as an array of FARPROC, so the fields may hold nothing but function pointers, in the
    // order of kExports.
    struct Exports {
        int(__stdcall* ModeIn)(void*);
        int(__stdcall* ModeOut)(void*);
        int(__stdcall* Set)(void*, const CustomizeValueEntry*, uint32_t);
        int(__stdcall* SetSP)(void*, const CustomizeValueEntry*, uint32_t);
        int(__stdcall* Get)(void*, uint8_t, uint16_t*);
        int(__stdcall* GetSP)(void*, uint8_t, uint16_t*);
        int(__stdcall* IsSupport)(void*, uint8_t);
        int(__stdcall* IsSupportSP)(void*, uint8_t);
        int(__stdcall* GetCommand)(void*, uint8_t, uint8_t, int16_t, uint8_t*, uint32_t*);
        int(__stdcall* GetPrintStartPosition)(void*, int*);
    } m_x;
    // Catches an added or removed field, but not two swapped ones.
    static_assert(sizeof(Exports) == 10 * sizeof(FARPROC), "one field per export");
};
