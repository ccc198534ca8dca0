#pragma once
// What the tests of the testers share: a model information from a table, a printer-test
// manager that records its calls, a virtual clock, and a rig with the simulated device behind
// a connection manager, the engine registry and the application's services.
#include "CAppInfo.h"
#include "CConnectionManager.h"
#include "CModelInfoManager.h"
#include "EngineManager.h"
#include "pageframework/PageClock.h"
#include "services/IOutsideManagers.h"
#include "services/IRequestApp.h"
#include "testkit/CommSandbox.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace prooftest {

std::wstring ExeFolder();
std::wstring BinFolder();

class TableModelInfo : public IModelInfo {
public:
    std::map<std::string, std::string> values;  // key path -> value
    std::set<std::string> keys;                 // further keys that exist without a value
    std::map<ModelItemId, int> ints;
    std::vector<std::string> asked;             // key paths read, in order

    bool GetValue(const std::string& path, char* value, size_t valueSize, char*, size_t) override;
    bool GetItemInt(ModelItemId id, int* value, char*, size_t) override;
    bool GetItemTextW(ModelItemId, wchar_t*, size_t, wchar_t*, size_t) override { return false; }
    bool GetItemText(ModelItemId, char*, size_t, char*, size_t) override { return false; }
    bool IsItemSupported(ModelItemId) override { return false; }
    bool HasKey(const std::string& path) override { return keys.count(path) || values.count(path); }
};

class RecordingPrinterTest : public IPrinterTestManager {
public:
    std::vector<std::string> calls;
    int printResult = 1;

    int Op1() override { return Note("1()"); }
    int Op2(uintptr_t a) override;
    int Op3(uintptr_t a, uintptr_t b) override;
    int Op4(uintptr_t a, uintptr_t b) override { return Note("4(" + N(a) + "," + N(b) + ")"); }
    int Op5(uintptr_t a, uintptr_t b, uintptr_t c) override { return Note("5(" + N(a) + "," + N(b) + "," + N(c) + ")"); }
    int Op6(uintptr_t a) override { return Note("6(" + N(a) + ")"); }
    int Op7(uintptr_t a, uintptr_t b) override { return Note("7(" + N(a) + "," + N(b) + ")"); }
    int Op8() override { return Note("8()"); }
    int Op9(uintptr_t a) override { return Note("9(" + N(a) + ")"); }
    int Op10(uintptr_t a, uintptr_t b) override { return Note("10(" + N(a) + "," + N(b) + ")"); }
    int Op11(uintptr_t, uintptr_t) override { return Note("11"); }
    int Op12(uintptr_t) override { return Note("12"); }
    int Op13(uintptr_t, uintptr_t) override { return Note("13"); }

private:
    static std::string N(uintptr_t v) { return std::to_string(v); }
    int Note(const std::string& call)
    {
        calls.push_back(call);
        return 1;
    }
};

// Time that passes only when slept; each sleep may run a hook (on the sleeping thread).
class VirtualClock : public IPageClock {
public:
    VirtualClock() { SetPageClock(this); }
    ~VirtualClock() override { SetPageClock(nullptr); }
    uint64_t NowMs() override { return now_.load(); }
    void SleepMs(uint32_t ms) override;

    std::function<void(uint64_t now, int sleeps)> onSleep;
    std::vector<uint32_t> sleeps() const;

private:
    std::atomic<uint64_t> now_{0};
    mutable std::mutex lock_;
    std::vector<uint32_t> sleeps_;
};

// The application's services, as IRequestApp hands them out.
class TestApp : public IRequestApp {
public:
    TestApp(CConnectionManager& connection, const std::wstring& modelFolder);
    bool SelectModel(const char* model) { return model_.LoadModel(model); }
    int RequestInterface(int id, void** out) override;
    int ReservedRequest(uint32_t, uint32_t) override { return 0; }

    CEngineManager engines;
    CAppInfo appInfo;
    CModelInfoManager model_;
};

// The simulated device on the default USB port, opened through a connection manager.
class DeviceRig {
public:
    // `state` sets the device's state before the port is opened ("key=value" lines).
    explicit DeviceRig(const char* model = "VQ-K710", const std::string& state = std::string());
    ~DeviceRig();

    // Writes a model file into the sandbox folder and selects it.
    bool UseModelFile(const char* model, const std::string& json);
    template <class T>
    T* Manager(int id)
    {
        IManagerBase* m = nullptr;
        if (app->engines.GetManager(id, &m) != 0 || !m)
            return nullptr;
        held.push_back(id);
        return ManagerCast<T>(m);
    }
    std::vector<vqtest::WireEntry> Log() const { return sandbox.ReadWireLog(); }
    // The bytes written to the device since the log was last cleared.
    std::vector<uint8_t> Written() const { return vqtest::AllWritten(sandbox.ReadWireLog()); }
    PortRecord& Port() { return *port; }

    vqtest::CommSandbox sandbox;
    CConnectionManager connection;
    std::unique_ptr<TestApp> app;
    std::unique_ptr<PortRecord> port{new PortRecord()};
    std::vector<int> held;
};

} // namespace prooftest
