// The connection manager against the communication library stand-in and its wire log.
#include "CAppInfo.h"
#include "CConnectionManager.h"
#include "CModelInfoManager.h"
#include "EngineManager.h"
#include "testkit/CommSandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

using vqtest::Named;

namespace {

// The path is cut before its last separator, so the result has no trailing one and callers add
// their own, as in "\\..\\bin".
std::wstring ExeFolder()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L"\\/"));
    return dir;
}

// The application's services as the connection manager requests them.
class TestApp : public IRequestApp {
public:
    // The engines are given the connection's own communication object as their init argument, so
    // the connection has to outlive this object.
    explicit TestApp(CConnectionManager& connection, const std::wstring& modelFolder)
        : m_appInfo(ExeFolder() + L"\\..\\bin\\Devicedesk.exe")
    {
        m_engines.SetEngineFolder(ExeFolder() + L"\\..\\bin");
        m_engines.SetInitArg(connection.CommObject().CommEx());
        m_model.SetModelFolder(modelFolder);
    }
    bool Select(const char* model) { return m_model.LoadModel(model); }
    void DropModelInfo() { m_noModel = true; }

    // Returns 0 whatever happens, so a caller can tell success only from *out. An unknown id, or
    // the model manager after DropModelInfo, leaves *out as the caller set it.
    int RequestInterface(int id, void** out) override
    {
        if (!out)
            return 0;
        switch (id) {
        case REQ_ENGINE_MANAGER: *out = static_cast<IEngineManager*>(&m_engines); break;
        case REQ_APP_INFO: *out = static_cast<IAppInfo*>(&m_appInfo); break;
        case REQ_MODEL_INFO_MANAGER:
            if (!m_noModel)
                *out = static_cast<IModelInfoManager*>(&m_model);
            break;
        default: break;
        }
        return 0;
    }
    int ReservedRequest(uint32_t, uint32_t) override { return 0; }

    // Public so that tests can read HolderCount and see that an engine was given back.
    CEngineManager m_engines;

private:
    CAppInfo m_appInfo;
    CModelInfoManager m_model;
    bool m_noModel = false;
};

// Members are destroyed in reverse order: app goes first, then manager, and the sandbox with its
// folder and wire log outlives both.
class ConnectionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The models differ in what steers GetPrinterName. T-RT has no DLE_DC4 entry while the
        // other four set it to 0; T-DI has device information support 1; T-CV, T-SP and T-NO have
        // support 0 and a CheckCommand instead.
        WriteModel("T-RT", R"({"ModelName":{"val":"T-RT"},"DeviceInfo":{"Support":{"val":"1"}}})");
        WriteModel("T-DI", R"({"ModelName":{"val":"T-DI","DLE_DC4":{"val":"0"}},"DeviceInfo":{"Support":{"val":"1"}}})");
        WriteModel("T-CV", R"({"ModelName":{"val":"T-CV","DLE_DC4":{"val":"0"}},)"
                           R"("DeviceInfo":{"Support":{"val":"0"},"CheckCommand":{"val":"119","opt":""}}})");
        WriteModel("T-SP", R"({"ModelName":{"val":"T-SP","DLE_DC4":{"val":"0"}},)"
                           R"("DeviceInfo":{"Support":{"val":"0"},"CheckCommand":{"val":"1","opt":"98"}}})");
        WriteModel("T-NO", R"({"ModelName":{"val":"T-NO","DLE_DC4":{"val":"0"}},)"
                           R"("DeviceInfo":{"Support":{"val":"0"},"CheckCommand":{"val":"200","opt":""}}})");
        // The folder is passed with a trailing separator, unlike in WriteModel, which puts one in
        // front of the file name itself.
        app.reset(new TestApp(manager, sandbox.Folder() + L"\\"));
        manager.SetRequestApp(app.get());
        sandbox.SetState("ident.model=VQ-K710-LN\n");
    }
    void TearDown() override
    {
        // The manager was given a plain pointer to app, so it is closed while app still exists.
        manager.Close();
        app.reset();
    }
    void WriteModel(const char* name, const char* json)
    {
        // Widens the name character by character, which is right for plain ASCII names only.
        std::wstring path = sandbox.Folder() + L"\\ModelInfo_" + std::wstring(name, name + std::strlen(name)) + L".json";
        std::ofstream out(path.c_str());
        out << json;
    }
    // Asks the library directly instead of the manager, so a test sees the name the port really
    // carries. The call is made through the same function table the manager's library object
    // offers.
    std::wstring CurrentDeviceName()
    {
        PortRecord r;
        // With the record zeroed, the name reads as empty text if the call fills nothing in.
        std::memset(&r, 0, sizeof r);
        manager.CommObject().Functions().VQC_GetPort(&r);
        return r.deviceName;
    }
    size_t Calls(const char* name) { return Named(sandbox.ReadWireLog(), name).size(); }

    vqtest::CommSandbox sandbox;
    CConnectionManager manager;
    std::unique_ptr<TestApp> app;
};

}  // namespace

