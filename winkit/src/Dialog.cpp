#include "winkit/Dialog.h"

#include "winkit/MessageLoop.h"
#include "winkit/Module.h"

namespace winkit {

Dialog::Dialog(UINT templateId, HINSTANCE module) : templateId_(templateId), module_(module) {}

namespace {

// Template styles by which a dialog chooses its own place.
const LONG kPlacedByTemplate = DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN;

} // namespace

INT_PTR CALLBACK Dialog::StaticDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_INITDIALOG)
        return FALSE;  // the object takes its messages through its window procedure
    auto* self = reinterpret_cast<Dialog*>(lp);
    WNDPROC previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    self->Hook(hwnd, previous);
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::StaticWindowProc));
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    const RECT before = self->WindowRect();
    BOOL result = self->OnInitDialog();
    // A pop-up dialog whose template asks for no place of its own, and that its own
    // initialisation neither moved nor showed, opens centred on its owner, as the class
    // library's dialogs do; the dialog manager alone would leave it at the owner's corner.
    if (!(style & (WS_CHILD | WS_VISIBLE | kPlacedByTemplate)) && self->IsWindow() &&
        !(::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE)) {
        const RECT after = self->WindowRect();
        if (after.left == before.left && after.top == before.top)
            self->CenterOnParent();
    }
    return result;
}

bool Dialog::CreateModeless(HWND parent)
{
    Detach();
    ended_ = false;
    result_ = 0;
    HINSTANCE module = module_ ? module_ : ResourceModule();
    HWND hwnd = ::CreateDialogParamW(module, MAKEINTRESOURCEW(templateId_), parent, &Dialog::StaticDialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (!hwnd)
        return false;
    if (Handle() != hwnd) {  // no WM_INITDIALOG came (never expected)
        ::DestroyWindow(hwnd);
        return false;
    }
    MarkCreated();
    return true;
}

INT_PTR Dialog::RunModalLoop()
{
    inLoop_ = true;
    MSG msg;
    while (!ended_ && IsWindow()) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            inLoop_ = false;
            return -1;
        }
        if (!PreTranslate(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    inLoop_ = false;
    return result_;
}

INT_PTR Dialog::DoModal(HWND parent)
{
    HWND owner = parent ? ::GetAncestor(parent, GA_ROOT) : nullptr;
    if (!CreateModeless(owner ? owner : parent))
        return -1;
    bool reenable = owner && ::IsWindowEnabled(owner);
    if (reenable)
        ::EnableWindow(owner, FALSE);
    if (!ended_) {
        Show(SW_SHOW);
        RunModalLoop();
    }
    if (reenable)
        ::EnableWindow(owner, TRUE);
    if (IsWindow()) {
        if (owner && ::GetActiveWindow() == Handle())
            ::SetActiveWindow(owner);
        Show(SW_HIDE);
        Destroy();
    }
    return result_;
}

void Dialog::EndDialog(INT_PTR result)
{
    result_ = result;
    ended_ = true;
    if (!IsWindow())
        return;
    if (inLoop_)
        Post(WM_NULL);  // wakes the loop
    else
        Show(SW_HIDE);
}

bool Dialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && IsWindow())
        return ::IsDialogMessageW(Handle(), msg) != FALSE;
    return false;
}

bool Dialog::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDOK && (code == BN_CLICKED || !control)) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL && (code == BN_CLICKED || !control)) {
        OnCancel();
        return true;
    }
    return false;
}

} // namespace winkit
