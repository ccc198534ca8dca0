#pragma once
// Asks for a network printer's administrator password (masked). The label flag picks one of
// two label pairs; the first label of the pair is also the window title.
#include "pageframework/LangResMgr.h"
#include "winkit/Dialog.h"


class IRequestApp;

class CInputPasswordDlg : public winkit::Dialog {
public:
    // The longest password the dialog takes, in characters.
    static const int kPasswordMax = 254;

    CInputPasswordDlg();
    // Wipes the password it holds.
    ~CInputPasswordDlg() override;

    void SetRequestApp(IRequestApp* app) { app_ = app; }
    void SetLabelFlag(int flag) { flag_ = flag; }
    // The initial text in, the entered text out (after OK). The text is held in the dialog
    // object only, and wiped with it.
    void SetPassword(const wchar_t* text);
    const wchar_t* Password() const { return password_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    IRequestApp* app_ = nullptr;
    CLangResMgr lang_;
    wchar_t password_[kPasswordMax + 1] = {};
    int flag_ = 0;
};
