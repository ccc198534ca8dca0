#pragma once
// The communication test: the device answers on the current port and is the model the
// program is made for. Runs as a job.
#include "IDeviceTester.h"

#include <string>

struct PortRecord;
class IConnectionManager;
class IRealTimeCmdManager;

enum : int {
    COMM_TEST_FAILED = -6001,       // the port cannot be tested or the printer name read
    COMM_TEST_OTHER_MODEL = -67,    // another model answers on the port
};

class CCommunicationDeviceTester : public IDeviceTester {
public:
    // `port` is the host's current port record (read, never written).
    CCommunicationDeviceTester(IConnectionManager* connection, const PortRecord* port)
        : connection_(connection), port_(port)
    {
    }
    ~CCommunicationDeviceTester() override;

    int GetTesterId() override { return DEVICE_TEST_COMMUNICATION; }
    // Takes the real-time command manager (engine 7).
    void SetEngineManager(IEngineManager* registry) override;
    void SetAppInfo(IAppInfo*) override {}
    void SetModelInfo(IModelInfo* modelInfo) override { modelInfo_ = modelInfo; }
    bool IsAvailable(bool on) override { return on; }
    void SetProgressCallback(CommProgressFn callback, CEngineCommCtrl* context) override
    {
        progress_ = callback;
        context_ = context;
    }
    int Prepare(int) override { return 1; }
    int Finish(int result) override { return result; }
    LPTHREAD_START_ROUTINE GetJobFunction() override { return &DeviceTesterJob; }
    void SetMessageBox(IMessageBox*) override {}
    // 1 the device answers and is this model; -6001; -67.
    int Run() override;

private:
    void Progress(uint32_t percent) const;
    std::wstring ModelName() const;
    int Check();

    IConnectionManager* connection_;
    const PortRecord* port_;
    IEngineManager* registry_ = nullptr;
    IRealTimeCmdManager* realTime_ = nullptr;
    IModelInfo* modelInfo_ = nullptr;
    CommProgressFn progress_ = nullptr;
    CEngineCommCtrl* context_ = nullptr;
};
