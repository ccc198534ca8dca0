#pragma once
// A dialog made from a dialog template (.rc): modal with DoModal, or modeless with
// CreateModeless and, when the caller wants to wait for it, RunModalLoop. The modal loop is
// our own, so PreTranslateMessage sees every message (IsDialogMessage by default).
#include "winkit/Window.h"

namespace winkit {

class Dialog : public Window {
public:
    // `module` holds the template; null: the resource module at creation (see Module.h).
    explicit Dialog(UINT templateId, HINSTANCE module = nullptr);

    UINT TemplateId() const { return templateId_; }

    // Creates the dialog, disables its owner, runs it until EndDialog and destroys it.
    // Returns the value given to EndDialog, or -1 when the dialog could not be created.
    INT_PTR DoModal(HWND parent);
    // Creates the dialog without waiting for it (visible only when its template says so).
    bool CreateModeless(HWND parent);
    // Runs a modal loop on the created dialog until EndDialog; returns its value.
    // A WM_QUIT ends the loop early (it is posted again) with -1.
    INT_PTR RunModalLoop();
    // Ends the dialog: a modal loop returns `result`; a modeless dialog outside a loop hides.
    void EndDialog(INT_PTR result);
    bool IsEnded() const { return ended_; }
    INT_PTR Result() const { return result_; }

    bool PreTranslateMessage(MSG* msg) override;

protected:
    // WM_INITDIALOG; TRUE lets the system set the focus to the first control.
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnClose() override { OnCancel(); }

private:
    static INT_PTR CALLBACK StaticDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    UINT templateId_;
    HINSTANCE module_;
    bool ended_ = false;
    bool inLoop_ = false;
    INT_PTR result_ = 0;
};

} // namespace winkit
