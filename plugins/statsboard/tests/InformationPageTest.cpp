// The device-information page in this test program, with stand-ins for the device-information
// engine's manager and document and for the model information: the model name it adds to the
// block, and the name it shows in save-file mode.
#include "DeviceInfoDocument.h"
#include "PrinterInformationView.h"
#include "PrinterInformationViewCtrl.h"
#include "pageframework/PageModule.h"
#include "plugintest/PluginHost.h"
#include "printersetting/PrinterSettingData.h"
#include "services/IModelInfo.h"
#include "services/IOutsideManagers.h"
#include "statsboard_res.h"
#include "testkit/CommSandbox.h"
#include "CVQCEx.h"

#include <gtest/gtest.h>
#include <cstring>
#include <cwchar>

namespace {

// Answers one text, the model name, and notes each key it was asked for.
class FakeDocument : public IDeviceInfoDocument {
public:
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    int Reserved3() override { return 0; }
    int GetText(const char* key, char* buffer, uint32_t* size) override
    {
        // Noted before the size is checked, so a request with too small a buffer counts too, and a
        // second attempt shows as a second key.
        keys.push_back(key);
        // The size includes the terminating zero: a name of 300 characters needs 301. With less
        // room the caller gets the needed size and -5001, and can ask again with a larger buffer.
        if (*size < model.size() + 1) {
            *size = static_cast<uint32_t>(model.size() + 1);
            return -5001;
        }
        std::memcpy(buffer, model.c_str(), model.size() + 1);
        return 1;
    }
    std::string model;
    std::vector<std::string> keys;
};

// Stands in for the engine's manager. Its document is the part the tests use; the other calls give
// fixed answers.
class FakeDeviceInfo : public IDeviceInfoManager {
public:
    int RegisterCallback(ENGINE_CALLBACK, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int GetJOSNParser(uint32_t a, uint32_t b) override
    {
        // b is the address of the caller's document pointer, passed as a 32-bit number. With no
        // document set, the call fails with -9995 and leaves that pointer alone.
        if (a != 0 || b == 0 || !document)
            return -9995;
        *reinterpret_cast<IDeviceInfoDocument**>(static_cast<uintptr_t>(b)) = document;
        return 1;
    }
    int Load() override { return 1; }
    int Unload() override { return 1; }
    int IsLoad() override { return 1; }
    int GetCommand(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int SetDeviceInfo(uint32_t) override { return 0; }
    int GetValueLength(const std::string&, uint32_t*) override { return -9995; }
    int GetIntValue(const std::string&, int*) override { return -9995; }
    int GetValue(const std::string&, char*, uint32_t) override { return -9995; }
    int SetBlockData(const std::string&, const std::string&, uint32_t, uint32_t, uint32_t) override { return -9995; }
    int GetBlockData(const std::string&, const std::string&, uint32_t, uint32_t, uint32_t, uint8_t) override { return -9995; }
    int DeleteBlockData(const std::string&, const std::string&) override { return -9995; }
    int GetBlockDataInfo(uint32_t) override { return -9995; }
    int SetLoadOption(bool) override { return 1; }
    int SetValue(const std::string&, const std::string&, uint32_t) override { return -9995; }
    IDeviceInfoDocument* document = nullptr;
};

// Hands out the one manager with id 1 and counts requests and releases, so a test can see that
// they balance.
class FakeEngines : public IEngineManager {
public:
    int GetManager(int id, IManagerBase** out) override
    {
        ++gets;
        if (id != 1 || !out)
            return -1;
        *out = &deviceInfo;
        return 0;
    }
    int Release(int id) override
    {
        // Adds 1 for id 1 and 0 for any other id.
        releases += id == 1;
        return 0;
    }
    FakeDeviceInfo deviceInfo;
    int gets = 0, releases = 0;
};

class FakeModelInfo : public IModelInfo {
public:
    bool GetValue(const std::string&, char*, size_t, char*, size_t) override { return false; }
    bool GetItemInt(ModelItemId, int*, char*, size_t) override { return false; }
    bool GetItemTextW(ModelItemId id, wchar_t* value, size_t count, wchar_t*, size_t) override
    {
        // VQ-K710-LN has 10 characters, so the buffer must hold 11 with the terminating zero.
        if (id != ITEM_MODEL_NAME || !value || count < 11)
            return false;
        std::wcscpy(value, L"VQ-K710-LN");
        return true;
    }
    bool GetItemText(ModelItemId, char*, size_t, char*, size_t) override { return false; }
    bool IsItemSupported(ModelItemId) override { return true; }
    bool HasKey(const std::string&) override { return false; }
};

// Drives the controller directly, in this program, with the fakes in place of the services the
// frame hands out.
class InformationPageTest : public ::testing::Test {
protected:
    InformationPageTest()
    {
        SetPageLanguageSection(L"STATSBOARD_DLL");
        EXPECT_EQ(0u, comm.Load());
        EXPECT_EQ(0u, comm.Open(0));
        // Must be in the block before InitializeViews, because the information handle is made from
        // it there.
        host.Block()->comm = &comm;
        host.frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&engines);
        host.frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&modelInfo);
        engines.deviceInfo.document = &document;
    }
    ~InformationPageTest() override
    {
        // Releases the handle while comm is still open. A test may have called this already; the
        // second call finds no handle to release.
        ctrl.FinalizeViews();
        comm.Close();
    }
    void Store(const wchar_t* name)
    {
        PrinterSettingData block{};
        std::wcscpy(block.printerName, name);
        // A mark that no fake returns: whether it is still there afterwards tells if the page
        // wrote a model name.
        std::wcscpy(block.modelName, L"stale");
        host.pluginData.SetData(PRINTER_SETTING_DATA_ID, &block, sizeof(block));
    }
    PrinterSettingData Stored()
    {
        PrinterSettingData block{};
        host.pluginData.GetData(PRINTER_SETTING_DATA_ID, &block, sizeof(block));
        return block;
    }
    std::wstring ShownName() { return ctrl.CurrentView()->ItemText(IDC_INFO_NAME); }

