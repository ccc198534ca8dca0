/*
 * Supplies the testers' tests with a model information read from tables, an engine that notes its
 * calls as text, a clock that moves only when slept on, and a simulated device. DeviceRig joins
 * the device to the services: it sets the device state, builds TestApp on the connection's
 * communication object, makes TestApp the connection's source of services, selects the model and
 * only then opens the port. It clears the wire log last, so tests see none of the opening traffic.
 */
#include "TesterFakes.h"

#include <cstring>
#include <fstream>

namespace prooftest {

std::wstring ExeFolder()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L"\\/"));
    return dir;
}

std::wstring BinFolder()
{
    return ExeFolder() + L"\\..\\bin";
}

bool TableModelInfo::GetValue(const std::string& path, char* value, size_t valueSize, char*, size_t)
{
    asked.push_back(path);
    auto it = values.find(path);
    // The value must fit with its terminator: "80mm" needs 5 bytes. A buffer too small fails like
    // a missing key and is left untouched.
    if (!value || !valueSize || it == values.end() || it->second.size() + 1 > valueSize)
        return false;
    std::memset(value, 0, valueSize);
    std::memcpy(value, it->second.c_str(), it->second.size());
    return true;
}

bool TableModelInfo::GetItemInt(ModelItemId id, int* value, char*, size_t)
{
    auto it = ints.find(id);
    if (it == ints.end())
        return false;
    if (value)
        *value = it->second;
    return true;
}

int RecordingPrinterTest::Op2(uintptr_t a)
{
    calls.push_back("2(" + N(a) + ")");
    return printResult;
}

int RecordingPrinterTest::Op3(uintptr_t a, uintptr_t b)
{
    // The bytes are joined without a separator, so 1 followed by 0 reads the same as a single 10.
    std::string bytes;
    for (uintptr_t i = 0; i < b; ++i)
        bytes += std::to_string(reinterpret_cast<const uint8_t*>(a)[i]);
    return Note("3(" + bytes + ")");
}

void VirtualClock::SleepMs(uint32_t ms)
{
    int count;
    {
        // The lock covers only the list and is released before the hook runs, so the hook may call
        // sleeps() without blocking itself.
        std::lock_guard<std::mutex> hold(lock_);
        sleeps_.push_back(ms);
        count = static_cast<int>(sleeps_.size());
    }
    uint64_t now = now_ += ms;
    if (onSleep)
        onSleep(now, count);
    ::Sleep(1);
}

std::vector<uint32_t> VirtualClock::sleeps() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return sleeps_;
}

TestApp::TestApp(CConnectionManager& connection, const std::wstring& modelFolder)
    : appInfo(BinFolder() + L"\\Devicedesk.exe")
{
    engines.SetEngineFolder(BinFolder());
    engines.SetInitArg(connection.CommObject().CommEx());
    model_.SetModelFolder(modelFolder);
}

int TestApp::RequestInterface(int id, void** out)
{
    if (!out)
        return 0;
    switch (id) {
    case REQ_ENGINE_MANAGER: *out = static_cast<IEngineManager*>(&engines); break;
    case REQ_APP_INFO: *out = static_cast<IAppInfo*>(&appInfo); break;
    case REQ_MODEL_INFO_MANAGER: *out = static_cast<IModelInfoManager*>(&model_); break;
    case REQ_MODEL_INFO: *out = static_cast<IModelInfo*>(&model_); break;
    default: break;
    }
    return 0;
}

DeviceRig::DeviceRig(const char* model, const std::string& state)
{
    if (!state.empty())
        sandbox.SetState(state);
    app.reset(new TestApp(connection, BinFolder() + L"\\"));
    connection.SetRequestApp(app.get());
    app->SelectModel(model);
    connection.Open(nullptr, 0);
    connection.CommObject().Functions().VQC_GetPort(port.get());
    sandbox.ClearWireLog();
}

DeviceRig::~DeviceRig()
{
    // Managers taken through Manager() are released while the connection they work on is still
    // open.
    for (int id : held)
        app->engines.Release(id);
    connection.Close();
}

bool DeviceRig::UseModelFile(const char* model, const std::string& json)
{
    std::wstring path = sandbox.Folder() + L"\\ModelInfo_" + std::wstring(model, model + std::strlen(model)) + L".json";
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    ::WriteFile(file, json.data(), static_cast<DWORD>(json.size()), &written, nullptr);
    ::CloseHandle(file);
    // The new folder takes effect only with the LoadModel that follows.
    app->model_.SetModelFolder(sandbox.Folder() + L"\\");
    return app->model_.LoadModel(model);
}

} // namespace prooftest
