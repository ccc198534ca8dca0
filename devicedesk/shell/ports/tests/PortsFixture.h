#pragma once
// What the port dialog tests share: the application information, localize manager,
// connection manager and model information as the program hands them out, a language file
// with the dialog's section, a private port list of the communication library and a parent
// window for pages.
#include "CVQCEx.h"
#include "pageframework/ILocalizeManager.h"
#include "pageframework/LangResMgr.h"
#include "ports/CPortSettingsNetwork.h"
#include "services/IAppInfo.h"
#include "services/IConnectionManager.h"
#include "services/IModelInfo.h"
#include "services/IRequestApp.h"
#include "testkit/CommSandbox.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/TempFolder.h"
#include "winkit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace porttest {

// Combo entries have the form text||value, and several may share one key, as the two CMB_5101
// lines do. Tests rely on 19200 having no entry and on STR_1 replacing the serial page's title.
const char kEnglish[] =
    "[ADD_PORT_DLG_CAP]\r\n"
    "CAP_5001=Search\r\n"
    "CAP_5002=Communication Test\r\n"
    "[ADD_PORT_DLG_CMB]\r\n"
    "CMB_5101=9600 bps||9600\r\n"
    "CMB_5101=38400 bps||38400\r\n"
    "[ADD_PORT_DLG_MSG]\r\n"
    "MSG_0=Passed\r\n"
    "MSG_1=No answer\r\n"
    "MSG_2=Unknown model\r\n"
    "MSG_3=No port\r\n"
    "[ADD_PORT_DLG_STR]\r\n"
    "STR_1=Serial port\r\n";

class FakeAppInfo : public IAppInfo {
public:
    std::wstring UtilityName() override { return L"VQ-K710 Utility"; }
    std::wstring UtilityVersion() override { return L"1.00"; }
    std::wstring ModelName() override { return model; }
    std::wstring AutoSaveTLGFile() override { return L"0"; }
    const wchar_t* GetFolder(uint32_t) override { return L""; }
    // A missing key gives an empty string and still returns true, so callers cannot tell it from
    // an empty value.
    bool ReadString(const wchar_t* section, const wchar_t* key, wchar_t* buffer, uint32_t count) override
    {
        auto it = values.find(std::wstring(section) + L"/" + key);
        std::wstring v = it == values.end() ? std::wstring() : it->second;
        // Leaves room for the terminator: with count 4, 38400 becomes 384. The count must be at
        // least 1, because the terminator is written in any case.
        v = v.substr(0, count - 1);
        std::copy(v.begin(), v.end(), buffer);
        buffer[v.size()] = 0;
        return true;
    }
    std::wstring DriverName() override { return L""; }
    std::map<std::wstring, std::wstring> values;
    std::wstring model = L"VQ-K710";
};

class FakeLocalize : public ILocalizeManager {
public:
    // Loads into the caller's tables from the folder, which has to be set beforehand. A negative
    // result means the file did not open, while the section load reports success as 0.
    bool LoadSection(const wchar_t* section, CLangResMgr* target) override
    {
        if (target->OpenLanguageFile(folder.c_str(), 0x409, 0x409) < 0)
            return false;
        return target->LoadLanguageSections(section) == 0;
    }
    void SetLangID(uint32_t) override {}
    uint32_t GetLangID() override { return 0x409; }
    std::wstring folder;
};

class FakeConnection : public IConnectionManager {
public:
    uint32_t TestConnection(PortRecord* record, bool) override
    {
        // Copied before the device name is filled in, so the list shows each record as the caller
        // passed it.
        tested.push_back(*record);
        if (testResult == 0 && !reportedDeviceName.empty()) {
            // wstring::copy adds no terminator; clearing the array first supplies it and removes
            // the rest of a longer old name.
            std::fill(std::begin(record->deviceName), std::end(record->deviceName), L'\0');
            reportedDeviceName.copy(record->deviceName, 259);
        }
        return testResult;
    }
    uint32_t Open(PortRecord*, uint32_t) override { return 0; }
    uint32_t Close() override { return 0; }
    uint32_t Connect(uint32_t) override { ++connects; return 0; }
    uint32_t Disconnect() override { ++disconnects; return 0; }
    // The name is overwritten even on failure: with no printerName set the caller gets an empty
    // string and false.
    bool GetPrinterName(std::wstring& name, bool) override
    {
        name = printerName;
        return !printerName.empty();
    }
    IVQComm* GetComm() override { return comm; }
    bool IsOpen() override { return false; }
    bool IsConnected() override { return false; }

    std::vector<PortRecord> tested;
    uint32_t testResult = 0;
    std::wstring reportedDeviceName;  // what the library writes into the record
    std::wstring printerName;
    int connects = 0, disconnects = 0;
    // Borrowed from the fixture, whose unique_ptr owns the object.
    IVQComm* comm = nullptr;
};

