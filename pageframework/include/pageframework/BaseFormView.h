#pragma once
// The base of the program's own pages (the printer-setting page and the batch-save page): it
// holds the customize-value engine's manager and runs one engine job at a time through the
// page's job runner, reopening the port around it.
#include "pageframework/CommonFormView.h"

class ICustomizeValueManager;

class CBaseFormView : public CCommonFormView {
public:
    explicit CBaseFormView(UINT templateId);
    // Gives the customize-value manager back to the engine registry.
    ~CBaseFormView() override;

    // Runs the common first update, then takes the main frame, the host block and the
    // communication object from the controller and the customize-value manager from the
    // engine registry.
    void OnInitialUpdate() override;

    // Operations, in this order.
    // Stores the worker procedure of the next job; returns the one stored before.
    virtual LPTHREAD_START_ROUTINE SetJobProc(LPTHREAD_START_ROUTINE proc);
    // Runs the job on `page` with the port reopened around it, then AfterJob: AfterJob's
    // result when the job gave 1, else the job's. The job's worker reopens the port (open
    // mode 1) before the page's job and again (open mode 0) after it; when the first reopen
    // fails (-60, -68) the page's job does not run and that is the result, with no message
    // (the caller shows one). A reopen that fails is told to the main frame. -25 when `page`
    // or `dialogParent` is missing or no worker procedure is set; a job that is refused or not
    // admitted leaves the port as it is.
    virtual int RunEngineJob(CCommonFormView* page, HWND dialogParent);
    // 1 lets a job run; anything else is RunEngineJob's result.
    virtual int CanRunJob();
    virtual int AfterJob(int result);

    // Takes the customize-value manager (engine id 3): 1 held; -5002 no registry or the engine
    // library failed to load (the page then works without it).
    int TakeCustomizeValueManager();
    ICustomizeValueManager* CustomizeValueManager() const { return customizeValue_; }

protected:
    HWND mainFrame_ = nullptr;
    HostDataBlock* host_ = nullptr;
    CVQCEx* comm_ = nullptr;
    ICustomizeValueManager* customizeValue_ = nullptr;
};
