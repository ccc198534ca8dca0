// The connection manager against the communication library stand-in and its wire log.
#include "CAppInfo.h"
#include "CConnectionManager.h"
#include "CModelInfoManager.h"
#include "EngineManager.h"
#include "services/IOutsideManagers.h"
#include "testkit/CommSandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>

using vqtest::Named;

namespace {

// Cuts the path before its last separator of either kind, so the result has no trailing one:
// C:\t\a.exe gives C:\t. Callers add their own separator.
std::wstring ExeFolder()
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L"\\/"));
    return dir;
}

// A device-information manager with the values a test gives it: for the name paths that the
// simulated device does not take (a device without a type name) and for the failures.
class FakeDeviceInfo : public IDeviceInfoManager {
public:
    int RegisterCallback(ENGINE_CALLBACK, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int GetJOSNParser(uint32_t, uint32_t) override { return -9995; }
    // Becomes loaded only when the scripted result is 1, so a test can make the load fail with any
    // other code. The call is recorded either way.
    int Load() override
    {
        calls.push_back("Load");
        if (loadResult == 1)
            loaded = true;
        return loadResult;
    }
    int Unload() override
    {
        calls.push_back("Unload");
        loaded = false;
        return 1;
    }
    int IsLoad() override { return loaded ? 1 : 0; }
    int GetCommand(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return -9995; }
    int ModeIn() override { return -9995; }
    int ModeOut() override { return -9995; }
    int SetDeviceInfo(uint32_t) override { return -9995; }
    int GetValueLength(const std::string&, uint32_t*) override { return -9995; }
    int GetIntValue(const std::string&, int*) override { return -9995; }
    // Answers 1 with the text and its NUL, or an error when the key is missing or the buffer too
    // small. The NUL counts: a name of 10 characters needs a size of at least 11. Each question is
    // recorded with its key, which shows the order of the lookups.
    int GetValue(const std::string& key, char* buffer, uint32_t size) override
    {
        calls.push_back("GetValue " + key);
        auto it = values.find(key);
        if (it == values.end())
            return -6000;
        if (it->second.size() + 1 > size)
            return -5001;
        std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
        return 1;
    }
    int SetBlockData(const std::string&, const std::string&, uint32_t, uint32_t, uint32_t) override { return -9995; }
    int GetBlockData(const std::string&, const std::string&, uint32_t, uint32_t, uint32_t, uint8_t) override
    {
        return -9995;
    }
    int DeleteBlockData(const std::string&, const std::string&) override { return -9995; }
    int GetBlockDataInfo(uint32_t) override { return -9995; }
    int SetLoadOption(bool) override { return 1; }
    int SetValue(const std::string&, const std::string&, uint32_t) override { return -9995; }

    int loadResult = 1;
    bool loaded = false;
    std::map<std::string, std::string> values;
    // The calls in the order they came, which lets a test prove that no reload or second lookup
    // took place.
    std::vector<std::string> calls;
};

// An engine registry that hands out only the device-information manager above.
class FakeEngines : public IEngineManager {
public:
    // Counts a holder only when a manager is really handed out, so a refused request needs no
    // release. Balanced use brings the count back to zero.
    int GetManager(int id, IManagerBase** out) override
    {
        if (id != ENGINE_DEVICE_INFO || !out)
            return ENGINE_MGR_UNKNOWN_ID;
        *out = &info;
        ++holders;
        return 0;
    }
    int Release(int id) override
    {
        if (id == ENGINE_DEVICE_INFO)
            --holders;
        return 0;
    }
    FakeDeviceInfo info;
    int holders = 0;
};

// The application's services as the connection manager requests them.
class TestApp : public IRequestApp {
public:
    // The real engines get the manager's own communication object, so they talk over the port that
    // the manager opens. The manager must therefore outlive this application.
    explicit TestApp(CConnectionManager& connection, const std::wstring& modelFolder)
        : m_appInfo(ExeFolder() + L"\\..\\bin\\Devicedesk.exe")
    {
        m_engines.SetEngineFolder(ExeFolder() + L"\\..\\bin");
        m_engines.SetInitArg(connection.CommObject().CommEx());
        m_model.SetModelFolder(modelFolder);
    }
    bool Select(const char* model) { return m_model.LoadModel(model); }
    void DropModelInfo() { m_noModel = true; }
    // Engines handed out in place of the real registry.
    void UseEngines(IEngineManager* engines) { m_override = engines; }