    vqtest::CommSandbox sandbox;
    CVQCEx comm;
    plugintest::PluginHost host;
    FakeEngines engines;
    FakeDocument document;
    FakeModelInfo modelInfo;
    CPrinterInformationViewCtrl ctrl;
};

TEST_F(InformationPageTest, AddsTheDevicesModelName)
{
    // The page area and the block come from the test host; a failure here leaves no view to look
    // at, so the test stops.
    ASSERT_EQ(0, ctrl.InitializeViews(host.frame.Handle(), host.frame.PageArea(), host.Block()));
    EXPECT_EQ(1, engines.gets);
    EXPECT_NE(0u, ctrl.CurrentView()->PageValue());  // the information handle

    document.model = std::string(300, 'M');  // larger than the first buffer: read again
    Store(L"VQ-K710-LN");
    ctrl.CurrentView()->NotifyPageShown();
    // Two requests for one showing: the first learns the size it needs, the second gets the text.
    ASSERT_EQ(2u, document.keys.size());
    EXPECT_EQ("Setting/Product/ModelName", document.keys[0]);
    // The 300 characters are cut to 79, which leaves room for the terminating zero.
    EXPECT_EQ(std::wstring(79, L'M'), std::wstring(Stored().modelName));  // cut to the field

    document.model = "VQ-K710";
    ctrl.CurrentView()->NotifyPageShown();
    // The device's own name follows in brackets when it differs from the printer name. When both
    // are the same, as in the next step, the name stands alone.
    EXPECT_EQ(L"VQ-K710-LN (VQ-K710)", ShownName());
    EXPECT_STREQ(L"VQ-K710", Stored().modelName);

    document.model = "VQ-K710-LN";
    ctrl.CurrentView()->NotifyPageShown();
    EXPECT_EQ(L"VQ-K710-LN", ShownName());

    engines.deviceInfo.document = nullptr;  // no document: an empty model name
    ctrl.CurrentView()->NotifyPageShown();
    EXPECT_EQ(L"VQ-K710-LN", ShownName());
    // The earlier VQ-K710-LN is overwritten with an empty name, so the block does not keep a model
    // name the device no longer gives.
    EXPECT_STREQ(L"", Stored().modelName);

    ctrl.FinalizeViews();
    // One request at the start and one release at the end, however often the page was shown
    // between them.
    EXPECT_EQ(1, engines.releases);
}

TEST_F(InformationPageTest, WithoutAPrinterNameShowsTheModelInSaveFileMode)
{
    ASSERT_EQ(0, ctrl.InitializeViews(host.frame.Handle(), host.frame.PageArea(), host.Block()));
    Store(L"");
    ctrl.CurrentView()->NotifyPageShown();
    EXPECT_EQ(L"Unknown", ShownName());
    EXPECT_STREQ(L"stale", Stored().modelName);  // nothing written without a printer name
    // Mode 4 is the save-file mode. The name now comes from the model information instead of the
    // word for an unknown printer.
    host.Block()->startMode = 4;
    ctrl.CurrentView()->NotifyPageShown();
    EXPECT_EQ(L"VQ-K710-LN", ShownName());
    // Without a printer name the device's document is not asked at all, in either mode.
    EXPECT_TRUE(document.keys.empty());
}

} // namespace
