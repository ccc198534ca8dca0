#pragma once
// The base of every page, in the program and in every plug-in: a form view made from a dialog
// template that, on its first update, takes the host services it needs and the language texts
// of the program and of its own library, and then offers its subclasses the page's hooks
// (reading, checking, applying and saving settings, leaving the page) and services (the
// plug-in data store, reopening the port, waiting for the device, closing the program, the
// retry time-outs of the port's interface). It carries the page's job runner.
//
// A page is made with new by its controller and deletes itself when its window is destroyed.
#include "pageframework/EngineCommCtrl.h"
#include "pageframework/FrameMessages.h"
#include "pageframework/ILocalResource.h"
#include "pageframework/LangResMgr.h"
#include "winkit/FormView.h"

#include <cstdint>

class CFormViewCtrl;
class CVQCEx;
class IAppInfo;
class ICommandLineInfo;
class IMessageBox;
class IModelInfo;
struct HostDataBlock;

// Results of the page services.
enum : int {
    PF_E_NO_CONTROLLER = -24,
    PF_E_COMM = -60,
    PF_E_TIMEOUT = -64,
    PF_E_OPEN = -68,
};

class CCommonFormView : public winkit::FormView, public ILocalResource {
public:
    explicit CCommonFormView(UINT templateId);
    ~CCommonFormView() override;

    // First call only: takes the host services (message box, command line, application and
    // model information, the communication object), loads "VQ_UTILITY_APP" and the page
    // language. Later calls do nothing once the page is initialised.
    virtual void OnInitialUpdate();

    // Hooks, in this order.
    // True keeps the window when the controller finalises (the page then outlives the list).
    virtual bool KeepWindowAtFinalize();
    virtual int ReadPrinterSettings();
    virtual int IsModified();
    virtual bool IsInputValid();
    // 0 lets the page be left; -5 vetoes.
    virtual int CheckLeave();
    virtual int ApplySettings();
    virtual int SaveSettings();
    // {retry wait in ms: 15000 on a network port whose interface name holds "QJ-M" or "Wi-Fi",
    // else 1000; 30 tries; 1000 ms between them}. 0 for a null out, else 1.
    virtual int GetRetryTimeouts(uint32_t out[3]);
    // Tells the main frame that the batch-save button applies to this page; the frame's
    // answer (0 without a frame).
    virtual int NotifyPageShown();
    virtual int SetPluginData(uint32_t id, const void* data, uint32_t size);
    virtual int SetOwnPluginData(const void* data, uint32_t size);
    virtual int GetPluginData(uint32_t id, void* buffer, uint32_t size);
    virtual int GetOwnPluginData(void* buffer, uint32_t size);
    // After a size change: a page smaller than its parent's client area covers it; a larger one
    // sits at the parent's client origin with its own size.
    virtual void FitToParent(uint32_t type, int cx, int cy);
    // Posts WM_CLOSE to the main frame.
    virtual void CloseApplication();
    // {15000 ms first wait, 30 tries, 2000 ms between them} on every port; 0 for a null out.
    virtual int GetResetWaitTimeouts(uint32_t out[3]);

    // ILocalResource: switch the resource module to the page's own in the modules that ask for
    // it (PagesSwitchResources), else nothing.
    void BeginResource() override;
    void EndResource() override;

    // Opens the page's language file (fallback English) and loads this module's page section.
    // 2 the host's language, 1 only English (the host switches to English), -1 none (the
    // program is closed).
    int LoadPageLanguage();
    // Reopens the port of the host's current port record with `openMode`: 0; -24 no
    // controller; -68 the library, the port selection or its initialisation failed; -60 (with
    // a message) when ten opens failed. A port closed and not opened again is told to the
    // main frame (TellPortNotOpened).
    int Reconnect(uint32_t openMode);
    // Reconnect's opens alone: no message, nothing told; safe on a job's worker thread.
    int ReopenPort(uint32_t openMode);
    // Tells the main frame that the port is closed and could not be opened again, and that
    // the user has been told or will be (the status pane shows the device unreached and goes
    // on trying the port).
    void TellPortNotOpened() const;
    // Waits until the main frame says a job may start: 1; -64 when the status cannot be read
    // or after 60 seconds.
    int WaitReady();

    // Set by the controller when it creates the page.
    void SetController(CFormViewCtrl* controller) { controller_ = controller; }
    CFormViewCtrl* Controller() const { return controller_; }
    void SetPageValue(uint32_t value) { pageValue_ = value; }
    uint32_t PageValue() const { return pageValue_; }
    bool IsInitialized() const { return initialized_ != 0; }

    CEngineCommCtrl& Runner() { return runner_; }
    const CLangResMgr& PageTexts() const { return pageLang_; }
    const CLangResMgr& AppTexts() const { return appLang_; }
    IMessageBox* MessageBox() const { return messageBox_; }
    ICommandLineInfo* CommandLine() const { return commandLine_; }
    IAppInfo* AppInfo() const { return appInfo_; }
    IModelInfo* ModelInfo() const { return modelInfo_; }
    CVQCEx* Comm() const { return comm_; }
    // The controller's main frame and host block (null without a controller).
    HWND MainFrameWindow() const;
    HostDataBlock* HostData() const;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnFinalMessage() override;
    // Sends an interface request (0x8064) to the main frame; null when there is none.
    void* RequestInterface(int id) const;
    // Shows a warning through the host's message box.
    void ShowWarning(HWND owner, const wchar_t* text) const;

private:
    CEngineCommCtrl runner_;
    uint32_t pageValue_ = 0;
    CLangResMgr pageLang_;
    uint8_t initialized_ = 0;
    IMessageBox* messageBox_ = nullptr;
    ICommandLineInfo* commandLine_ = nullptr;
    IAppInfo* appInfo_ = nullptr;
    IModelInfo* modelInfo_ = nullptr;
    CVQCEx* comm_ = nullptr;
    CFormViewCtrl* controller_ = nullptr;
    CLangResMgr appLang_;
    bool fallbackShown_ = false;
    HINSTANCE savedResource_ = nullptr;
};
