// The printer-setting page's read job against the printer-information library stand-in and
// the simulated device.
#include "CPluginDataMgr.h"
#include "CVQCEx.h"
#include "pageframework/FrameMessages.h"
#include "printersetting/CPrinterSettingView.h"
#include "printersetting/CPrinterSettingViewCtrl.h"
#include "printersetting/PrinterSettingData.h"
#include "services/HostDataBlock.h"
#include "services/IConnectionManager.h"
#include "services/IEngineManager.h"
#include "services/IModelInfo.h"
#include "services/ISettingManagers.h"
#include "testkit/CommSandbox.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/TempFolder.h"
#include "testkit/TestFrame.h"
#include "testkit/VirtualPageClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The message section is the page's section name followed by _MSG, and the entry numbers are the
// ones the read job passes to ShowJobMessage.
const char kEnglish[] =
    "[PRINTER_SETTING_VIEW_MSG]\r\n"
    "MSG_0=Other printer\r\n"
    "MSG_1=No printer name\r\n"
    "MSG_2=Read failed\r\n";

// Stands in for the main frame: it answers interface requests from a map, so a test offers a
// service by entering it, and it counts the status refreshes that reach it.
class Frame : public testkit::TestFrame {
public:
    Frame()
    {
        Create(L"Printer setting test frame");
        RegisterClass(L"PrinterSettingArea");
        RECT r{0, 0, 100, 100};
        area.Create(L"PrinterSettingArea", L"", WS_CHILD, 0, r, Handle());
    }
    // Destroyed here and not left to the base, so that messages sent during destruction still find
    // this class's WindowProc and map.
    ~Frame() override { Destroy(); }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_UTIL_REQUEST_INTERFACE) {
            // An id that is not in the map leaves the requester's variable as it was.
            auto it = services.find(static_cast<int>(wp));
            if (lp && it != services.end())
                *reinterpret_cast<void**>(lp) = it->second;
            return 0;
        }
        if (msg == WM_UTIL_STATUS_REFRESH)
            ++refreshes;
        return TestFrame::WindowProc(msg, wp, lp);
    }
    std::map<int, void*> services;
    int refreshes = 0;
    winkit::Window area;
};

// A connection whose answer to the name question is set by the test; it also records the reload
// flag of each question, which shows both how often the job asked and that it wanted a fresh name.
class FakeConnection : public IConnectionManager {
public:
    uint32_t TestConnection(PortRecord*, bool) override { return 0; }
    uint32_t Open(PortRecord*, uint32_t) override { return 0; }
    uint32_t Close() override { return 0; }
    uint32_t Connect(uint32_t) override { return 0; }
    uint32_t Disconnect() override { return 0; }
    bool GetPrinterName(std::wstring& out, bool reload) override
    {
        reloads.push_back(reload);
        // The name is handed out even when found is false, so the job has to go by the return
        // value.
        out = name;
        return found;
    }
    IVQComm* GetComm() override { return nullptr; }
    bool IsOpen() override { return true; }
    bool IsConnected() override { return true; }
    std::wstring name = L"VQ-K710-HX";
    bool found = true;
    std::vector<bool> reloads;
};

class FakeModel : public IModelInfo {
public:
    bool GetValue(const std::string& path, char* value, size_t size, char*, size_t) override
    {
        // The size must include room for the NUL: "VQ-K710" needs 8 characters. A refusal leaves
        // the caller's buffer untouched.
        if (path != "DeviceInfo/TypeName" || !value || typeName.size() + 1 > size)
            return false;
        std::strcpy(value, typeName.c_str());
        return true;
    }
    bool GetItemInt(ModelItemId, int*, char*, size_t) override { return false; }
    bool GetItemTextW(ModelItemId id, wchar_t* value, size_t count, wchar_t*, size_t) override
    {
        if (id != ITEM_MODEL_NAME || model.size() + 1 > count)
            return false;
        std::wcscpy(value, model.c_str());
        return true;
    }
    bool GetItemText(ModelItemId, char*, size_t, char*, size_t) override { return false; }
    bool IsItemSupported(ModelItemId) override { return true; }
    bool HasKey(const std::string&) override { return true; }
    std::wstring model = L"VQ-K710";
    std::string typeName = "VQ-K710";
};

