#include "pageframework/BaseFormView.h"

#include "pageframework/FormViewCtrl.h"
#include "services/IEngineManager.h"
#include "services/IRequestApp.h"
#include "services/ISettingManagers.h"
#include "winkit/WaitCursor.h"

namespace {

const int kJobRefused = -25;
const int kGeneralFailure = -9999;
const int kNotTried = 1;

// A job whose worker reopens the port (open mode 1) before the page's job and once more (open
// mode 0) after it: the opens are tried behind the job's dialog, so the window answers and
// paints meanwhile. A port that does not open ends the job before the page's job runs.
struct ReopeningJob {
    CBaseFormView* opener;
    LPTHREAD_START_ROUTINE body;
    void* parameter;
    int before = kNotTried;  // the reopens' results, 0 when the port opened
    int after = kNotTried;
};

DWORD WINAPI RunReopening(LPVOID parameter)
{
    auto* job = static_cast<ReopeningJob*>(parameter);
    try {
        job->before = job->opener->ReopenPort(1);
        if (job->before != 0)
            return static_cast<DWORD>(job->before);
        const DWORD r = job->body(job->parameter);
        job->after = job->opener->ReopenPort(0);
        return r;
    } catch (...) {
        return static_cast<DWORD>(kGeneralFailure);
    }
}

} // namespace

CBaseFormView::CBaseFormView(UINT templateId) : CCommonFormView(templateId) {}

CBaseFormView::~CBaseFormView()
{
    if (!customizeValue_)
        return;
    // The frame noted at the first update: the page may have left its controller by now.
    void* out = nullptr;
    HWND frame = mainFrame_ ? mainFrame_ : MainFrameWindow();
    if (frame)
        ::SendMessageW(frame, WM_UTIL_REQUEST_INTERFACE, REQ_ENGINE_MANAGER, reinterpret_cast<LPARAM>(&out));
    auto* registry = static_cast<IEngineManager*>(out);
    if (registry) {
        registry->Release(ENGINE_CUSTOMIZE_VALUE);
        customizeValue_ = nullptr;
    }
}

void CBaseFormView::OnInitialUpdate()
{
    CCommonFormView::OnInitialUpdate();
    if (CFormViewCtrl* controller = Controller()) {
        mainFrame_ = controller->MainFrame();
        host_ = controller->Host();
        comm_ = host_ ? host_->comm : nullptr;
    }
    TakeCustomizeValueManager();
}

int CBaseFormView::TakeCustomizeValueManager()
{
    auto* registry = static_cast<IEngineManager*>(RequestInterface(REQ_ENGINE_MANAGER));
    if (!registry)
        return ENGINE_ERR_UNAVAILABLE;
    if (customizeValue_)
        return 1;
    IManagerBase* manager = nullptr;
    int r = registry->GetManager(ENGINE_CUSTOMIZE_VALUE, &manager);
    if (r > 0)
        return ENGINE_ERR_UNAVAILABLE;
    if (manager)
        customizeValue_ = ManagerCast<ICustomizeValueManager>(manager);
    return 1;
}

LPTHREAD_START_ROUTINE CBaseFormView::SetJobProc(LPTHREAD_START_ROUTINE proc)
{
    LPTHREAD_START_ROUTINE previous = Runner().JobProc();
    Runner().SetJobProc(proc);
    return previous;
}

int CBaseFormView::RunEngineJob(CCommonFormView* page, HWND dialogParent)
{
    winkit::WaitCursor cursor;
    int r = CanRunJob();
    if (r == 1) {
        const LPTHREAD_START_ROUTINE body = Runner().JobProc();
        if (!page || !dialogParent || !body) {
            r = kJobRefused;
        } else {
            ReopeningJob job{this, body, page};
            Runner().SetJobProc(&RunReopening);
            r = Runner().RunJob(page->MainFrameWindow(), dialogParent, &job, page->Handle());
            Runner().SetJobProc(body);
            // The job's result says what failed; the status pane shows the port unreached.
            if ((job.before != kNotTried && job.before != 0) || (job.after != kNotTried && job.after != 0))
                TellPortNotOpened();
        }
    }
    int a = AfterJob(r);
    return r == 1 ? a : r;
}

int CBaseFormView::CanRunJob()
{
    return 1;
}

int CBaseFormView::AfterJob(int)
{
    return 1;
}