    // Each pointer is cast to its interface before it is stored as void*, because the receiver
    // casts it straight back to that interface. Storing the address of the whole object could be
    // wrong for a class with several bases.
    int RequestInterface(int id, void** out) override
    {
        if (!out)
            return 0;
        switch (id) {
        case REQ_ENGINE_MANAGER:
            *out = m_override ? m_override : static_cast<IEngineManager*>(&m_engines);
            break;
        case REQ_APP_INFO: *out = static_cast<IAppInfo*>(&m_appInfo); break;
        case REQ_MODEL_INFO_MANAGER:
            // With the model information dropped, the output is left untouched, and the
            // requester's preset null tells it that the service is absent.
            if (!m_noModel)
                *out = static_cast<IModelInfoManager*>(&m_model);
            break;
        default: break;
        }
        return 0;
    }
    int ReservedRequest(uint32_t, uint32_t) override { return 0; }

    CEngineManager m_engines;

private:
    CAppInfo m_appInfo;
    CModelInfoManager m_model;
    bool m_noModel = false;
    IEngineManager* m_override = nullptr;
};

// Members are destroyed in reverse order: the application first, then the manager its engines use,
// and the sandbox last.
class ConnectionManagerTest : public ::testing::Test {
protected:
    // Each model file steers the name search down one path. T-RT has no DLE_DC4 entry and so uses
    // the real-time command, and T-DI turns that off in favour of device information. T-CV, T-SP
    // and T-NO turn off both and differ only in their check command.
    void SetUp() override
    {
        WriteModel("T-RT", R"({"ModelName":{"val":"T-RT"},"DeviceInfo":{"Support":{"val":"1"}}})");
        WriteModel("T-DI", R"({"ModelName":{"val":"T-DI","DLE_DC4":{"val":"0"}},"DeviceInfo":{"Support":{"val":"1"}}})");
        WriteModel("T-CV", R"({"ModelName":{"val":"T-CV","DLE_DC4":{"val":"0"}},)"
                           R"("DeviceInfo":{"Support":{"val":"0"},"CheckCommand":{"val":"119","opt":""}}})");
        WriteModel("T-SP", R"({"ModelName":{"val":"T-SP","DLE_DC4":{"val":"0"}},)"
                           R"("DeviceInfo":{"Support":{"val":"0"},"CheckCommand":{"val":"1","opt":"98"}}})");
        WriteModel("T-NO", R"({"ModelName":{"val":"T-NO","DLE_DC4":{"val":"0"}},)"
                           R"("DeviceInfo":{"Support":{"val":"0"},"CheckCommand":{"val":"200","opt":""}}})");
        app.reset(new TestApp(manager, sandbox.Folder() + L"\\"));
        manager.SetRequestApp(app.get());
        sandbox.SetState("ident.model=VQ-K710-LN\n");
    }
    // The port is closed while the application and its engines still exist, and only then is the
    // application released.
    void TearDown() override
    {
        manager.Close();
        app.reset();
    }
    void WriteModel(const char* name, const char* json)
    {
        std::wstring path = sandbox.Folder() + L"\\ModelInfo_" + std::wstring(name, name + std::strlen(name)) + L".json";
        std::ofstream out(path.c_str());
        out << json;
    }
    // Asks the library itself, so the tests see the name the port really carries and not something
    // the manager remembers.
    std::wstring CurrentDeviceName()
    {
        PortRecord r;
        std::memset(&r, 0, sizeof r);
        manager.CommObject().Functions().VQC_GetPort(&r);
        return r.deviceName;
    }
    size_t Calls(const char* name) { return Named(sandbox.ReadWireLog(), name).size(); }
    // The library's calls since the log was cleared, with the port of each that names one.
    std::vector<std::string> CallLines()
    {
        // An argument of "record=COM:COM3" loses its first seven characters and gives the line
        // "VQC_SetPort COM:COM3". VQC_GetPort appears by name alone, and events are left out.
        std::vector<std::string> lines;
        for (const auto& e : sandbox.ReadWireLog())
            if (!e.isEvent)
                lines.push_back(e.name + (e.args.rfind("record=", 0) == 0 && e.name != "VQC_GetPort"
                                              ? " " + e.args.substr(7) : std::string()));
        return lines;
    }
    // Fields other than kind and name stay zero, so a device name found in the record later must
    // have come from the library.
    static PortRecord Record(const wchar_t* kind, const wchar_t* name)
    {
        PortRecord r;
        std::memset(&r, 0, sizeof r);
        wcscpy(r.portKind, kind);
        wcscpy(r.portName, name);
        return r;
    }
    // Port2 is the last section, so a line appended to this text applies to COM3 and leaves USB001
    // unaffected.
    static const char* TwoPorts()
    {
        return "[Port1]\nKind=USB\nName=USB001\n[Port2]\nKind=COM\nName=COM3\nDeviceName=VQ-K710-LN\n";
    }

