#pragma once
// The logo print: every logo of the logo table (plug-in data block 0x10002) printed through
// the NV-graphics test-print library, loaded for each print by CPrintLogoManager.
#include "IPrintTester.h"

#include <cstdint>
#include <vector>

struct HostDataBlock;

class CLogoPrintTester : public IPrintTester {
public:
    // `owner` is the page's window (owner of the tester's messages).
    CLogoPrintTester(HWND owner, HostDataBlock* host) : owner_(owner), host_(host) {}

    void SetDeviceInfoManager(IDeviceInfoManager*) override {}
    void SetAppInfo(IAppInfo* appInfo) override { appInfo_ = appInfo; }
    void SetModelInfo(IModelInfo* modelInfo) override { modelInfo_ = modelInfo; }
    void SetPrinterTestManager(IPrinterTestManager*) override {}
    void SetProgressCallback(CommProgressFn callback, CEngineCommCtrl* context) override
    {
        progress_ = callback;
        context_ = context;
    }
    // Reads the logo table: 1 when it holds a logo; else tells the user there is none and
    // answers 3.
    int Prepare(const PrintParams* params) override;
    int Finish(int result) override { return result; }
    LPTHREAD_START_ROUTINE GetJobFunction() override { return &PrintTesterJob; }
    void SetMessageBox(IMessageBox* messageBox) override { messageBox_ = messageBox; }
    // Prints the logos: the last print's result; -9999 without a communication object or
    // when the library cannot be loaded.
    int Run() override;

    // The logo table's block and where its parts lie.
    static const uint32_t kLogoTableId = 0x10002;
    static const uint32_t kLogoTableSize = 144448;
    static const uint32_t kCountOffset = 44;
    static const uint32_t kEntriesOffset = 48;
    static const uint32_t kEntrySize = 16;

private:
    int32_t LogoCount() const;
    void ShowNoLogo() const;

    HWND owner_;
    HostDataBlock* host_;
    IAppInfo* appInfo_ = nullptr;
    IModelInfo* modelInfo_ = nullptr;
    IMessageBox* messageBox_ = nullptr;
    CommProgressFn progress_ = nullptr;
    CEngineCommCtrl* context_ = nullptr;
    int32_t destination_ = DEST_RECEIPT;
    std::vector<uint8_t> table_;
};
