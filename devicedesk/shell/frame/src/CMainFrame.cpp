#include "shellframe/CMainFrame.h"

#include "CVQCEx.h"
#include "ShellResource.h"
#include "pageframework/ILocalizeManager.h"
#include "pageframework/IMessageBox.h"
#include "pageframework/LangFormat.h"
#include "services/IAppInfo.h"
#include "services/ICommandLineInfo.h"
#include "services/IUnsavedEdits.h"
#include "pageframework/FrameMessages.h"
#include "shellsplash/CAboutDlg.h"
#include "winkit/Module.h"

#include <cmath>
#include <cstdio>

namespace {

// MFC's pane ids: the first pane, then 16 per row.
const UINT kPaneFirst = 0xE900;

uint32_t __stdcall EmptyStatusProc(uint32_t, uint32_t)
{
    return 0;
}

}  // namespace

const wchar_t CMainFrame::kClassName[] = L"VQUtilMainFrame";

CMainFrame::CMainFrame(const ShellContext& context) : context_(context)
{
    HDC screen = ::GetDC(nullptr);
    scaleX_ = ::GetDeviceCaps(screen, LOGPIXELSX) / 96.0;
    scaleY_ = ::GetDeviceCaps(screen, LOGPIXELSY) / 96.0;
    ::ReleaseDC(nullptr, screen);
}

CMainFrame::~CMainFrame()
{
    if (menu_)
        menu_->FinalizePlugins();
}

template <class T>
T* CMainFrame::Request(int id)
{
    void* p = nullptr;
    RequestInterface(id, &p);
    return static_cast<T*>(p);
}

int CMainFrame::RequestInterface(int id, void** out)
{
    if (!context_.app)
        return 0;
    return context_.app->RequestInterface(id, out);
}