TEST_F(ConnectionManagerTest, OpenSelectsReadsOpensAndInitialises)
{
    ASSERT_NE(nullptr, manager.CommObject().Module());
    // Drops whatever was logged earlier, because the list of names below must match exactly.
    sandbox.ClearWireLog();
    EXPECT_EQ(0u, manager.Open(nullptr, 0));
    EXPECT_TRUE(manager.IsOpen());
    EXPECT_TRUE(manager.IsConnected());
    std::vector<std::string> names;
    for (const auto& e : sandbox.ReadWireLog())
        if (!e.isEvent)
            names.push_back(e.name);
    // ElementsAre checks order and number, so an additional or repeated library call fails the
    // test as well.
    EXPECT_THAT(names, ::testing::ElementsAre("VQC_GetPort", "VQC_Open", "VQC_Initialize"));

    EXPECT_EQ(0u, manager.Close());
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(1u, Calls("VQC_Terminate"));
}

TEST_F(ConnectionManagerTest, ConnectTriesTenTimesInARow)
{
    // With 3 failures the fourth open succeeds, giving result 0 and 4 opens. With 10 failures
    // every try is used up, giving an error and 10 opens, not 11.
    struct {
        int failures;
        uint32_t result;
        size_t opens;
    } cases[] = {{3, 0, 4}, {10, 0x80000001u, 10}};
    for (const auto& c : cases) {
        sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nOpenFailures=" + std::to_string(c.failures) + "\n");
        sandbox.ClearWireLog();
        EXPECT_EQ(c.result, manager.Connect(0)) << c.failures;
        EXPECT_EQ(c.result == 0, manager.IsConnected());
        EXPECT_EQ(c.opens, Calls("VQC_Open")) << c.failures;
        // Each round has to start disconnected, with its own failure count from the rewritten ini.
        manager.Disconnect();
    }
}

TEST_F(ConnectionManagerTest, TestConnectionFillsTheRecordAndLeavesTheFlags)
{
    PortRecord record;
    std::memset(&record, 0, sizeof record);
    wcscpy(record.portKind, L"USB");
    wcscpy(record.portName, L"USB001");
    sandbox.ClearWireLog();
    // With false the record is only looked up: one VQC_GetPort, no VQC_Open, and both flags stay
    // down.
    EXPECT_EQ(0u, manager.TestConnection(&record, false));
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(0u, Calls("VQC_Open"));
    EXPECT_EQ(1u, Calls("VQC_GetPort"));

    // With true a successful test leaves the manager marked open.
    EXPECT_EQ(0u, manager.TestConnection(&record, true));
    EXPECT_TRUE(manager.IsOpen());

    // Without this Close, IsOpen would still be true from the successful call and the last check
    // could not show that a failed test leaves it false.
    manager.Close();
    sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nTestFails=1\n");
    EXPECT_EQ(0x80000003u, manager.TestConnection(&record, true));
    EXPECT_FALSE(manager.IsOpen());
}

TEST_F(ConnectionManagerTest, PrinterNameByRealTimeCommandsRenamesThePort)
{
    ASSERT_TRUE(app->Select("T-RT"));
    ASSERT_EQ(0u, manager.Open(nullptr, 0));
    std::wstring name;
    EXPECT_TRUE(manager.GetPrinterName(name, false));
    EXPECT_EQ(L"VQ-K710-LN", name);
    EXPECT_EQ(L"VQ-K710-LN", CurrentDeviceName());
    EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_REAL_TIME_CMD));  // released again
}

TEST_F(ConnectionManagerTest, PrinterNameByDeviceInformation)
{
    // Differs from the name set in SetUp, so the expected name can only come from this state.
    sandbox.SetState("ident.model=VQ-K710-HX\n");
    ASSERT_TRUE(app->Select("T-DI"));
    ASSERT_EQ(0u, manager.Open(nullptr, 0));
    std::wstring name;
    EXPECT_TRUE(manager.GetPrinterName(name, true));
    EXPECT_EQ(L"VQ-K710-HX", name);
    EXPECT_EQ(L"VQ-K710-HX", CurrentDeviceName());
    EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_DEVICE_INFO));
}

TEST_F(ConnectionManagerTest, PrinterNameByCustomizeValueTakesTheModelAndKeepsThePort)
{
    ASSERT_EQ(0u, manager.Open(nullptr, 0));
    // Taken once after opening; the port stays open through all three models and must keep this
    // name.
    std::wstring before = CurrentDeviceName();
    struct {
        const char* model;
        bool found;
    } cases[] = {{"T-CV", true}, {"T-SP", true}, {"T-NO", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(app->Select(c.model));
        // The old text shows that a failed query empties the name instead of leaving it alone.
        std::wstring name = L"stale";
        EXPECT_EQ(c.found, manager.GetPrinterName(name, false)) << c.model;
        // The name found here is VQ-K710, without the -LN of the state set in SetUp.
        EXPECT_EQ(c.found ? L"VQ-K710" : L"", name) << c.model;
        EXPECT_EQ(before, CurrentDeviceName());
        // Checked for T-NO too: the engine must be released even when no name is found.
        EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_CUSTOMIZE_VALUE));
    }
}

TEST_F(ConnectionManagerTest, PrinterNameNeedsTheModelInformation)
{
    app->DropModelInfo();
    std::wstring name = L"stale";
    EXPECT_FALSE(manager.GetPrinterName(name, false));
    EXPECT_TRUE(name.empty());
}
