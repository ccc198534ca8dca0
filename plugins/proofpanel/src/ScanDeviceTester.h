#pragma once
// The scan test: hands the device over to the scanner test program Imagebench and takes it
// back when the program ends; on a network port it opens the device's demo web page instead.
// Runs on the UI thread; the page calls RunScan directly.
#include "IDeviceTester.h"

#include <functional>
#include <string>

class CCommonFormView;
class CLangResMgr;

class CScanDeviceTester : public IDeviceTester {
public:
    // Opens the demo page of the device at an address; true when the shell opened it.
    typedef std::function<bool(const std::wstring& address)> DemoPageOpener;

    // `interfaceType` is the host's (4 network); `texts` the page's language tables.
    CScanDeviceTester(int32_t interfaceType, const CLangResMgr* texts);

    int GetTesterId() override { return DEVICE_TEST_SCAN; }
    void SetEngineManager(IEngineManager*) override {}
    void SetAppInfo(IAppInfo* appInfo) override { appInfo_ = appInfo; }
    void SetModelInfo(IModelInfo*) override {}
    // Off: false. On: a network port, or the scanner library can be loaded.
    bool IsAvailable(bool on) override;
    void SetProgressCallback(CommProgressFn, CEngineCommCtrl*) override {}
    int Prepare(int) override { return 1; }
    int Finish(int result) override { return result; }
    LPTHREAD_START_ROUTINE GetJobFunction() override { return nullptr; }
    void SetMessageBox(IMessageBox*) override {}
    int Run() override { return -9995; }

    // The test on `page`'s port: 3 in every case.
    int RunScan(CCommonFormView& page);

    // Tests replace how the demo page is opened and where the program is looked for.
    void SetDemoPageOpener(DemoPageOpener opener) { openDemo_ = std::move(opener); }
    void SetProgramName(const std::wstring& name) { programName_ = name; }
    // The library whose presence offers the test off the network.
    void SetScannerLibrary(const std::wstring& name) { scannerLibrary_ = name; }

private:
    int32_t interfaceType_;
    const CLangResMgr* texts_;
    IAppInfo* appInfo_ = nullptr;
    DemoPageOpener openDemo_;
    std::wstring programName_ = L"Imagebench.exe";
    std::wstring scannerLibrary_ = L"KorStmApiWrapper.dll";
};

// The default opener: the web client's demo page of the device at `address`.
bool OpenDeviceDemoPage(const std::wstring& address);
