#pragma once
// The main frame's side of a job's communication-state dialog: creates it on
// WM_UTIL_COMMDLG_CREATE and runs it modally on WM_UTIL_COMMDLG_RUN. At most one exists.
// The frame does its own part around Run (menu and status monitoring).
#include "pageframework/CommJobWaitInfo.h"
#include "pageframework/CommStateDlg.h"

#include <memory>
#include <string>

class CommDialogHost {
public:
    explicit CommDialogHost(HINSTANCE resourceModule = nullptr) : module_(resourceModule) {}

    // WM_UTIL_COMMDLG_CREATE: a hidden modeless dialog with `caption`, child of `parent`
    // (the frame when null); its handle, or 0 when one exists already.
    LRESULT Create(HWND frame, HWND parent, const std::wstring& caption);
    // WM_UTIL_COMMDLG_RUN: runs the dialog until it ends, with `disable` (the frame when
    // null) disabled meanwhile, then destroys it; -1 when no dialog exists, else 0.
    LRESULT Run(HWND frame, const CommJobWaitInfo* info, HWND disable);

    bool HasDialog() const { return dialog_ != nullptr; }
    HWND DialogWindow() const { return dialog_ ? dialog_->Handle() : nullptr; }

private:
    HINSTANCE module_;
    std::unique_ptr<CCommStateDlg> dialog_;
};
