#pragma once
// A small modal message shown while another program runs: the dialog starts the program,
// and ends itself when the program ends. The user cannot end it.
#include "winkit/Dialog.h"

#include <string>

class CWaiteDlg : public winkit::Dialog {
public:
    // The template (a static text `messageId` for the message) in `resourceModule` (null:
    // winkit's resource module). The framework's own is IDD_WAIT_PROGRAM with IDC_WAIT_MESSAGE.
    CWaiteDlg(UINT templateId, int messageId, HINSTANCE resourceModule = nullptr);
    CWaiteDlg();
    ~CWaiteDlg() override;

    virtual void SetProgramPath(const std::wstring& path) { programPath_ = path; }
    std::wstring GetProgramPath() const { return programPath_; }
    void SetTitle(const std::wstring& title) { title_ = title; }
    void SetMessage(const std::wstring& message) { message_ = message; }

    bool PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The worker's notice that the program has ended (wParam 1).
    static const UINT kProgramEnded = WM_USER + 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnClose() override {}

private:
    static DWORD WINAPI Worker(void* self);
    void Finish();

    int messageId_;
    std::wstring programPath_;
    std::wstring title_;
    std::wstring message_;
    HANDLE thread_ = nullptr;
    HANDLE finished_ = nullptr;
};
