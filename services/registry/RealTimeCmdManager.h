/*
 * Forwards five operations to the object that Rapidcore's Initialize returned, in an order that
 * differs from the engine's own.
 */
#pragma once
// Manager of the real-time command engine (Rapidcore). Manager slots cross to engine slots:
// 3->3, 4->5, 5->7, 6->6, 7->4.
#include "EngineObjectManager.h"
#include "services/IOutsideEngines.h"
#include "services/IOutsideManagers.h"

class CRealTimeCmdManager : public IRealTimeCmdManager, private CEngineObjectManager<IRapidcoreEngine> {
public:
    CRealTimeCmdManager() : CEngineObjectManager(L"Rapidcore.dll") {}
    ENGINE_OBJECT_MANAGER_BODY(IRealTimeCmdManager)

    int RegisterCallback(ENGINE_CALLBACK callback, void* context) override { return CManagerBase::RegisterCallback(callback, context); }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }

    int Op3(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot3(a)); }
    // Slot3 and Slot5 both take one argument, and Slot6 and Slot7 both take three, so the compiler
    // would accept a swapped pair; the mapping has to be checked by hand.
    int Op4(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot5(a)); }
    int Op5(uintptr_t a, uintptr_t b, uintptr_t c) override { return ENGINE_OBJECT_CALL(Slot7(a, b, c)); }
    int Op6(uintptr_t a, uintptr_t b, uintptr_t c) override { return ENGINE_OBJECT_CALL(Slot6(a, b, c)); }
    int Op7(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot4(a, b)); }
};
