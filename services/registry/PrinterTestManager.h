/*
 * Passes thirteen operations to the object that Probecore's Initialize returned, shifting the
 * numbers by two up to Op11, so Op1 calls Slot3 and Op11 calls Slot13.
 */
#pragma once
// Manager of the printer-test engine (Probecore). Its interface has no base: slot 1 is its
// first operation. Slots cross at the end: 12->15, 13->14.
#include "EngineObjectManager.h"
#include "services/IOutsideEngines.h"
#include "services/IOutsideManagers.h"

class CPrinterTestManager : public IPrinterTestManager, private CEngineObjectManager<IProbecoreEngine> {
public:
    CPrinterTestManager() : CEngineObjectManager(L"Probecore.dll") {}
    // As the interface has no base, the pointer from Primary is a reinterpreted
    // IPrinterTestManager: it must be cast back to that type before a method is called on it.
    ENGINE_OBJECT_MANAGER_BODY(IPrinterTestManager)

    int Op1() override { return ENGINE_OBJECT_CALL(Slot3()); }
    int Op2(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot4(a)); }
    int Op3(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot5(a, b)); }
    int Op4(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot6(a, b)); }
    int Op5(uintptr_t a, uintptr_t b, uintptr_t c) override { return ENGINE_OBJECT_CALL(Slot7(a, b, c)); }
    int Op6(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot8(a)); }
    int Op7(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot9(a, b)); }
    int Op8() override { return ENGINE_OBJECT_CALL(Slot10()); }
    int Op9(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot11(a)); }
    int Op10(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot12(a, b)); }
    int Op11(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot13(a, b)); }
    // The last two cross instead of following the shift. The argument counts agree with this: one
    // for Slot15, two for Slot14.
    int Op12(uintptr_t a) override { return ENGINE_OBJECT_CALL(Slot15(a)); }
    int Op13(uintptr_t a, uintptr_t b) override { return ENGINE_OBJECT_CALL(Slot14(a, b)); }
};