// Knows models by name only: IsModelAvailable compares exactly, including case, while SelectModel
// accepts any name and remembers the last one. The value lookups all report failure.
class FakeModel : public IModelInfoManager {
public:
    bool GetValue(const std::string&, char*, size_t, char*, size_t) override { return false; }
    bool GetItemInt(ModelItemId, int*, char*, size_t) override { return false; }
    bool GetItemTextW(ModelItemId, wchar_t*, size_t, wchar_t*, size_t) override { return false; }
    bool GetItemText(ModelItemId, char*, size_t, char*, size_t) override { return false; }
    bool IsItemSupported(ModelItemId) override { return false; }
    bool HasKey(const std::string&) override { return false; }
    bool SelectModel(const std::wstring& model) override
    {
        selected = model;
        return true;
    }
    bool IsModelAvailable(const wchar_t* model) override
    {
        return std::find(known.begin(), known.end(), std::wstring(model)) != known.end();
    }
    bool GetValueString(const std::string&, std::string&, std::string*) override { return false; }
    bool GetItemString(ModelItemId, std::string&, std::string*) override { return false; }
    void SetModelFolder(const std::wstring&) override {}
    bool LoadModel(const std::string&) override { return false; }
    bool EnumerateModels(std::vector<std::string>&) override { return false; }
    std::vector<std::wstring> known{L"VQ-K710-HX", L"VQ-K710-LN"};
    std::wstring selected;
};

class FakeApp : public IRequestApp {
public:
    // Returns 0 for an unknown id as well and then leaves the output untouched, so a caller must
    // preset the pointer and test it afterwards.
    int RequestInterface(int id, void** out) override
    {
        auto it = services.find(id);
        if (out && it != services.end())
            *out = it->second;
        return 0;
    }
    int ReservedRequest(uint32_t, uint32_t) override { return 0; }
    std::map<int, void*> services;
};

class PortsFixture : public ::testing::Test {
public:
    PortsFixture()
    {
        // The network page's search goes to this machine's loopback only, never broadcast.
        CPortSettingsNetwork::SetSearchDestination(inet_addr("127.0.0.1"));
        // The file name is the language id 0x409 in four hex digits; the file has to exist before
        // the tables open it below.
        lang.WriteFile(L"0409.DAT", kEnglish);
        localize.folder = lang.Path();
        tables.OpenLanguageFile(lang.Path().c_str(), 0x409, 0x409);
        tables.LoadLanguageSections(L"ADD_PORT_DLG");
        // Each service is cast to its interface before it becomes a void pointer, because the
        // receiver casts back to that interface and its address may differ from that of the whole
        // object.
        app.services[REQ_APP_INFO] = static_cast<IAppInfo*>(&appInfo);
        app.services[REQ_LOCALIZE_MANAGER] = static_cast<ILocalizeManager*>(&localize);
        app.services[REQ_CONNECTION_MANAGER] = static_cast<IConnectionManager*>(&connection);
        app.services[REQ_MODEL_INFO_MANAGER] = static_cast<IModelInfoManager*>(&model);
        comm.reset(new CVQCEx());
        connection.comm = comm.get();
        winkit::Window::RegisterClass(L"PortsTestParent");
        RECT r{0, 0, 600, 500};
        parent.Create(L"PortsTestParent", L"Ports test", WS_OVERLAPPEDWINDOW, 0, r, nullptr);
    }
    // Destroys the window while the other members still exist.
    ~PortsFixture() override { parent.Destroy(); }

    // Declared first, so the sandbox is ready before CVQCEx is created and is destroyed only after
    // it.
    vqtest::CommSandbox sandbox;
    testkit::TempFolder lang;
    CLangResMgr tables;
    FakeAppInfo appInfo;
    FakeLocalize localize;
    FakeConnection connection;
    FakeModel model;
    FakeApp app;
    testkit::RecordingMessageBox messageBox;
    std::unique_ptr<CVQCEx> comm;
    winkit::Window parent;
};

// A port list of the communication library: count ports of a kind named prefix1, prefix2, ...
inline std::string PortList(const std::vector<std::pair<std::string, std::string>>& ports)
{
    std::string text;
    // Numbers the sections from 1 across all kinds, in the order given: USB002 followed by BTCOM7
    // gives Port1 with Kind=USB and Port2 with Kind=BT. An empty list gives an empty text.
    int n = 0;
    for (const auto& p : ports)
        text += "[Port" + std::to_string(++n) + "]\nKind=" + p.first + "\nName=" + p.second + "\n";
    return text;
}

}  // namespace porttest