    vqtest::CommSandbox sandbox;
    CConnectionManager manager;
    std::unique_ptr<TestApp> app;
};

}  // namespace

// With a null record the library's own selection is used, so no VQC_SetPort may appear. The exact
// list also proves that the port is read before it is opened and initialised only afterwards.
TEST_F(ConnectionManagerTest, OpenSelectsReadsOpensAndInitialises)
{
    ASSERT_NE(nullptr, manager.CommObject().Module());
    sandbox.ClearWireLog();
    EXPECT_EQ(0u, manager.Open(nullptr, 0));
    EXPECT_TRUE(manager.IsOpen());
    EXPECT_TRUE(manager.IsConnected());
    std::vector<std::string> names;
    for (const auto& e : sandbox.ReadWireLog())
        if (!e.isEvent)
            names.push_back(e.name);
    EXPECT_THAT(names, ::testing::ElementsAre("VQC_GetPort", "VQC_Open", "VQC_Initialize"));

    EXPECT_EQ(0u, manager.Close());
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(1u, Calls("VQC_Terminate"));
}

// Three failures need four opens. Ten failures use up all the tries and give the last open's
// error. A port that is already open takes a single call and counts as success.
TEST_F(ConnectionManagerTest, ConnectTriesTenTimesInARow)
{
    struct {
        int failures;
        bool openBefore;  // someone else has the port open already
        uint32_t result;
        size_t opens;
    } cases[] = {{3, false, 0, 4}, {10, false, 0x80000001u, 10}, {0, true, 0, 1}};
    for (const auto& c : cases) {
        sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nOpenFailures=" + std::to_string(c.failures) + "\n");
        if (c.openBefore) {
            // Opened directly on the communication object, so the manager knows nothing of it and
            // has to recognise the open port from the library's answer.
            ASSERT_EQ(0u, manager.CommObject().Open(0));
        }
        sandbox.ClearWireLog();
        EXPECT_EQ(c.result, manager.Connect(0)) << c.failures;
        EXPECT_EQ(c.result == 0, manager.IsConnected());
        EXPECT_EQ(c.opens, Calls("VQC_Open")) << c.failures;
        if (c.openBefore) {
            // Open goes on to initialise the port that is open.
            EXPECT_EQ(0u, manager.Open(nullptr, 0));
            EXPECT_TRUE(manager.IsOpen());
        }
        manager.Disconnect();
    }
}

// A test without opening must leave both flags false and make no open call, yet read the port once
// to fill the record. With opening, the same call ends with the manager open.
TEST_F(ConnectionManagerTest, TestConnectionFillsTheRecordAndLeavesTheFlags)
{
    PortRecord record;
    std::memset(&record, 0, sizeof record);
    wcscpy(record.portKind, L"USB");
    wcscpy(record.portName, L"USB001");
    sandbox.ClearWireLog();
    EXPECT_EQ(0u, manager.TestConnection(&record, false));
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(0u, Calls("VQC_Open"));
    EXPECT_EQ(1u, Calls("VQC_GetPort"));

    EXPECT_EQ(0u, manager.TestConnection(&record, true));
    EXPECT_TRUE(manager.IsOpen());

    manager.Close();
    // The fault makes the communication test itself fail. Its code comes back unchanged, and the
    // request to open afterwards has no effect.
    sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nTestFails=1\n");
    EXPECT_EQ(0x80000003u, manager.TestConnection(&record, true));
    EXPECT_FALSE(manager.IsOpen());
}

// The name read from the device must reach both the caller and the port's record in the library.
TEST_F(ConnectionManagerTest, PrinterNameByRealTimeCommandsRenamesThePort)
{
    ASSERT_TRUE(app->Select("T-RT"));
    ASSERT_EQ(0u, manager.Open(nullptr, 0));
    std::wstring name;
    EXPECT_TRUE(manager.GetPrinterName(name, false));
    EXPECT_EQ(L"VQ-K710-LN", name);
    EXPECT_EQ(L"VQ-K710-LN", CurrentDeviceName());
    // A holder left over here would mean that the manager obtained for the query was never given
    // back.
    EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_REAL_TIME_CMD));  // released again
}

