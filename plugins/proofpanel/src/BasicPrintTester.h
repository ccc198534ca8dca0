#pragma once
// The font print: the device's fonts A and B in the column counts of the chosen paper, printed
// through the printer-test engine (engine 10).
#include "IPrintTester.h"

#include <string>

class CBasicPrintTester : public IPrintTester {
public:
    void SetDeviceInfoManager(IDeviceInfoManager*) override {}
    void SetAppInfo(IAppInfo*) override {}
    void SetModelInfo(IModelInfo* modelInfo) override { modelInfo_ = modelInfo; }
    void SetPrinterTestManager(IPrinterTestManager* manager) override { printerTest_ = manager; }
    void SetProgressCallback(CommProgressFn callback, CEngineCommCtrl* context) override
    {
        progress_ = callback;
        context_ = context;
    }
    // Copies the parameters; 1.
    int Prepare(const PrintParams* params) override;
    int Finish(int result) override { return result; }
    LPTHREAD_START_ROUTINE GetJobFunction() override { return &PrintTesterJob; }
    void SetMessageBox(IMessageBox*) override {}
    // The font print; the result of the engine's print, -5002 without the engine.
    int Run() override;

    // The model-information key of the column counts for the parameters, up to "/Column".
    std::string ColumnKey() const;

private:
    void Progress(uint32_t percent) const;
    int ColumnsOf(const std::string& key) const;
    int SendLineFeed() const;

    IModelInfo* modelInfo_ = nullptr;
    IPrinterTestManager* printerTest_ = nullptr;
    CommProgressFn progress_ = nullptr;
    CEngineCommCtrl* context_ = nullptr;
    PrintParams params_{DEST_RECEIPT, 0, 0, 0};
};
