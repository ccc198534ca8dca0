#pragma once
// A stand-in for the main window in pane tests: the test frame that runs jobs' dialogs,
// answering interface requests from a table, the readiness question (0x4D1), the batch-save
// notifications (0x7EA with a set answer, 0x7E9 recorded), forwarding the modified mark
// (0xBD1) to the pane and recording WM_CLOSE instead of closing. Holds a language folder with the panes' English texts, a small plug-in data store
// and a host data block.
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/TempFolder.h"
#include "testkit/TestFrame.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace panetest {

// A plug-in data store that keeps the last block per id.
class FakePluginData : public IPluginDataMgr {
public:
    int AddData(const PluginDataRecord* record) override
    {
        if (!record || record->size < sizeof(PluginDataHeader))
            return PDM_E_BAD_SIZE;
        added.push_back(record->id);
        std::vector<uint8_t>& block = blocks[record->id];
        block.assign(record->size, 0);
        return 0;
    }
    int AddDataFromInfo(const PluginDataInfo* info) override
    {
        if (!info)
            return PDM_E_BAD_SIZE;
        PluginDataRecord record = {info->id, info->version, 0, info->size};
        return AddData(&record);
    }
    int FindIndex(uint32_t id) override { return blocks.count(id) ? 0 : -1; }
    int SetData(uint32_t id, void* data, uint32_t size) override
    {
        auto it = blocks.find(id);
        if (it == blocks.end())
            return -1;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        it->second.assign(bytes, bytes + size);
        return 0;
    }
    int GetData(uint32_t id, void* buffer, uint32_t size) override
    {
        std::memset(buffer, 0, size);
        auto it = blocks.find(id);
        if (it == blocks.end())
            return -1;
        std::memcpy(buffer, it->second.data(), size < it->second.size() ? size : it->second.size());
        return 0;
    }
    int GetCount() override { return static_cast<int>(blocks.size()); }
    bool PrinterSettingFileExists(const wchar_t*, const wchar_t*) override { return false; }

    std::map<uint32_t, std::vector<uint8_t>> blocks;
    std::vector<uint32_t> added;
};

class PaneTestFrame : public testkit::TestFrame {
public:
    PaneTestFrame();
    ~PaneTestFrame() override;

    std::map<int, void*> services;       // request id -> what *out receives
    bool ready = true;                   // 0x4D1's answer
    int prepareAnswer = 1;               // 0x7EA's answer
    int prepareCalls = 0;
    // 0x7EA finds edits on the current page: it stores them and raises the modified flag
    // through the frame (0xBD1), as a page does.
    bool prepareFindsEdits = false;
    HWND pane = nullptr;                 // where 0xBD1 goes, as the main frame forwards it
    std::vector<WPARAM> saveDone;        // wParam of every 0x7E9
    int closeRequests = 0;

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

// What pane tests share: the frame, the host block (English texts, the store), a message box.
class PaneFixture {
public:
    PaneFixture();
    ~PaneFixture();

    // Writes the language file (the panes' sections by default).
    void WriteLanguage(const char* text);

    testkit::TempFolder lang;
    std::unique_ptr<HostDataBlock> host;
    FakePluginData store;
    testkit::RecordingMessageBox messageBox;
    PaneTestFrame frame;
};

extern const char kPaneTexts[];

} // namespace panetest