TEST_F(ConnectionManagerTest, PrinterNameByDeviceInformation)
{
    // A device name other than the fixture's default, so the expected result cannot be left over
    // from the setup.
    sandbox.SetState("ident.model=VQ-K710-HX\n");
    ASSERT_TRUE(app->Select("T-DI"));
    ASSERT_EQ(0u, manager.Open(nullptr, 0));
    std::wstring name;
    EXPECT_TRUE(manager.GetPrinterName(name, true));
    EXPECT_EQ(L"VQ-K710-HX", name);
    EXPECT_EQ(L"VQ-K710-HX", CurrentDeviceName());
    EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_DEVICE_INFO));
}

// T-CV and T-SP are accepted and yield the application's model name, while T-NO is refused and
// yields an empty name. In all three cases the port keeps its device name, since nothing was read
// from the device.
TEST_F(ConnectionManagerTest, PrinterNameByCustomizeValueTakesTheModelAndKeepsThePort)
{
    ASSERT_EQ(0u, manager.Open(nullptr, 0));
    std::wstring before = CurrentDeviceName();
    struct {
        const char* model;
        bool found;
    } cases[] = {{"T-CV", true}, {"T-SP", true}, {"T-NO", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(app->Select(c.model));
        // The old text must vanish even when no name is found, which the T-NO case checks.
        std::wstring name = L"stale";
        EXPECT_EQ(c.found, manager.GetPrinterName(name, false)) << c.model;
        EXPECT_EQ(c.found ? L"VQ-K710" : L"", name) << c.model;
        EXPECT_EQ(before, CurrentDeviceName());
        EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_CUSTOMIZE_VALUE));
    }
}

// Without model information no source can be chosen, so the search ends before any engine is
// asked.
TEST_F(ConnectionManagerTest, PrinterNameNeedsTheModelInformation)
{
    app->DropModelInfo();
    std::wstring name = L"stale";
    EXPECT_FALSE(manager.GetPrinterName(name, false));
    EXPECT_TRUE(name.empty());
}

// A given record adds the selection in front of the usual read, open and initialise. The record
// comes back completed by the library, with a device name the caller never set.
TEST_F(ConnectionManagerTest, OpenWithARecordSelectsThatPort)
{
    sandbox.WriteIni(TwoPorts());
    PortRecord record = Record(L"COM", L"COM3");
    sandbox.ClearWireLog();
    EXPECT_EQ(0u, manager.Open(&record, 1));
    EXPECT_TRUE(manager.IsOpen());
    EXPECT_TRUE(manager.IsConnected());
    EXPECT_THAT(CallLines(), ::testing::ElementsAre("VQC_SetPort COM:COM3", "VQC_GetPort", "VQC_Open", "VQC_Initialize"));
    // The caller's mode reaches the library's open call unchanged.
    EXPECT_EQ("mode=1", Named(sandbox.ReadWireLog(), "VQC_Open")[0].args);
    EXPECT_STREQ(L"VQ-K710-LN", record.deviceName);  // the library's view of the port
    EXPECT_EQ(L"VQ-K710-LN", CurrentDeviceName());

    // A port that never opens: the last result, no initialisation, not open.
    manager.Close();
    // The appended line belongs to COM3, the port being opened. Ten failures match the ten tries
    // exactly, so the last one fails too and initialisation is never reached.
    sandbox.WriteIni(std::string(TwoPorts()) + "OpenFailures=10\n");
    sandbox.ClearWireLog();
    EXPECT_EQ(0x80000001u, manager.Open(&record, 0));
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(10u, Calls("VQC_Open"));
    EXPECT_EQ(0u, Calls("VQC_Initialize"));
}

// USB001 is open when COM3 is tested. The record read afterwards must describe COM3, otherwise a
// later open would go back to the old port.
TEST_F(ConnectionManagerTest, TestConnectionTakesTheTestedPortNotTheOneOpenBefore)
{
    sandbox.WriteIni(TwoPorts());
    ASSERT_EQ(0u, manager.Open(nullptr, 0));  // USB001, the library's first port
    PortRecord chosen = Record(L"COM", L"COM3");
    EXPECT_EQ(0u, manager.TestConnection(&chosen, false));
    EXPECT_STREQ(L"COM3", chosen.portName);
    EXPECT_STREQ(L"VQ-K710-LN", chosen.deviceName);

    sandbox.ClearWireLog();
    EXPECT_EQ(0u, manager.TestConnection(&chosen, true));
    EXPECT_TRUE(manager.IsOpen());
    // The port is read twice: once by the test to complete the record, and once by the open after
    // selecting that record.
    EXPECT_THAT(CallLines(), ::testing::ElementsAre("VQC_CommunicationTest COM:COM3", "VQC_GetPort",
                                                     "VQC_SetPort COM:COM3", "VQC_GetPort", "VQC_Open",
                                                     "VQC_Initialize"));
    PortRecord current = Record(L"", L"");
    manager.CommObject().Functions().VQC_GetPort(&current);
    EXPECT_STREQ(L"COM3", current.portName);
}