// The customize values of a device as its setting engine reaches them: read in and out of its
// setting mode, changed only in it, which it leaves by the mode exit. A silent device (the
// default) answers nothing.
class DeviceCustomizeValue : public ICustomizeValueManager {
public:
    int RegisterCallback(ENGINE_CALLBACK, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int ModeIn() override { return -64; }
    int ModeOut() override
    {
        ++modeOuts;
        inMode = false;
        return 1;
    }
    int Set(const CustomizeValueEntry* entries, uint32_t count) override
    {
        // The condition stops the loop before its first entry when the device is silent or outside
        // its setting mode, so nothing is stored, yet the result is still 1. Only a value read
        // back shows whether the change was taken.
        for (uint32_t i = 0; answers && inMode && i < count; ++i)
            values[entries[i].number] = entries[i].value;
        return 1;  // nothing is answered to a set
    }
    int SetSP(const CustomizeValueEntry*, uint32_t) override { return 1; }
    int Get(uint8_t number, uint16_t* value) override
    {
        // A silent device and an unknown number both give -64 and leave the output alone.
        if (!answers || !values.count(number))
            return -64;
        *value = values[number];
        return 1;
    }
    int GetPrintStartPosition(int*) override { return 1; }
    int GetSP(uint8_t, uint16_t*) override { return -64; }
    int IsSupport(uint8_t) override { return -64; }
    int IsSupportSP(uint8_t) override { return -64; }
    int GetCommand(uint8_t, uint8_t, int16_t, uint8_t*, uint32_t*) override { return 1; }
    bool answers = false;
    bool inMode = false;
    // The high byte 0x06 is the hour and the low byte 0x2D is 45 minutes; the number 118 is the
    // value that the page probes.
    std::map<uint8_t, uint16_t> values{{118, 0x062D}};  // 06:45
    int modeOuts = 0;
};

class FakeEngines : public IEngineManager {
public:
    // Id 3 yields the simulated customize values. Any other id gets a non-null pointer that merely
    // counts as taken: it is this object reinterpreted, so no method may be called through it.
    int GetManager(int id, IManagerBase** out) override
    {
        taken.push_back(id);
        *out = id == 3 ? static_cast<IManagerBase*>(&customizeValue) : reinterpret_cast<IManagerBase*>(this);
        return 0;
    }
    DeviceCustomizeValue customizeValue;
    int Release(int id) override
    {
        released.push_back(id);
        return 0;
    }
    std::vector<int> taken, released;
};

// Menu items: a script of results per item, null for an item whose plug-in is not loaded.
class Items : public IMenuItemReaders {
public:
    int ItemCount() const override { return static_cast<int>(fns.size()); }
    PFN_FORMVIEWDLL_ReadPrinterSettings ItemReadPrinterSettings(int i) const override { return fns[i]; }
    // An item without a reader stands for a plug-in that is not loaded and has no call function
    // either; with calls left null, no item is told of the read.
    PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int i) const override { return fns[i] ? calls : nullptr; }
    std::vector<PFN_FORMVIEWDLL_ReadPrinterSettings> fns;
    PFN_FORMVIEWDLL_CallFunction calls = nullptr;
};

// The plug-in exports are plain function pointers without an object, so they report through
// globals, which the fixture clears before each test.
std::vector<int> g_calls;
std::vector<int> g_told;  // what each plug-in was told of the read
int __stdcall ReadOk() { g_calls.push_back(1); return 1; }
int __stdcall Told(int code, void* argument)
{
    // Any other code is refused without a record, so g_told holds nothing but read outcomes.
    if (code != FN_DEVICE_READ || !argument)
        return -9995;
    g_told.push_back(*static_cast<int*>(argument));
    return 1;
}
int __stdcall ReadTimeout() { g_calls.push_back(-64); return -64; }

