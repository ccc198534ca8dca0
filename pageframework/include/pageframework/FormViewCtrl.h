#pragma once
// The controller of one menu item's pages (a pane of the program, or a plug-in library): it
// takes the main frame, the parent window and the host data block, creates its pages as hidden
// children of the parent, keeps them in creation order, answers the plug-in interface's
// questions (plug-in data, dependencies, functions, whether the page may be left) and destroys
// the pages at the end. Each plug-in derives its own controller and overrides what it needs;
// the plug-in exports forward to it.
//
// Windows cross module boundaries only as HWNDs: the main frame and the parent are handles.
#include "pageframework/LangResMgr.h"
#include "services/HostDataBlock.h"
#include "services/IPluginDataMgr.h"

#include <windows.h>
#include <cstdint>
#include <vector>

class CCommonFormView;
class ICommandLineInfo;

// Function codes of FORMVIEWDLL_CallFunction that the framework itself answers.
enum : int {
    FN_IS_AVAILABLE = 6,
};

// Common results of the page framework.
enum : int {
    PF_NOT_SUPPORTED = -9995,
};

class CFormViewCtrl {
public:
    CFormViewCtrl();

    // Virtual operations, in this order.
    virtual ~CFormViewCtrl();
    // Writes the plug-in's default blocks for data id `id` into the plug-in data store; 1.
    virtual int SetDefaultPluginData(uint32_t id);
    // The blocks of other plug-ins this one needs: *count := 0 (when given); 1.
    virtual int GetDependPluginData(PluginDataInfo* list, int* count);
    // Code 6 (is the page available): 1; any other code: -9995.
    virtual int CallFunction(int code, void* argument);
    // Whether the current page may be left: each page's CheckLeave in order; the first page
    // that objects (a non-zero answer, -5 vetoes) decides. 0 without pages.
    virtual int CheckMenuState();
    // Before the pages are made; a non-zero result aborts InitializeViews.
    virtual int OnInitialize();
    // The page was shown.
    virtual void OnShow();
    // Sets the engines-ready flag.
    virtual void OnEnginesReady();
    // Creates the pages and appends them (AddView); the default makes none.
    virtual void CreateViews();
    // The head of this plug-in's data block: magic, data id, version, size, 16 zero bytes.
    virtual void GetPluginDataHeader(PluginDataHeader* out);
    virtual void MakePluginDataHeader(PluginDataHeader* out, uint32_t id, uint32_t version, uint32_t size);

    // Stores the host block, asks the main frame for the command line, runs OnInitialize,
    // OnEnginesReady and CreateViews, creates the page windows and loads "PLUGIN_COMMON".
    // 0; -3 when already initialised; OnInitialize's non-zero result unchanged.
    int InitializeViews(HWND mainFrame, HWND parent, HostDataBlock* host);
    // Destroys every page window (unless the page keeps it) and empties the list.
    // 0; -2 when never initialised.
    int DestroyViews();

    // Appends a page (the controller owns it until its window exists; then the page owns itself).
    void AddView(CCommonFormView* page);
    // A page whose window is gone leaves the list (called by the page itself).
    void ForgetView(CCommonFormView* page);

    HWND MainFrame() const { return mainFrame_; }
    HWND Parent() const { return parent_; }
    HostDataBlock* Host() const { return host_; }
    ICommandLineInfo* CommandLine() const { return commandLine_; }
    const std::vector<CCommonFormView*>& Views() const { return pages_; }
    // The current page, or null.
    CCommonFormView* CurrentView() const;
    int CurrentIndex() const { return current_; }
    bool IsInitialized() const { return initialized_; }
    bool WindowsCreated() const { return windowsCreated_; }
    void SetWindowsCreated(bool created) { windowsCreated_ = created; }
    bool EnginesReady() const { return enginesReady_ != 0; }
    const PluginDataInfo& PluginInfo() const { return pluginInfo_; }
    void SetPluginInfo(uint32_t id, uint32_t version, uint32_t size) { pluginInfo_ = PluginDataInfo{id, version, size}; }
    void SetPluginDataSize(uint32_t size) { pluginInfo_.size = size; }
    uint32_t PageValue() const { return pageValue_; }
    void SetPageValue(uint32_t value) { pageValue_ = value; }
    const CLangResMgr& CommonTexts() const { return lang_; }

private:
    CFormViewCtrl(const CFormViewCtrl&) = delete;
    CFormViewCtrl& operator=(const CFormViewCtrl&) = delete;

    void CreateViewWindows();

    int enginesReady_ = 0;
    HWND parent_ = nullptr;
    HWND mainFrame_ = nullptr;
    std::vector<CCommonFormView*> pages_;
    HostDataBlock* host_ = nullptr;
    PluginDataInfo pluginInfo_{0x10001, PLUGIN_DATA_VERSION, 0};
    uint32_t pageValue_ = 0;
    int current_ = -1;
    bool initialized_ = false;
    bool windowsCreated_ = false;
    CLangResMgr lang_;
    ICommandLineInfo* commandLine_ = nullptr;
};
