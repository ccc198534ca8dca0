#pragma once
// The barcode-reader test: shows CBarcodeScannerTestDlg for a reader on the device's
// peripheral port. It runs no job: Prepare runs the whole dialog and answers 3.
#include "IDeviceTester.h"
#include "pageframework/LangResMgr.h"

struct HostDataBlock;
class IPeripheralEquipmentManager;
class IRealTimeCmdManager;

class CBarcodeScannerTester : public IDeviceTester {
public:
    // `owner` is the page's window; the texts come from the host's language folder.
    CBarcodeScannerTester(HWND owner, const HostDataBlock* host);
    ~CBarcodeScannerTester() override;

    int GetTesterId() override { return DEVICE_TEST_BARCODE; }
    // Takes the peripheral-equipment manager (engine 11) and the real-time command manager (7).
    void SetEngineManager(IEngineManager* registry) override;
    void SetAppInfo(IAppInfo*) override {}
    void SetModelInfo(IModelInfo*) override {}
    bool IsAvailable(bool on) override { return on; }
    void SetProgressCallback(CommProgressFn, CEngineCommCtrl*) override {}
    // Shows the dialog modally; 3 (the dialog reports by itself).
    int Prepare(int argument) override;
    int Finish(int result) override { return result; }
    LPTHREAD_START_ROUTINE GetJobFunction() override { return nullptr; }
    void SetMessageBox(IMessageBox*) override {}
    int Run() override { return -9995; }

    // The modal result of the last dialog (-41 for a reader that could not be started).
    INT_PTR LastDialogResult() const { return lastResult_; }

private:
    HWND owner_;
    CLangResMgr texts_;
    IEngineManager* registry_ = nullptr;
    IPeripheralEquipmentManager* peripheral_ = nullptr;
    IRealTimeCmdManager* realTime_ = nullptr;
    INT_PTR lastResult_ = 0;
};
