/*
 * Forwards two operations to the object that Gaugecore's Initialize returned, keeping the slot
 * numbers.
 */
#pragma once
// Manager of the printer-status engine (Gaugecore). Nothing in the suite asks for it.
#include "EngineObjectManager.h"
#include "services/IOutsideEngines.h"
#include "services/IOutsideManagers.h"

class CPrinterStatusManager : public IPrinterStatusManager, private CEngineObjectManager<IGaugecoreEngine> {
public:
    CPrinterStatusManager() : CEngineObjectManager(L"Gaugecore.dll") {}
    // Supplies Base, Primary and the Load that takes a folder; the registry needs all three to
    // create and load the manager.
    ENGINE_OBJECT_MANAGER_BODY(IPrinterStatusManager)

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }

    int Op3(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot3(a, b)); }
    int Op4(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot4(a, b)); }
};
