#pragma once
// A print test of the operation-check page. The page hands the tester its services, then for
// each print: Prepare with the print parameters, the job function run on a job's worker
// thread (it calls Run), and Finish with the job's result. Operations in this order.
#include "PrintParams.h"
#include "pageframework/EngineCommCtrl.h"

#include <windows.h>

class IAppInfo;
class IDeviceInfoManager;
class IMessageBox;
class IModelInfo;
class IPrinterTestManager;

class IPrintTester {
public:
    virtual ~IPrintTester() {}
    virtual void SetDeviceInfoManager(IDeviceInfoManager* manager) = 0;
    virtual void SetAppInfo(IAppInfo* appInfo) = 0;
    virtual void SetModelInfo(IModelInfo* modelInfo) = 0;
    virtual void SetPrinterTestManager(IPrinterTestManager* manager) = 0;
    virtual void SetProgressCallback(CommProgressFn callback, CEngineCommCtrl* context) = 0;
    // 1 to go on; any other answer ends the print with it (3: nothing to report).
    virtual int Prepare(const PrintParams* params) = 0;
    virtual int Finish(int result) = 0;
    // A thread start routine that takes this tester and answers Run's result.
    virtual LPTHREAD_START_ROUTINE GetJobFunction() = 0;
    virtual void SetMessageBox(IMessageBox* messageBox) = 0;
    virtual int Run() = 0;
};

// The job function of every print tester: Run on the tester given as the parameter; no
// exception leaves the worker thread.
DWORD WINAPI PrintTesterJob(void* tester);