class PrinterSettingViewTest : public ::testing::Test {
protected:
    PrinterSettingViewTest() : host(new HostDataBlock())
    {
        g_calls.clear();
        g_told.clear();
        // Cleared before the fields are set, so that whatever a test does not provide, such as the
        // communication object, is null.
        std::memset(host.get(), 0, sizeof(HostDataBlock));
        host->langId = 0x409;
        std::wcscpy(host->langCode, L"0409");
        // The file is named after the language code, and 0x409 is the 1033 that the page uses for
        // English.
        lang.WriteFile(L"0409.DAT", kEnglish);
        std::wcscpy(host->languageFolder, lang.Path().c_str());
        host->pluginDataMgr = &store;
        PluginDataRecord record{PRINTER_SETTING_DATA_ID, PLUGIN_DATA_VERSION, 0, PRINTER_SETTING_DATA_SIZE};
        // The store must know the block before the page can write to it;
        // WithoutTheBlockTheReadStillSucceeds covers a store that does not.
        store.AddData(&record);
        // The map keeps void pointers, so each object is first cast to the interface that the
        // requester will cast back to; with several base classes the addresses can differ.
        frame.services[REQ_MESSAGE_BOX] = static_cast<IMessageBox*>(&messageBox);
        frame.services[REQ_MODEL_INFO] = static_cast<IModelInfo*>(&model);
        frame.services[REQ_CONNECTION_MANAGER] = static_cast<IConnectionManager*>(&connection);
        frame.services[REQ_ENGINE_MANAGER] = static_cast<IEngineManager*>(&engines);
        frame.services[REQ_UNSAVED_EDITS] = static_cast<IUnsavedEdits*>(&store);
        // The identity that the simulated device reports and the tests expect to find in the
        // block.
        sandbox.SetState("ident.model=VQ-K710-HX\nident.serial=SER-0042\nident.firmware=3.10 POS-A\n");
    }
    ~PrinterSettingViewTest() override
    {
        // The page goes first, while the engines, the frame and the communication object it uses
        // still exist; the port is closed after that.
        ctrl.DestroyViews();
        if (comm)
            comm->Close();
    }
    // The controller and its page, with or without an open port.
    CPrinterSettingView* Start(bool withComm = true)
    {
        // The port must be open before the views are made, because the page binds the library in
        // OnInitDialog. With false, host->comm stays null and the bind ends with -24.
        if (withComm) {
            comm.reset(new CVQCEx());
            EXPECT_EQ(0u, comm->Open(0));
            EXPECT_EQ(0u, comm->Functions().VQC_Initialize());
            host->comm = comm.get();
        }
        EXPECT_EQ(0, ctrl.InitializeViews(frame.Handle(), frame.area.Handle(), host.get()));
        return ctrl.View();
    }
    PrinterSettingData Block()
    {
        PrinterSettingData data;
        store.GetData(PRINTER_SETTING_DATA_ID, &data, sizeof data);
        return data;
    }
    // The page posts its refresh message, so the frame counts it only once the queue has been
    // emptied here.
    void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    vqtest::CommSandbox sandbox;
    testkit::TempFolder lang;
    std::unique_ptr<HostDataBlock> host;
    CPluginDataMgr store;
    testkit::RecordingMessageBox messageBox;
    FakeConnection connection;
    FakeModel model;
    FakeEngines engines;
    Frame frame;
    std::unique_ptr<CVQCEx> comm;
    // Declared last and therefore destroyed first, before the services it was given.
    CPrinterSettingViewCtrl ctrl;
};

}  // namespace

