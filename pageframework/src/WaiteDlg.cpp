#include "pageframework/WaiteDlg.h"

#include "pageframework/resource.h"

#include <vector>

CWaiteDlg::CWaiteDlg(UINT templateId, int messageId, HINSTANCE resourceModule)
    : Dialog(templateId, resourceModule), messageId_(messageId)
{
}

CWaiteDlg::CWaiteDlg() : CWaiteDlg(IDD_WAIT_PROGRAM, IDC_WAIT_MESSAGE) {}

CWaiteDlg::~CWaiteDlg()
{
    // Never leave a worker that could still touch the dialog.
    if (thread_) {
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
    }
    if (finished_)
        ::CloseHandle(finished_);
}

BOOL CWaiteDlg::OnInitDialog()
{
    SetText(title_);
    SetItemText(messageId_, message_);
    // Without a program, or without a worker to wait for it, nothing would ever end the
    // dialog: it ends at once, as for a program that cannot be started.
    if (!programPath_.empty())
        finished_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (finished_)
        thread_ = ::CreateThread(nullptr, 0, &CWaiteDlg::Worker, this, 0, nullptr);
    if (!thread_) {
        if (finished_)
            ::CloseHandle(finished_);
        finished_ = nullptr;
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

DWORD WINAPI CWaiteDlg::Worker(void* param)
{
    auto* self = static_cast<CWaiteDlg*>(param);
    std::wstring path = self->programPath_;
    std::vector<wchar_t> commandLine(256, L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                         nullptr, &startup, &info)) {
        ::CloseHandle(info.hThread);
        ::WaitForSingleObject(info.hProcess, INFINITE);
        ::CloseHandle(info.hProcess);
    }
    // The worker's last touch of the dialog; the dialog waits for the event before it ends.
    ::PostMessageW(self->Handle(), kProgramEnded, 1, 0);
    ::SetEvent(self->finished_);
    return 0;
}

bool CWaiteDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return true;
    return Dialog::PreTranslateMessage(msg);
}

LRESULT CWaiteDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kProgramEnded) {
        if (wp == 1)
            Finish();
        return 0;
    }
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE)
        return 0;  // not by Alt+F4 either
    return Dialog::WindowProc(msg, wp, lp);
}

void CWaiteDlg::OnCancel()
{
    // Only the worker's notice ends the dialog (see Finish).
}

void CWaiteDlg::Finish()
{
    if (thread_) {
        ::WaitForSingleObject(finished_, INFINITE);
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
        ::CloseHandle(finished_);
        thread_ = nullptr;
        finished_ = nullptr;
    }
    EndDialog(IDCANCEL);
}
