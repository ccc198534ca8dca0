/*
 * Selects a cut sheet as the dialog opens, then polls the device's status on a worker thread while
 * the modal loop keeps the window alive. The thread stores its outcome in result_, posts
 * kWaitEnded and sets ended_; the window's thread then joins it and closes the dialog. Set-up
 * failures post the same message, so closing has one path. Cancelling only raises a flag under
 * lock_, and the dialog stays open until the polling thread has seen it and finished.
 */
#include "WaiteInsertionDialog.h"

#include "ProofpanelResource.h"
#include "pageframework/PageClock.h"
#include "services/ISettingManagers.h"
#include "services/IOutsideManagers.h"

namespace {

const uint32_t kEnglish = 0x409;
const int kTitleMessage = 100;
const int kFirstTextMessage = 101;
const int kFailed = -6001;
const int kCancelled = 3;
const uint8_t kSheetWaiting = 0x08;   // the device waits for the sheet
const uint8_t kSheetBusy = 0x40;      // the sheet is still being taken in
const uint32_t kPollMs = 100;
const uint64_t kStartLimitMs = 5000;
const uint32_t kBusyPauseMs = 1000;
const DWORD kEndWaitMs = 500;
const uint32_t kEndPauseMs = 100;
const uint64_t kEndLimitMs = 60000;

} // namespace

CWaiteInsertionDialog::CWaiteInsertionDialog(ICutPaperCtrlManager* cutPaper, IRealTimeCmdManager* realTime,
                                             int sheetKind, const wchar_t* languageFolder, uint32_t langId)
    : winkit::Dialog(IDD_WAITE_INSERTION), cutPaper_(cutPaper), realTime_(realTime), sheetKind_(sheetKind)
{
    ::InitializeCriticalSection(&lock_);
    if (languageFolder && texts_.OpenLanguageFile(languageFolder, langId, kEnglish) >= 0)
        texts_.LoadLanguageSections(L"IDD_DLG_WAITE_INSERTION");
}

CWaiteInsertionDialog::~CWaiteInsertionDialog()
{
    // OnWaitEnded clears thread_ after joining, so a handle left here means that the thread may
    // still be running. It uses this object and its lock, so it must end before either goes away.
    if (thread_) {
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
    }
    if (ended_)
        ::CloseHandle(ended_);
    ::DeleteCriticalSection(&lock_);
}

BOOL CWaiteInsertionDialog::OnInitDialog()
{
    texts_.ApplyCaptions(Handle());
    ::SetWindowTextW(Handle(), texts_.GetLangString(LANG_MSG, kTitleMessage).c_str());
    std::wstring text;
    std::wstring line;
    // Messages are numbered without gaps from 101, and the first number that is not found ends the
    // text. A gap in the language file would cut off the lines after it.
    for (int n = kFirstTextMessage; texts_.GetLangString(LANG_MSG, n, line) == 0; ++n)
        text += line + L"\n";
    ::SetDlgItemTextW(Handle(), IDC_INSERTION_MESSAGE, text.c_str());

    if (!cutPaper_ || !realTime_) {
        // Nothing to select and nothing to wait for: the dialog closes with no result.
        Post(kWaitEnded);
        return TRUE;
    }
    realTime_->Op4(0);
    // Validation (kind 1) selects sheet 8; slip and endorsement both select sheet 4. ReadStatus
    // splits the kinds the same way, so the two must change together.
    int r = cutPaper_->SelectSheet(sheetKind_ == 1 ? 8 : 4);
    if (r == 1)
        r = cutPaper_->SendFn81();
    if (r != 1) {
        result_ = kFailed;
        Post(kWaitEnded);
        return TRUE;
    }
    // A manual-reset event stays set once signalled, so OnWaitEnded sees it even when the thread
    // finished earlier.
    ended_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ended_)
        thread_ = ::CreateThread(nullptr, 0, &WaitThread, this, 0, nullptr);
    // Covers a failed event as well as a failed thread, because no thread is started without the
    // event.
    if (!thread_) {
        result_ = kFailed;
        Post(kWaitEnded);
    }
    return TRUE;
}

