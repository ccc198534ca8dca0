/*
 * Forwards logo and command operations to the IPolishcore object that the library's Initialize
 * returned, passing pointers and counts on unchanged and returning the engine's own result.
 */
#pragma once
// Manager of the receipt-enhancement engine (Polishcore): slot n calls the engine object's
// slot n.
#include "EngineObjectManager.h"
#include "polishcore/IPolishcore.h"
#include "services/ISettingManagers.h"

class CReceiptEnhanceManager : public IReceiptEnhanceManager, private CEngineObjectManager<IPolishcore> {
public:
    CReceiptEnhanceManager() : CEngineObjectManager(L"Polishcore.dll") {}
    ENGINE_OBJECT_MANAGER_BODY(IReceiptEnhanceManager)

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }

    // Called on the engine object, not on this manager, so the equal names do not recurse. Without
    // an object the result is ENGINE_ERR_UNAVAILABLE.
    int CancelLogo(int kind) override { return ENGINE_OBJECT_CALL(CancelLogo(kind)); }
    int GetLogo(LogoRecord* record) override { return ENGINE_OBJECT_CALL(GetLogo(record)); }
    int SetLogo(const LogoRecord* record) override { return ENGINE_OBJECT_CALL(SetLogo(record)); }
    int GetLogoExtended(LogoExtendedPair* pairs, uint32_t count) override { return ENGINE_OBJECT_CALL(GetLogoExtended(pairs, count)); }
    int SetLogoExtended(const LogoExtendedPair* pairs, uint32_t count) override { return ENGINE_OBJECT_CALL(SetLogoExtended(pairs, count)); }
    // The arguments are not checked here; without an engine, out and inoutSize stay as the caller
    // left them.
    int GetCommand(uint8_t type, const void* data, uint32_t count, uint8_t* out, uint32_t* inoutSize) override
    {
        return ENGINE_OBJECT_CALL(GetCommand(type, data, count, out, inoutSize));
    }
};
