#pragma once
// Asks for a network printer's administrator password (masked). The label flag picks one of
// two label pairs; the first label of the pair is also the window title.
#include "pageframework/LangResMgr.h"
#include "winkit/Dialog.h"

#include <string>

class IRequestApp;

class CInputPasswordDlg : public winkit::Dialog {
public:
    CInputPasswordDlg();

    void SetRequestApp(IRequestApp* app) { app_ = app; }
    void SetLabelFlag(int flag) { flag_ = flag; }
    // The initial text in, the entered text out (after OK).
    void SetPassword(const std::wstring& text) { password_ = text; }
    const std::wstring& Password() const { return password_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    IRequestApp* app_ = nullptr;
    CLangResMgr lang_;
    std::wstring password_;
    int flag_ = 0;
};
