/*
 * Holds at most one job dialog for the frame. Create makes it hidden and returns its window
 * handle, so a worker can be set up against it before Run starts the modal loop. Run blocks until
 * the dialog ends, then destroys it, which makes room for the next job.
 */
#include "pageframework/CommDialogHost.h"

#include "pageframework/FrameMessages.h"
#include "pageframework/resource.h"
#include "winkit/WaitCursor.h"

LRESULT CommDialogHost::Create(HWND frame, HWND parent, const std::wstring& caption)
{
    if (dialog_)
        return 0;
    auto dialog = std::make_unique<CCommStateDlg>(module_);
    if (!dialog->CreateModeless(parent ? parent : frame))
        return 0;
    dialog->Show(SW_HIDE);
    dialog->SetText(caption);
    dialog_ = std::move(dialog);
    return reinterpret_cast<LRESULT>(dialog_->Handle());
}

LRESULT CommDialogHost::Run(HWND frame, const CommJobWaitInfo* info, HWND disable)
{
    if (!dialog_)
        return -1;
    HWND owner = disable && ::IsWindow(disable) ? disable : frame;
    // Remembered so that an owner that was already disabled stays disabled afterwards.
    bool wasEnabled = owner && ::IsWindowEnabled(owner);
    if (wasEnabled)
        ::EnableWindow(owner, FALSE);

    if (info) {
        UINT animation = info->animation == 2 ? IDR_AVI_COMM_JOB : IDR_AVI_COMM;
        dialog_->SetJob(info->thread, info->event, info->showDelayMs, animation);
    }
    dialog_->Send(WM_UTIL_COMMDLG_START);
    dialog_->Enable(true);
    {
        winkit::WaitCursor wait;
        // Without a worker, the start message has already ended the dialog, so the loop is
        // skipped.
        if (!dialog_->IsEnded())
            dialog_->RunModalLoop();

        // Enabled before the dialog goes, so that the activation goes back to the owner's
        // window and not to another program's.
        if (wasEnabled)
            ::EnableWindow(owner, TRUE);
        dialog_->Destroy();
        dialog_.reset();
    }
    return 0;
}
