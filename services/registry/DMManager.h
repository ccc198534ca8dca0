/*
 * Pairs the IDMManager interface with a private CManagerBase and a table of seven function
 * pointers. Operations go through the table, callback registration through the base.
 */
#pragma once
// Manager of the device-management engine (Wardcore): calls the library's exports with the
// engine handle first. Nothing in the suite asks for it; it loads only when asked.
#include "ManagerBase.h"
#include "services/IOutsideManagers.h"

class CDMManager : public IDMManager, private CManagerBase {
public:
    CDMManager();
    ~CDMManager() override;
    CManagerBase* Base() { return this; }
    // The object has two base parts, and the cast picks the interface side explicitly.
    IManagerBase* Primary() { return static_cast<IDMManager*>(this); }

    // Qualified so that it reaches the base and not itself.
    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }
    int Load(void* initArg, const std::wstring& folder) override;

    int InitializeDM() override;
    int GetStatus(uint32_t a) override;
    int ModeIn() override;
    int ModeOut() override;
    int SetMemorySwitch(uint32_t a, uint32_t b) override;
    int GetCommand(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) override;
    int RunTest(uint32_t a, uint32_t b, uint32_t c) override;

private:
    // Each signature starts with the engine handle. Types are not checked against the library, so
    // a wrong one compiles and fails only when called.
    struct Exports {
        int(__stdcall* InitializeDM)(void*);
        int(__stdcall* GetStatus)(void*, uint32_t);
        int(__stdcall* ModeIn)(void*);
        int(__stdcall* ModeOut)(void*);
        int(__stdcall* SetMemorySwitch)(void*, uint32_t, uint32_t);
        int(__stdcall* GetCommand)(void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
        int(__stdcall* RunTest)(void*, uint32_t, uint32_t, uint32_t);
    } m_x;
    // Compares the size alone; the order has to be kept by hand.
    static_assert(sizeof(Exports) == 7 * sizeof(FARPROC), "one field per export");
};