bool CMainFrame::CreateFrame()
{
    RegisterClass(kClassName, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The frame has no menu, cannot be maximised or sized by its border.
    DWORD style = (WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME)) | WS_CLIPCHILDREN;
    int width = static_cast<int>(850 * scaleX_);
    int height = static_cast<int>(640 * scaleY_);
    RECT r = {0, 0, width, height};
    if (!Create(kClassName, L"", style, 0, r, nullptr))
        return false;
    HICON icon = ::LoadIconW(winkit::ResourceModule(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (icon) {
        Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    if (!CreateClient())
        return false;

    // The panes' first update, in window order.
    if (status_)
        status_->InitialUpdate();
    if (menu_ && IsWindow()) {
        auto* commandLine = Request<ICommandLineInfo>(REQ_COMMAND_LINE);
        int mode = commandLine ? commandLine->GetMode() : START_MODE_NORMAL;
        menu_->BuildMenu(this, Handle(), PageArea(), context_.host, appInfo_, mode);
    }
    if (batchSave_ && IsWindow())
        batchSave_->InitialUpdate();
    return IsWindow();
}

int CMainFrame::OnCreate(CREATESTRUCTW*)
{
    appInfo_ = Request<IAppInfo>(REQ_APP_INFO);
    auto* localize = Request<ILocalizeManager>(REQ_LOCALIZE_MANAGER);
    if (localize)
        localize->LoadSection(L"MAIN_WINDOW", &texts_);
    if (appInfo_) {
        std::wstring property = L"VQ_UTILITY_" + appInfo_->ModelName();
        ::SetPropW(Handle(), property.c_str(), reinterpret_cast<HANDLE>(::GetModuleHandleW(nullptr)));
        wchar_t title[600];
        std::swprintf(title, 600, L"%ls Ver.%ls", appInfo_->UtilityName().c_str(), appInfo_->UtilityVersion().c_str());
        SetText(title);
    }
    HMENU system = ::GetSystemMenu(Handle(), FALSE);
    if (system) {
        ::DeleteMenu(system, SC_SIZE, MF_BYCOMMAND);
        ::DeleteMenu(system, SC_MAXIMIZE, MF_BYCOMMAND);
    }
    return 0;
}

bool CMainFrame::CreateClient()
{
    if (!outer_.CreateStatic(Handle(), 3, 1, kPaneFirst))
        return false;
    status_ = CreateStatusPane(outer_.Handle(), kPaneFirst, context_);
    if (status_)
        status_->SetJobRunningQuery([this]() { return comm_.HasDialog(); });
    outer_.SetPane(0, 0, status_ ? status_->Window() : nullptr);

    bool inner = inner_.CreateStatic(outer_.Handle(), 1, 2, kPaneFirst + 16);
    outer_.SetPane(1, 0, inner_.Handle());
    if (inner) {
        menu_ = std::make_unique<CUtilExpandMenuView>();
        menu_->CreatePane(inner_.Handle(), kPaneFirst);
        inner_.SetPane(0, 0, menu_->Handle());
        pageArea_ = std::make_unique<CUtilDummyView>();
        pageArea_->CreatePane(inner_.Handle(), kPaneFirst + 1);
        inner_.SetPane(0, 1, pageArea_->Handle());
    }
    batchSave_ = CreateBatchSavePane(outer_.Handle(), kPaneFirst + 32, context_);
    outer_.SetPane(2, 0, batchSave_ ? batchSave_->Window() : nullptr);

    CenterOnParent();
    RECT client = ClientRect();
    outer_.Move(client);
    return inner;
}

void CMainFrame::LayoutPanes()
{
    // The panes are laid out once the tree menu has said how wide it is; a menu without items
    // (an empty or damaged menu file) is 0 rows high and still has its status and Save panes.
    if (!outer_.HasAllPanes() || !inner_.HasAllPanes() || menuWidth_ <= 0)
        return;
    RECT client = ClientRect();
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    outer_.Move(client);
    outer_.SetColumnInfo(0, w, 1);
    outer_.SetRowInfo(0, static_cast<int>(65 * scaleY_), 1);
    outer_.SetRowInfo(1, static_cast<int>(std::fabs(h - 130 * scaleY_ - 2 * scaleY_)), 1);
    outer_.SetRowInfo(2, static_cast<int>(65 * scaleY_), 1);
    outer_.RecalcLayout();
    inner_.SetColumnInfo(0, menuWidth_, 1);
    inner_.SetColumnInfo(1, std::abs(w - menuWidth_), 1);
    inner_.SetRowInfo(0, std::abs(h - 65), 1);
    inner_.RecalcLayout();
}

int CMainFrame::LeavePage(const std::function<int()>& leave)
{
    return ApplyingEdits(leave);
}

int CMainFrame::ApplyingEdits(const std::function<int()>& call)
{
    auto* edits = Request<IUnsavedEdits>(REQ_UNSAVED_EDITS);
    const unsigned reportsBefore = changeReports_;
    if (edits)
        edits->BeginApplyingEdits();
    int r = call();
    if (edits)
        edits->EndApplyingEdits(changeReports_ != reportsBefore);
    return r;
}

void CMainFrame::SetMenuPaneSize(int width, int height)
{
    menuWidth_ = width;
    menuHeight_ = height;
    LayoutPanes();
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    if (outer_.IsWindow()) {
        RECT client = ClientRect();
        outer_.Move(client);
    }
    LayoutPanes();
}

void CMainFrame::ConnectPanes(CMenuItemList* items)
{
    HWND statusWindow = status_ ? status_->Window() : nullptr;
    if (statusWindow)
        ::SendMessageW(statusWindow, WM_UTIL_STATUS_REFRESH, 0, 0);
    items_ = items;
    auto* messageBox = Request<IMessageBox>(REQ_MESSAGE_BOX);
    auto* appInfo = Request<IAppInfo>(REQ_APP_INFO);
    if (status_)
        status_->SetMenuItems(items);
    if (batchSave_)
        batchSave_->Connect(items, Handle(), messageBox, appInfo);
    if (status_ && context_.startupPortResult == 0)
        status_->SetStartupResult(0);
    StartStatusReports();
}

void CMainFrame::StartStatusReports()
{
    CVQCEx* comm = status_ ? status_->Comm() : nullptr;
    if (!comm)
        return;
    if (status_->StatusCallback())
        comm->RegistRawStatusCallBack(status_->StatusCallback(), status_.get());
    if (comm->Module())
        comm->Functions().VQC_RegisterStatusProc(EmptyStatusProc, reinterpret_cast<uint32_t>(status_.get()));
}

void CMainFrame::StopStatusReports()
{
    CVQCEx* comm = status_ ? status_->Comm() : nullptr;
    if (!comm)
        return;
    comm->UnregistRawStatusCallback();
    if (comm->Module())
        comm->Functions().VQC_UnregisterStatusProc();
}

LRESULT CMainFrame::Relay(UINT msg, WPARAM wp, LPARAM lp, bool post)
{
    HWND pane = status_ ? status_->Window() : nullptr;
    if (pane) {
        if (post)
            ::PostMessageW(pane, msg, wp, lp);
        else
            ::SendMessageW(pane, msg, wp, lp);
    }
    return 0;
}

LRESULT CMainFrame::IsReady(WPARAM wp, LPARAM lp)
{
    return Relay(WM_UTIL_IS_READY, wp, lp);
}

int CMainFrame::CallMenuItem(UINT itemAndFunction, wchar_t* buffer)
{
    if (!menu_ || !menu_->IsWindow())
        return PLUGIN_NO_FUNCTION;
    int item = static_cast<int>((itemAndFunction >> 8) & 0xFF);
    int function = static_cast<int>(itemAndFunction & 0xFF);
    return menu_->CallMenuItemFunction(item, function, buffer);
}

LRESULT CMainFrame::RunCommDialog(WPARAM wp, LPARAM)
{
    if (!comm_.HasDialog())
        return -1;
    if (menu_)
        menu_->SetBusy(true);
    StopStatusReports();
    // The whole window takes no input while a job runs, not only the page that asked for it:
    // a second Save, a page's button or a menu item would start another job or use the port
    // under this one. The job's dialog takes the focus; the control that had it gets it back.
    RememberFocus();
    comm_.Run(Handle(), reinterpret_cast<const CommJobWaitInfo*>(wp), Handle());
    RestoreFocus();
    CVQCEx* comm = status_ ? status_->Comm() : nullptr;
    if (comm && comm->Module())
        comm->Functions().VQC_Initialize();
    StartStatusReports();
    if (menu_)
        menu_->SetBusy(false);
    ResumeHeldClose();
    return 0;
}

bool CMainFrame::MustHoldClose() const
{
    // While a job's dialog runs, its worker calls into the plug-ins and the item list that
    // closing frees. A disabled frame means a modal window of some page or pane runs its loop
    // on this thread: the code that opened it is still on the stack.
    return comm_.HasDialog() || !IsEnabled();
}

void CMainFrame::ResumeHeldClose()
{
    // Posted, so that the close runs once the job's caller has returned to the message loop.
    // Should another job or modal window have started by then, the close is held again.
    if (closeHeld_ && !MustHoldClose()) {
        closeHeld_ = false;
        Post(WM_CLOSE);
    }
}

void CMainFrame::OnClose()
{
    if (MustHoldClose()) {
        closeHeld_ = true;
        return;
    }
    closeHeld_ = false;
    auto* commandLine = Request<ICommandLineInfo>(REQ_COMMAND_LINE);
    auto* appInfo = Request<IAppInfo>(REQ_APP_INFO);
    if (!menu_ || !menu_->IsWindow()) {
        Destroy();
        return;
    }
    if (menu_->LeaveCurrentItem() == PLUGIN_REFUSED)
        return;
    int mode = commandLine ? commandLine->GetMode() : 0;
    if (mode == 4 || mode == 6) {
        Show(SW_HIDE);
        CallMenuItem(0x919, nullptr);
        // The settings go to their file before the program ends; when they cannot, the user
        // may go back to them.
        if (context_.writeOnClose && !context_.writeOnClose(Handle())) {
            Show(SW_SHOW);
            menu_->ShowCurrentItem();
            return;
        }
        Destroy();
        return;
    }
    if (batchSave_ && batchSave_->IsModified()) {
        auto* messageBox = Request<IMessageBox>(REQ_MESSAGE_BOX);
        std::wstring text = FormatLangText(texts_.GetMultiLineMessage(100),
                                           {appInfo ? appInfo->UtilityName() : std::wstring()});
        // Only Yes closes without saving: No, Escape and the close box leave the program as it
        // was, with its edits.
        int answer = messageBox ? messageBox->Show(Handle(), MSGBOX_YESNO, text.c_str(), nullptr) : IDYES;
        if (answer != IDYES) {
            menu_->ShowCurrentItem();
            return;
        }
    }
    Destroy();
}

void CMainFrame::RememberFocus()
{
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(Handle(), focus))
        focusToRestore_ = focus;
}

bool CMainFrame::RestoreFocus()
{
    HWND target = focusToRestore_;
    if (!target || !::IsWindow(target) || !::IsChild(Handle(), target))
        return false;
    // A control that was hidden or disabled meanwhile (or whose page was) cannot take it.
    for (HWND at = target; at && at != Handle(); at = ::GetParent(at))
        if (!::IsWindowVisible(at) || !::IsWindowEnabled(at))
            return false;
    ::SetFocus(target);
    return ::GetFocus() == target;
}

void CMainFrame::OnDestroy()
{
    // The status callback must not reach the pane once it is gone.
    StopStatusReports();
    // The plug-ins go before the windows they live in.
    if (menu_)
        menu_->FinalizePlugins();
    ::RemovePropW(Handle(), appInfo_ ? (L"VQ_UTILITY_" + appInfo_->ModelName()).c_str() : L"");
    ::PostQuitMessage(0);
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_UTIL_COMMDLG_CREATE: {
        if (comm_.HasDialog())
            return 0;
        std::wstring caption;
        if (texts_.GetLangString(LANG_STR, 0, caption) != 0)
            caption = L"Communicating with the printer";
        return comm_.Create(Handle(), reinterpret_cast<HWND>(wp), caption);
    }
    case WM_UTIL_COMMDLG_RUN:
        return RunCommDialog(wp, lp);
    case WM_UTIL_STATUS_REFRESH:
        return Relay(msg, wp, lp, true);
    case WM_UTIL_GET_COMM_STATE:
    case WM_UTIL_STATUS_REREAD:
    case WM_UTIL_STATUS_MONITOR_OFF:
    case WM_UTIL_STATUS_MONITOR_ON:
    case WM_UTIL_GET_STATUS_WORD:
    case WM_UTIL_PORT_NOT_OPENED:
        return Relay(msg, wp, lp);
    case WM_UTIL_IS_READY:
        return IsReady(wp, lp);
    case WM_UTIL_MENU_ITEM_FUNCTION:
        return CallMenuItem(static_cast<UINT>(wp), reinterpret_cast<wchar_t*>(lp));
    case WM_UTIL_BATCH_SAVE_DONE: {
        CMenuItem* item = menu_ ? menu_->CurrentItem() : nullptr;
        if (item && item->dll.IsLoaded() && item->dll.CallFunction)
            item->dll.CallFunction(49, nullptr);
        return 0;
    }
    case WM_UTIL_BATCH_SAVE_PREPARE: {
        CMenuItem* item = menu_ ? menu_->CurrentItem() : nullptr;
        if (!item)
            return 1;
        if (!item->dll.IsLoaded())
            return PLUGIN_NOT_LOADED;
        if (!item->dll.CallFunction)
            return PLUGIN_NO_FUNCTION;
        return ApplyingEdits([item]() { return item->dll.CallFunction(50, nullptr); });
    }
    case WM_UTIL_GET_MENU_ITEMS:
        if (lp)
            *reinterpret_cast<void**>(lp) = items_;
        return 0;
    case WM_UTIL_SET_MODIFIED:
        ++changeReports_;
        if (batchSave_)
            batchSave_->SetModified(static_cast<uint32_t>(lp));
        return 0;
    case WM_UTIL_CLEAR_MODIFIED:
        if (batchSave_)
            batchSave_->ClearModified();
        return 0;
    case WM_UTIL_IS_MODIFIED:
        return batchSave_ && batchSave_->IsModified() ? 1 : 0;
    case WM_UTIL_ENABLE_SAVE:
        if (batchSave_)
            batchSave_->EnableSave(wp != 0);
        return 1;
    case WM_UTIL_REQUEST_INTERFACE:
        RequestInterface(static_cast<int>(wp), reinterpret_cast<void**>(lp));
        return 0;
    case WM_SIZING: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (r->right - r->left < 850)
            r->right = r->left + 850;
        if (r->bottom - r->top < 640)
            r->bottom = r->top + 640;
        break;
    }
    case WM_ENABLE:
        if (wp)
            ResumeHeldClose();
        break;
    case WM_SHOWWINDOW:
        if (wp && menu_)
            menu_->OnMainWindowShown();
        break;
    case WM_ACTIVATE:
        // The default would leave the focus on the frame itself, where Tab reaches nothing.
        if (LOWORD(wp) == WA_INACTIVE)
            RememberFocus();
        else if (!HIWORD(wp) && RestoreFocus())
            return 0;
        break;
    case WM_SETFOCUS:
        // The frame itself takes no keys: the focus goes on to the control that had it, or
        // through the tree menu to the current page.
        if (!RestoreFocus() && menu_ && menu_->IsWindow())
            ::SetFocus(menu_->Handle());
        return 0;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == ID_APP_ABOUT) {
            CAboutDlg about;
            about.DoModal(Handle());
            return 0;
        }
        // Also while a job runs and the window is disabled, which the default handling turns
        // away: the close waits for the job instead.
        if ((wp & 0xFFF0) == SC_CLOSE) {
            ::SendMessageW(Handle(), WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return Window::WindowProc(msg, wp, lp);
}