TEST_F(PrinterSettingViewTest, ReadJobFillsTheBlockAndMarksTheStoreForSaving)
{
    CPrinterSettingView* view = Start();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, view->TallykeepBindResult());
    Items items;
    // The middle item has no loaded plug-in: the walk passes over it and two calls are recorded,
    // not three.
    items.fns = {&ReadOk, nullptr, &ReadOk};

    EXPECT_EQ(1, view->RunReadJob(&items));
    Pump();
    EXPECT_EQ((std::vector<int>{1, 1}), g_calls);
    PrinterSettingData data = Block();
    EXPECT_STREQ(L"SER-0042", data.serialNumber);
    EXPECT_STREQ(L"VQ-K710-HX", data.printerName);
    EXPECT_STREQ(L"3.10 POS-A", data.firmwareVersion);
    EXPECT_EQ(1, data.informationRead);
    // The save flag follows from the read having been whole, which EndReadingDevice passes to the
    // store.
    EXPECT_EQ(1, store.GetSaveFlag());
    EXPECT_TRUE(messageBox.calls.empty());
    EXPECT_GE(frame.refreshes, 1);
    // The job asks for the engines twice, in RunReadJob and in ReadPrinterInformation, but each is
    // taken once because the second request finds both present.
    EXPECT_EQ((std::vector<int>{3, 7}), engines.taken);
    ctrl.DestroyViews();
    EXPECT_EQ((std::vector<int>{3, 7}), engines.released);
}

// Runs the job once per name on the same page. Accepted names must replace the earlier identity,
// and refused ones must clear it, so no case may end with SER-EARLIER in the block.
TEST_F(PrinterSettingViewTest, PrinterNameChecks)
{
    struct Case {
        const wchar_t* name;
        bool found;
        const char* typeName;
        const wchar_t* message;     // null: the read goes on
        const wchar_t* storedName;
    } cases[] = {
        {L"VQ-K710-LN", true, "something else", nullptr, L"VQ-K710-LN"},
        {L"VQ-K710", true, "x", nullptr, L"VQ-K710"},                 // the model name itself
        {L"TM-OTHER", true, "TM-OTHER", nullptr, L"VQ-K710"},         // the type name: the model name is stored
        {L"TM-OTHER", true, "VQ-K710", L"Other printer", nullptr},
        {L"", false, "VQ-K710", L"No printer name", nullptr},
    };
    CPrinterSettingView* view = Start();
    Items items;
    // Only the first item is loaded, so g_told must hold exactly one outcome per read.
    items.fns = {&ReadOk, nullptr};
    items.calls = &Told;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.name ? c.name : L""));
        messageBox.calls.clear();
        g_told.clear();
        connection.reloads.clear();
        // Reset for each case, since a flag set by an accepted name would otherwise hide a wrong
        // result in a later one.
        store.SetSaveFlag(0);
        // What a read of an earlier device left.
        PrinterSettingData earlier{};
        std::wcscpy(earlier.printerName, L"VQ-K710-HX");
        std::wcscpy(earlier.serialNumber, L"SER-EARLIER");
        std::wcscpy(earlier.firmwareVersion, L"1.00 VQ");
        earlier.informationRead = 1;
        store.SetData(PRINTER_SETTING_DATA_ID, &earlier, PRINTER_SETTING_DATA_SIZE);
        connection.name = c.name;
        connection.found = c.found;
        model.typeName = c.typeName;
        // The result is 1 for the refused names too, so the cases are told apart by the message,
        // the block and the outcome.
        EXPECT_EQ(1, view->RunReadJob(&items));
        // The device is named afresh, as if it had never been read.
        EXPECT_EQ(std::vector<bool>{true}, connection.reloads);
        // One question, even for the device without a name: the simulated device is silent, the
        // probe fails at its first Get, and the name is not asked for again.
        if (c.message) {
            ASSERT_EQ(1u, messageBox.calls.size());
            EXPECT_EQ(c.message, messageBox.calls[0].text);
            EXPECT_EQ(0x20000, messageBox.calls[0].type);
            EXPECT_EQ(0, Block().informationRead);
            EXPECT_STREQ(L"", Block().printerName);
            EXPECT_STREQ(L"", Block().serialNumber);
            EXPECT_STREQ(L"", Block().firmwareVersion);
            EXPECT_EQ(0, store.GetSaveFlag());
            EXPECT_EQ(std::vector<int>{DEVICE_NOT_IDENTIFIED}, g_told);
        } else {
            EXPECT_TRUE(messageBox.calls.empty());
            EXPECT_STREQ(c.storedName, Block().printerName);
            EXPECT_STREQ(L"SER-0042", Block().serialNumber);
            EXPECT_EQ(1, store.GetSaveFlag());
            EXPECT_EQ(std::vector<int>{DEVICE_IDENTIFIED}, g_told);
        }
    }
    // A device that answers not even its setting commands is not in its setting mode.
    EXPECT_EQ(0, engines.customizeValue.modeOuts);
}

