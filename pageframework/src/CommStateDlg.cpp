/*
 * Shows progress while a worker thread runs and closes once the thread has ended. SetJob must come
 * before the start message, which sets two timers: one reveals the dialog after a delay, the other
 * polls the worker's event and thread. Progress messages only store a value, and the poll draws
 * it.
 */
#include "pageframework/CommStateDlg.h"

#include "pageframework/FrameMessages.h"
#include "pageframework/resource.h"
#include "winkit/Animation.h"
#include "winkit/Module.h"
#include "winkit/ProgressBar.h"

namespace {

CCommStateDlg::Timing DefaultTiming()
{
    return CCommStateDlg::Timing{[] { return std::time(nullptr); }, [](DWORD ms) { ::Sleep(ms); }};
}

CCommStateDlg::Timing& CurrentTiming()
{
    // One timing serves all dialogs: it is built at the first use, and SetTiming replaces it for
    // every one of them.
    static CCommStateDlg::Timing timing = DefaultTiming();
    return timing;
}

} // namespace

void CCommStateDlg::SetTiming(const Timing& timing)
{
    CurrentTiming() = timing;
}

void CCommStateDlg::ResetTiming()
{
    CurrentTiming() = DefaultTiming();
}

CCommStateDlg::CCommStateDlg(HINSTANCE resourceModule)
    : Dialog(IDD_COMM_STATE, resourceModule), module_(resourceModule ? resourceModule : winkit::ResourceModule())
{
}

void CCommStateDlg::SetJob(HANDLE* thread, HANDLE* event, uint32_t showDelayMs, UINT animationId)
{
    // The pointers are kept, not the handles, so the caller's variables must stay alive until the
    // dialog has ended.
    thread_ = thread;
    event_ = event;
    showDelayMs_ = showDelayMs;
    animationId_ = animationId;
}

BOOL CCommStateDlg::OnInitDialog()
{
    winkit::ProgressBar bar(Item(IDC_COMM_PROGRESS));
    bar.SetRange(0, 100);
    bar.SetPos(0);
    ::SetFocus(Handle());
    keepFocus_ = true;
    return FALSE;  // the focus is set
}

LRESULT CCommStateDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_UTIL_COMMDLG_START:
        Start();
        return 0;
    case WM_UTIL_COMMDLG_PROGRESS:
        return OnProgress(static_cast<int>(wp));
    default:
        return Dialog::WindowProc(msg, wp, lp);
    }
}

bool CCommStateDlg::WorkerRunning() const
{
    // A wait of zero only tests the thread: a timeout means that it has not ended yet.
    return thread_ && *thread_ && ::WaitForSingleObject(*thread_, 0) == WAIT_TIMEOUT;
}

void CCommStateDlg::Start()
{
    if (!thread_ || !*thread_) {
        // No worker to wait for: nothing would ever end the dialog.
        keepFocus_ = false;
        EndDialog(IDCANCEL);
        return;
    }
    SetTimer(kShowTimer, showDelayMs_);
    SetTimer(kPollTimer, kPollMs);
}

void CCommStateDlg::OnTimer(UINT_PTR id)
{
    if (id == kShowTimer)
        ShowNow();
    else if (id == kPollTimer)
        Poll();
}

void CCommStateDlg::ShowNow()
{
    // A window timer repeats, so it is stopped at its first tick.
    KillTimer(kShowTimer);
    CenterOnParent();
    Show(SW_SHOW);
    visibleSince_ = CurrentTiming().now();
    winkit::Animation animation(Item(IDC_COMM_ANIMATE));
    animation.Close();
    if (animation.Open(animationId_, module_))
        animation.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
}

void CCommStateDlg::Poll()
{
    HANDLE handles[2] = {event_ ? *event_ : nullptr, thread_ ? *thread_ : nullptr};
    // When both are signalled, the wait reports the lower index, the event. The event is reset
    // below, and a later poll sees the end of the thread.
    DWORD got = ::WaitForMultipleObjects(2, handles, FALSE, 1);
    if (got == WAIT_TIMEOUT)
        return;
    if (got == WAIT_OBJECT_0 + 1) {
        KillTimer(kPollTimer);
        // Zero means the dialog was never revealed, so a short job closes without the extra
        // second.
        if (visibleSince_ != 0) {
            time_t shown = CurrentTiming().now() - visibleSince_;
            if (shown <= 1)
                CurrentTiming().sleep(1000);  // stays up about a second at least
        }
        Post(WM_CLOSE);
        return;
    }
    // The event (or a failed wait): show the progress reported last.
    winkit::ProgressBar(Item(IDC_COMM_PROGRESS)).SetPos(progress_);
    if (event_ && *event_)
        ::ResetEvent(*event_);
}

LRESULT CCommStateDlg::OnProgress(int value)
{
    LRESULT result = -1;
    // The bar never goes back: after 40, a report of 30 is dropped and answered with -1, while
    // another 40 is accepted.
    if (value >= progress_) {
        progress_ = value;
        result = 0;
    }
    ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return result;
}

void CCommStateDlg::OnKillFocus(HWND next)
{
    // Each way of ending clears keepFocus_ first, or the dialog would pull the focus back while it
    // closes.
    if (keepFocus_ && IsWindow())
        ::SetFocus(Handle());
}

void CCommStateDlg::OnOK()
{
    if (WorkerRunning())
        return;  // not while the worker runs (Enter)
    keepFocus_ = false;
    EndDialog(IDOK);
}

void CCommStateDlg::OnCancel()
{
    if (WorkerRunning())
        return;  // not while the worker runs (Escape, Alt+F4, WM_CLOSE)
    keepFocus_ = false;
    EndDialog(IDCANCEL);
}
