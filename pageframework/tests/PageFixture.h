#pragma once
// What page tests share: a stand-in main frame with its page area, a host data block whose
// language folder holds an English language file, a recording message box and a small
// plug-in data store; a test page and a test controller with switchable answers.
#include "PageTestFrame.h"
#include "pageframework/CommonFormView.h"
#include "pageframework/FormViewCtrl.h"
#include "pageframework/PageModule.h"
#include "services/HostDataBlock.h"
#include "services/IRequestApp.h"
#include "testkit/RecordingMessageBox.h"
#include "testkit/TempFolder.h"
#include "pages_test_res.h"

#include <gtest/gtest.h>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <vector>

namespace pagetest {

const char kEnglishFile[] =
    "[VQ_UTILITY_APP_MSG]\r\n"
    "MSG_5=The printer does not answer.\r\n"
    "[PLUGIN_COMMON_STR]\r\n"
    "STR_1=Common plug-in text\r\n"
    "[PRINTER_SETTING_VIEW_STR]\r\n"
    "STR_1=Printer setting text\r\n"
    "[TUNEPANEL_DLL_STR]\r\n"
    "STR_1=Tunepanel text\r\n";

// A plug-in data store that keeps the last block per id.
class FakePluginData : public IPluginDataMgr {
public:
    int AddData(const PluginDataRecord*) override { return 0; }
    int AddDataFromInfo(const PluginDataInfo*) override { return 0; }
    int FindIndex(uint32_t id) override { return blocks.count(id) ? 0 : -1; }
    int SetData(uint32_t id, void* data, uint32_t size) override
    {
        if (data && size >= 16)
            std::memcpy(static_cast<uint8_t*>(data) + 12, &size, 4);  // as the real store does
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        blocks[id].assign(bytes, bytes + size);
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
};

// Counts pages that are gone.
extern int g_pagesDeleted;

class TestPage : public CCommonFormView {
public:
    explicit TestPage(UINT id = IDD_PAGE_TEST) : CCommonFormView(id) {}
    ~TestPage() override { ++g_pagesDeleted; }
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        CCommonFormView::OnInitialUpdate();
    }
    bool KeepWindowAtFinalize() override { return keepWindow; }
    int CheckLeave() override { return leaveAnswer; }

    int initialUpdates = 0;
    bool keepWindow = false;
    int leaveAnswer = 0;
};

class TestCtrl : public CFormViewCtrl {
public:
    int OnInitialize() override { return initializeAnswer; }
    void CreateViews() override
    {
        for (TestPage* page : toCreate)
            AddView(page);
    }
    int initializeAnswer = 0;
    std::vector<TestPage*> toCreate;
};

class PageFixture : public ::testing::Test {
protected:
    PageFixture() : host(new HostDataBlock())
    {
        g_pagesDeleted = 0;
        SetPageLanguageSection(L"PRINTER_SETTING_VIEW");
        std::memset(host.get(), 0, sizeof(HostDataBlock));
        host->langId = 0x409;
        std::wcscpy(host->langCode, L"0409");
        std::wcscpy(host->languageFolder, lang.Path().c_str());
        host->pluginDataMgr = &pluginData;
        lang.WriteFile(L"0409.DAT", kEnglishFile);
        frame.services[REQ_MESSAGE_BOX] = static_cast<IMessageBox*>(&messageBox);
        frame.services[REQ_COMMAND_LINE] = &commandLineToken;
        frame.services[REQ_APP_INFO] = &appInfoToken;
        frame.services[REQ_MODEL_INFO] = &modelInfoToken;
    }

    // A controller with one test page, initialised on the frame's page area.
    TestPage* InitWithPage(TestCtrl& ctrl, UINT id = IDD_PAGE_TEST)
    {
        auto* page = new TestPage(id);
        ctrl.toCreate.push_back(page);
        EXPECT_EQ(0, ctrl.InitializeViews(frame.Handle(), frame.PageArea(), host.get()));
        return page;
    }

    testkit::TempFolder lang;
    std::unique_ptr<HostDataBlock> host;
    FakePluginData pluginData;
    testkit::RecordingMessageBox messageBox;
    PageTestFrame frame;
    int commandLineToken = 0, appInfoToken = 0, modelInfoToken = 0;
};

} // namespace pagetest