// The device's name cannot be read while it answers its setting values, as a device left in
// its setting mode by an earlier run does, and as any device does whose name read failed for
// another reason. Only the one that takes a changed value, which it does only in its setting
// mode, is taken out of that mode, with the value it had; the other is left as it is.
TEST_F(PrinterSettingViewTest, OnlyADeviceInItsSettingModeIsTakenOutOfIt)
{
    testkit::VirtualPageClock clock;  // the wait for the device's restart
    CPrinterSettingView* view = Start();
    connection.found = false;
    DeviceCustomizeValue& device = engines.customizeValue;
    // The device answers its setting values in both rounds, so being readable cannot be what
    // decides; only inMode differs.
    device.answers = true;
    for (bool inMode : {false, true}) {
        SCOPED_TRACE(inMode ? "in its setting mode" : "not in its setting mode");
        device.inMode = inMode;
        device.modeOuts = 0;
        messageBox.calls.clear();
        // Null items are allowed: the job ends at the missing name, and there is no plug-in to
        // tell.
        EXPECT_EQ(1, view->RunReadJob(nullptr));
        // In the mode, 0x062D is changed to 0x062C, read back, restored and followed by one
        // ModeOut. Outside it, the first Set changes nothing, the read-back still gives 0x062D,
        // and no ModeOut follows.
        EXPECT_EQ(inMode ? 1 : 0, device.modeOuts);
        EXPECT_FALSE(device.inMode);
        // The restored value, not the probe's 0x062C, must be there when the device has left the
        // mode.
        EXPECT_EQ(0x062D, device.values[118]);
        // The name is not readable here either way.
        ASSERT_EQ(1u, messageBox.calls.size());
        EXPECT_EQ(L"No printer name", messageBox.calls[0].text);
    }
}

TEST_F(PrinterSettingViewTest, TimeoutOfAPluginEndsTheWalkAndFails)
{
    CPrinterSettingView* view = Start();
    Items items;
    // The identity and the first reader succeed and the second answers -64, which ends the walk,
    // so the third must not appear in g_calls.
    items.fns = {&ReadOk, &ReadTimeout, &ReadOk};
    EXPECT_EQ(-64, view->RunReadJob(&items));
    EXPECT_EQ((std::vector<int>{1, -64}), g_calls);
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Read failed", messageBox.calls[0].text);
    // One failed reader is enough to keep the store from being marked, although the first plug-in
    // and the identity were read.
    EXPECT_EQ(0, store.GetSaveFlag());
    EXPECT_EQ(1, Block().informationRead);  // the identity was read before
}

