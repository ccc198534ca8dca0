/*
 * Opens the barcode reader dialog from Prepare, with the two engine managers that SetEngineManager
 * takes and the destructor gives back.
 */
#include "BarcodeScannerTester.h"

#include "BarcodeScannerTestDlg.h"
#include "services/HostDataBlock.h"
#include "services/IOutsideManagers.h"

namespace {
const uint32_t kEnglish = 0x409;
} // namespace

CBarcodeScannerTester::CBarcodeScannerTester(HWND owner, const HostDataBlock* host) : owner_(owner)
{
    if (host && texts_.OpenLanguageFile(host->languageFolder, static_cast<uint32_t>(host->langId), kEnglish) >= 0)
        texts_.LoadLanguageSections(L"BC_TEST_DLG");
}

CBarcodeScannerTester::~CBarcodeScannerTester()
{
    if (registry_) {
        if (realTime_)
            registry_->Release(ENGINE_REAL_TIME_CMD);
        if (peripheral_)
            registry_->Release(ENGINE_PERIPHERAL_EQUIPMENT);
    }
}

void CBarcodeScannerTester::SetEngineManager(IEngineManager* registry)
{
    // Only the first registry is accepted, so each engine is requested once and released once at
    // most.
    if (!registry || registry_)
        return;
    registry_ = registry;
    IManagerBase* manager = nullptr;
    // A manager that is refused leaves its pointer null; the dialog then reports a failed start.
    if (registry->GetManager(ENGINE_PERIPHERAL_EQUIPMENT, &manager) == 0 && manager)
        peripheral_ = ManagerCast<IPeripheralEquipmentManager>(manager);
    manager = nullptr;
    if (registry->GetManager(ENGINE_REAL_TIME_CMD, &manager) == 0 && manager)
        realTime_ = ManagerCast<IRealTimeCmdManager>(manager);
}

int CBarcodeScannerTester::Prepare(int)
{
    // DoModal returns after the dialog has closed, so the test is already over here. The answer 3
    // keeps the page from starting a job or showing a result message.
    CBarcodeScannerTestDlg dialog(realTime_, peripheral_, L"", &texts_);
    lastResult_ = dialog.DoModal(owner_);
    return 3;
}
