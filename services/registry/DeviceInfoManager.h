/*
 * Declares a manager with two faces: callers use the IDeviceInfoManager side, while the registry
 * loads, unloads and deletes it through the CManagerBase side. Both sides lead to the same object,
 * so they share one library and one engine handle. The operations go through a table of function
 * pointers that the folder-taking Load fills.
 */
#pragma once
// Manager of the device-information engine (Identcore): calls the library's exports with the
// engine handle first.
#include "ManagerBase.h"
#include "services/IOutsideManagers.h"

class CDeviceInfoManager : public IDeviceInfoManager, private CManagerBase {
public:
    CDeviceInfoManager();
    ~CDeviceInfoManager() override;
    // CManagerBase is a private base, so the conversion has to be made inside the class.
    CManagerBase* Base() { return this; }
    // Both bases bring their own IManagerBase, so a bare this would be ambiguous; the cast picks
    // the one callers can turn back into IDeviceInfoManager.
    IManagerBase* Primary() { return static_cast<IDeviceInfoManager*>(this); }

    // One override serves both inherited declarations. The qualified name reaches the base code;
    // without it the function would call itself.
    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }
    int Load(void* initArg, const std::wstring& folder) override;

    int GetJOSNParser(uint32_t a, uint32_t b) override;
    int Load() override;
    int Unload() override;
    int IsLoad() override;
    int GetCommand(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f) override;
    int ModeIn() override;
    int ModeOut() override;
    int SetDeviceInfo(uint32_t a) override;
    int GetValueLength(const std::string& key, uint32_t* length) override;
    int GetIntValue(const std::string& key, int* value) override;
    int GetValue(const std::string& key, char* buffer, uint32_t size) override;
    int SetBlockData(const std::string& a, const std::string& b, uint32_t c, uint32_t d, uint32_t e) override;
    int GetBlockData(const std::string& a, const std::string& b, uint32_t c, uint32_t d, uint32_t e, uint8_t f) override;
    int DeleteBlockData(const std::string& a, const std::string& b) override;
    int GetBlockDataInfo(uint32_t a) override;
    int SetLoadOption(bool option) override;
    int SetValue(const std::string& key, const std::string& value, uint32_t c) override;

private:
    void ClearExports();

    // Filled as a plain array of FARPROC, so the field order must follow kExports and nothing but
    // function pointers may be added.
    struct Exports {
        int(__stdcall* GetJOSNParser)(void*, uint32_t, uint32_t);
        int(__stdcall* Load)(void*, int);
        int(__stdcall* Unload)(void*);
        int(__stdcall* IsLoad)(void*);
        int(__stdcall* GetValueLength)(void*, const char*, uint32_t, uint32_t*);
        int(__stdcall* GetValue)(void*, const char*, uint32_t, char*, uint32_t);
        int(__stdcall* SetValue)(void*, const char*, uint32_t, const char*, uint32_t, uint32_t);
        int(__stdcall* SetDeviceInfo)(void*, uint32_t);
        int(__stdcall* ModeIn)(void*);
        int(__stdcall* ModeOut)(void*);
        int(__stdcall* GetCommand)(void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
        int(__stdcall* SetBlockData)(void*, const char*, uint32_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t);
        int(__stdcall* GetBlockData)(void*, const char*, uint32_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t, int);
        int(__stdcall* DeleteBlockData)(void*, const char*, uint32_t, const char*, uint32_t);
        int(__stdcall* GetBlockDataInfo)(void*, uint32_t);
    } m_x;
    // Catches a field added or removed without a matching count, but not two fields that changed
    // places.
    static_assert(sizeof(Exports) == 15 * sizeof(FARPROC), "one field per export");
    // Read at the time of each Load() or GetBlockData call, so a change affects later calls only.
    bool m_loadOption;
};
