#include "pageframework/BaseFormView.h"

#include "pageframework/FormViewCtrl.h"
#include "services/IEngineManager.h"
#include "services/IRequestApp.h"
#include "services/ISettingManagers.h"
#include "winkit/WaitCursor.h"

namespace {

const int kJobRefused = -25;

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
        Reconnect(1);
        if (!page || !dialogParent || !Runner().JobProc())
            r = kJobRefused;
        else
            r = Runner().RunJob(page->MainFrameWindow(), dialogParent, page, page->Handle());
        Reconnect(0);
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
