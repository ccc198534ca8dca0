#pragma once
// What a test needs to host a page library without the program: a main frame with a page area
// that answers the interface requests (0x8064) from a table, the readiness question (0x4D1) and
// the batch-save button switch (0xBD4), and records WM_CLOSE instead of closing; a plug-in data
// store in memory; a recording message box; and a host data block whose language folder is the
// shipped one (bin\LANG) and that points at them.
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"
#include "services/IRequestApp.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/TestFrame.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace plugintest {

class PluginTestFrame : public testkit::TestFrame {
public:
    PluginTestFrame();
    ~PluginTestFrame() override;

    HWND PageArea() const { return area_.Handle(); }

    std::map<int, void*> services;   // request id -> what *out receives
    std::vector<int> requests;       // ids asked for, in order
    bool ready = true;               // the answer to 0x4D1
    int readyCalls = 0;
    std::vector<WPARAM> enableSave;  // wParam of every 0xBD4
    int closeRequests = 0;

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    winkit::Window area_;
};

// A plug-in data store that keeps blocks by id, as the host's does (AddData makes a zero block
// with its header, SetData writes the size into the header).
class MemoryPluginData : public IPluginDataMgr {
public:
    int AddData(const PluginDataRecord* record) override;
    int AddDataFromInfo(const PluginDataInfo* info) override;
    int FindIndex(uint32_t id) override;
    int SetData(uint32_t id, void* data, uint32_t size) override;
    int GetData(uint32_t id, void* buffer, uint32_t size) override;
    int GetCount() override;
    bool PrinterSettingFileExists(const wchar_t*, const wchar_t*) override { return false; }

    std::map<uint32_t, std::vector<uint8_t>> blocks;
    int setCalls = 0;
};

// The host side of one test: frame, store, message box and block, wired together.
class PluginHost {
public:
    PluginHost();
    ~PluginHost();

    HostDataBlock* Block() { return block_.get(); }
    // The shipped language folder of the build (bin\LANG).
    static std::wstring ShippedLanguageFolder();
    // Sets the port kind text of the current port record (and the matching interface type).
    void SetPortKind(const wchar_t* kind);

    PluginTestFrame frame;
    MemoryPluginData pluginData;
    testkit::RecordingMessageBox messageBox;
    int commandLineToken = 0, appInfoToken = 0, modelInfoToken = 0;

private:
    std::unique_ptr<HostDataBlock> block_;
};

} // namespace plugintest