bool CWaiteInsertionDialog::Cancelled()
{
    ::EnterCriticalSection(&lock_);
    bool cancel = cancel_;
    ::LeaveCriticalSection(&lock_);
    return cancel;
}

int CWaiteInsertionDialog::ReadStatus(uint8_t* status)
{
    *status = 0;
    int function = sheetKind_ == 1 ? 12 : 6;
    return realTime_->Op5(static_cast<uintptr_t>(function), reinterpret_cast<uintptr_t>(status), 0);
}

int CWaiteInsertionDialog::Wait()
{
    IPageClock& clock = PageClock();
    uint64_t start = clock.NowMs();
    uint8_t status = 0;
    for (;;) {
        // Reading comes before the time check, so the device gets a last look at the limit: with
        // instant reads, 50 sleeps of 100 ms and a 51st read at 5000 ms.
        if (ReadStatus(&status) != 1)
            return kFailed;
        if (status & kSheetWaiting)
            break;
        if (clock.NowMs() - start >= kStartLimitMs)
            return kFailed;
        clock.SleepMs(kPollMs);
    }
    for (;;) {
        // The flag is looked at in this loop and not in the first, so a cancel made earlier takes
        // effect once the device reports that it waits for the sheet.
        if (Cancelled()) {
            realTime_->Op4(0);
            return kCancelled;
        }
        if (ReadStatus(&status) != 1)
            return kFailed;
        // With 0x48 the sheet is still being taken in and the loop goes on; 0x08 has the busy bit
        // clear and ends it.
        if (!(status & kSheetBusy))
            return 1;
        clock.SleepMs(kBusyPauseMs);
    }
}

DWORD WINAPI CWaiteInsertionDialog::WaitThread(void* self)
{
    auto* dialog = static_cast<CWaiteInsertionDialog*>(self);
    int result = kFailed;
    // An exception that left the thread function would end the whole process, so it becomes an
    // ordinary failure.
    try {
        result = dialog->Wait();
    } catch (...) {
        result = kFailed;
    }
    // The result must be stored before the message and the event, since either can set the
    // window's thread going towards reading it.
    dialog->result_ = result;
    ::PostMessageW(dialog->Handle(), kWaitEnded, 0, 0);
    ::SetEvent(dialog->ended_);
    return 0;
}

void CWaiteInsertionDialog::OnWaitEnded()
{
    if (thread_) {
        IPageClock& clock = PageClock();
        uint64_t start = clock.NowMs();
        while (::WaitForSingleObject(ended_, kEndWaitMs) != WAIT_OBJECT_0) {
            clock.SleepMs(kEndPauseMs);
            if (clock.NowMs() - start >= kEndLimitMs)
                break;
        }
        // The thread only posts and signals after its result; it ends right after.
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
        thread_ = nullptr;
    }
    // IDOK stands for an inserted sheet alone. Cancel and failure both close with IDCANCEL, and
    // Result() tells them apart.
    winkit::Dialog::EndDialog(result_ == 1 ? IDOK : IDCANCEL);
}

void CWaiteInsertionDialog::OnCancel()
{
    ::EnterCriticalSection(&lock_);
    // EndDialog is not called here: the thread still needs the window handle to post its end. The
    // greyed button shows that the request was taken.
    cancel_ = true;
    ::LeaveCriticalSection(&lock_);
    ::EnableWindow(Item(IDC_INSERTION_CANCEL), FALSE);
}

bool CWaiteInsertionDialog::OnCommand(UINT id, UINT code, HWND control)
{
    if (id == IDC_INSERTION_CANCEL && code == BN_CLICKED) {
        OnCancel();
        return true;
    }
    return winkit::Dialog::OnCommand(id, code, control);
}

LRESULT CWaiteInsertionDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kWaitEnded) {
        try {
            OnWaitEnded();
        } catch (...) {
            winkit::Dialog::EndDialog(IDCANCEL);
        }
        return 0;
    }
    return winkit::Dialog::WindowProc(msg, wp, lp);
}