// Runs the name search on scripted device information, so that missing values and a failed load
// can be provoked and the order of calls checked.
TEST_F(ConnectionManagerTest, DeviceInformationNameFromTypeOrProductName)
{
    ASSERT_TRUE(app->Select("T-DI"));
    FakeEngines engines;
    app->UseEngines(&engines);
    const std::string type = "PrinterSpec/Product/TypeName", product = "PrinterSpec/Product/ProductName";
    // The expected calls tell the cases apart. A type name ends the search after one lookup, its
    // absence adds a second for the product name, and a load result of -64 ends it before any
    // lookup.
    struct Case {
        const char* what;
        std::map<std::string, std::string> values;
        int loadResult;
        bool found;
        const wchar_t* name;
        std::vector<std::string> calls;
    } cases[] = {
        {"type name", {{type, "VQ-K710-HX"}, {product, "VQ-K710"}}, 1, true, L"VQ-K710-HX",
         {"Unload", "Load", "GetValue " + type}},
        {"product name only", {{product, "VQ-K710-LN"}}, 1, true, L"VQ-K710-LN",
         {"Unload", "Load", "GetValue " + type, "GetValue " + product}},
        {"neither", {}, 1, false, L"", {"Unload", "Load", "GetValue " + type, "GetValue " + product}},
        {"not loaded", {{type, "VQ-K710-HX"}}, -64, false, L"", {"Unload", "Load"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0u, manager.Open(nullptr, 0));
        // Taken anew for each case, because an earlier one may have renamed the port.
        std::wstring before = CurrentDeviceName();
        engines.info.values = c.values;
        engines.info.loadResult = c.loadResult;
        engines.info.calls.clear();
        std::wstring name = L"stale";
        // Reloading is requested, so each expected list begins with an unload followed by a load.
        EXPECT_EQ(c.found, manager.GetPrinterName(name, true));
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.calls, engines.info.calls);
        EXPECT_EQ(0, engines.holders);
        // A found name becomes the port's device name; a failure leaves the port as it was.
        EXPECT_EQ(c.found ? std::wstring(c.name) : before, CurrentDeviceName());
        manager.Close();
    }
    // Without reloading, loaded information is used as it is.
    engines.info.calls.clear();
    // Marks the information as loaded without a Load call. The single recorded lookup then proves
    // that nothing was unloaded or loaded again.
    engines.info.loaded = true;
    engines.info.values = {{type, "VQ-K710-HX"}};
    std::wstring name;
    EXPECT_TRUE(manager.GetPrinterName(name, false));
    EXPECT_EQ((std::vector<std::string>{"GetValue " + type}), engines.info.calls);
}

// Covers both ways of asking the device. A failed query must give an empty name, leave the port's
// record alone and still release its manager.
TEST_F(ConnectionManagerTest, APrinterThatDoesNotAnswerHasNoNameAndKeepsThePort)
{
    for (const char* model : {"T-RT", "T-DI"}) {
        SCOPED_TRACE(model);
        sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\n");
        ASSERT_TRUE(app->Select(model));
        ASSERT_EQ(0u, manager.Open(nullptr, 0));
        std::wstring before = CurrentDeviceName();
        // The port falls silent only after it was opened, so the open succeeds and it is the name
        // query that fails.
        sandbox.WriteIni("[Port1]\nKind=USB\nName=USB001\nSilent=1\n");
        sandbox.ClearWireLog();
        std::wstring name = L"stale";
        EXPECT_FALSE(manager.GetPrinterName(name, true));
        EXPECT_TRUE(name.empty());
        // Renaming goes through VQC_SetPort, so a count of zero since the log was cleared shows
        // that the record was never written.
        EXPECT_EQ(0u, Calls("VQC_SetPort"));  // not renamed
        EXPECT_EQ(before, CurrentDeviceName());
        // Both counts are checked for each model, although a model uses just one of the two
        // managers. The unused one is simply zero throughout.
        EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_REAL_TIME_CMD));
        EXPECT_EQ(0, app->m_engines.HolderCount(ENGINE_DEVICE_INFO));
        manager.Close();
    }
}