TEST_F(PrinterSettingViewTest, WithoutTheLibraryHandleThePluginsStillRead)
{
    CPrinterSettingView* view = Start(false);  // no communication object: no handle
    EXPECT_EQ(-24, view->TallykeepBindResult());
    // Called directly, outside the job: the missing function is reported before the block is
    // changed or stored.
    EXPECT_EQ(-24, view->ReadPrinterInformation(L"VQ-K710-HX"));
    Items items;
    items.fns = {&ReadOk};
    // The identity gives -24 and the probe finds a silent device, so the read counts as failed.
    // The plug-in is still called, and its 1 becomes the job's result while the message reports
    // the failure.
    EXPECT_EQ(1, view->RunReadJob(&items));  // the last plug-in's answer
    EXPECT_EQ((std::vector<int>{1}), g_calls);
    ASSERT_EQ(1u, messageBox.calls.size());
    EXPECT_EQ(L"Read failed", messageBox.calls[0].text);
    EXPECT_EQ(0, store.GetSaveFlag());
}

TEST_F(PrinterSettingViewTest, EmptyNameTakesTheLibrarysNameAndLongTextsStayInTheirField)
{
    // Longer than the 90 units of a field, so the text has to be cut.
    std::string longSerial(200, 'S');
    sandbox.SetState("ident.model=VQ-K710-LN\nident.serial=" + longSerial + "\n");
    CPrinterSettingView* view = Start();
    // An empty name makes the request ask the library for the name as well, which is then stored
    // in its place.
    ASSERT_EQ(1, view->ReadPrinterInformation(L""));
    PrinterSettingData data = Block();
    EXPECT_STREQ(L"VQ-K710-LN", data.printerName);
    // 89 characters and the NUL fill the field exactly.
    EXPECT_EQ(std::wstring(89, L'S'), std::wstring(data.serialNumber));
    EXPECT_STREQ(L"VQ-K710-LN", data.printerName);  // the next field is untouched
}

TEST_F(PrinterSettingViewTest, WithoutTheBlockTheReadStillSucceeds)
{
    // This store has no record for the block, so there is nowhere to keep the identity.
    CPluginDataMgr empty;
    host->pluginDataMgr = &empty;
    CPrinterSettingView* view = Start();
    // The result tells whether the library answered, not whether the block was stored.
    EXPECT_EQ(1, view->ReadPrinterInformation(L"VQ-K710-HX"));
    EXPECT_EQ(-1, empty.FindIndex(PRINTER_SETTING_DATA_ID));
}

TEST_F(PrinterSettingViewTest, ControllerDefaultsOnlyForItsOwnBlock)
{
    Start(false);
    // A fill that the defaults do not contain in the serial number, so an unwanted write would
    // show there.
    std::vector<uint8_t> marker(PRINTER_SETTING_DATA_SIZE, 0x5A);
    store.SetData(PRINTER_SETTING_DATA_ID, marker.data(), PRINTER_SETTING_DATA_SIZE);
    EXPECT_EQ(-1, ctrl.SetDefaultPluginData(0x10005));
    // The refused id must leave the block alone; the low byte of the first serial number unit,
    // which lies behind the header, still holds the fill.
    EXPECT_EQ(0x5A, Block().serialNumber[0] & 0xFF);

    // Replaces the whole block: the header carries the controller's id, version and size, the
    // serial number is zero again, and the two numbers checked below are the defaults that are not
    // zero.
    EXPECT_EQ(0, ctrl.SetDefaultPluginData(PRINTER_SETTING_DATA_ID));
    PrinterSettingData data = Block();
    EXPECT_EQ(PLUGIN_DATA_MAGIC, data.header.magic);
    EXPECT_EQ(PRINTER_SETTING_DATA_ID, data.header.id);
    EXPECT_EQ(PLUGIN_DATA_VERSION, data.header.version);
    EXPECT_EQ(PRINTER_SETTING_DATA_SIZE, data.header.size);
    EXPECT_EQ(0, data.serialNumber[0]);
    EXPECT_EQ(80, data.kept3);
    EXPECT_EQ(180, data.kept4);
    EXPECT_EQ(0, data.informationRead);
}
