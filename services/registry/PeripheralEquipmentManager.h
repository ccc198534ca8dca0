/*
 * Forwards four operations to the object that Annexcore's Initialize returned, each to the slot of
 * the same number.
 */
#pragma once
// Manager of the peripheral-equipment engine (Annexcore), which hands out the barcode reader.
#include "EngineObjectManager.h"
#include "services/IOutsideEngines.h"
#include "services/IOutsideManagers.h"

class CPeripheralEquipmentManager : public IPeripheralEquipmentManager,
                                    private CEngineObjectManager<IAnnexcoreEngine> {
public:
    // Only the pointer to the name is stored, so it must outlive the manager, as a string literal
    // does.
    CPeripheralEquipmentManager() : CEngineObjectManager(L"Annexcore.dll") {}
    ENGINE_OBJECT_MANAGER_BODY(IPeripheralEquipmentManager)

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }

    // Without a loaded engine the macro returns ENGINE_ERR_UNAVAILABLE and does not evaluate the
    // arguments.
    int Op3(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot3(a, b)); }
    int Op4(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot4(a)); }
    int Op5(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot5(a)); }
    int Op6(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e, uintptr_t f) override
    {
        return ENGINE_OBJECT_CALL(Slot6(a, b, c, d, e, f));
    }
};
