#pragma once
// A device test of the operation-check page. The page hands the tester its services; each
// run is Prepare, then (for testers with a job function) the job on a worker thread, then
// Finish with the result. Operations in this order.
#include "pageframework/EngineCommCtrl.h"

#include <windows.h>

class IAppInfo;
class IEngineManager;
class IMessageBox;
class IModelInfo;

// Ids of the device tests.
enum : int {
    DEVICE_TEST_COMMUNICATION = 1,
    DEVICE_TEST_SCAN = 7,
    DEVICE_TEST_BARCODE = 8,
};

class IDeviceTester {
public:
    virtual ~IDeviceTester() {}
    virtual int GetTesterId() = 0;
    virtual void SetEngineManager(IEngineManager* registry) = 0;
    virtual void SetAppInfo(IAppInfo* appInfo) = 0;
    virtual void SetModelInfo(IModelInfo* modelInfo) = 0;
    // Whether the test's button is enabled when the page's controls are switched `on`.
    virtual bool IsAvailable(bool on) = 0;
    virtual void SetProgressCallback(CommProgressFn callback, CEngineCommCtrl* context) = 0;
    // 1 to go on; any other answer ends the test with it.
    virtual int Prepare(int argument) = 0;
    virtual int Finish(int result) = 0;
    // A thread start routine that takes this tester and answers Run's result; null for a
    // tester that runs no job.
    virtual LPTHREAD_START_ROUTINE GetJobFunction() = 0;
    virtual void SetMessageBox(IMessageBox* messageBox) = 0;
    // The job's work (testers without a job: not supported, -9995).
    virtual int Run() = 0;
};

// The job function of the testers that run a job: Run on the tester given as the parameter;
// no exception leaves the worker thread.
DWORD WINAPI DeviceTesterJob(void* tester);
