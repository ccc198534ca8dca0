/*
 * Asks for a password in one of two wordings chosen by flag_. A text given to SetPassword before
 * opening is put into the edit field by OnInitDialog, and OK reads the field back into password_,
 * which is wiped before each refill and when the object ends.
 */
#include "ports/CInputPasswordDlg.h"

#include "pageframework/ILocalizeManager.h"
#include "ports/ports_res.h"
#include "services/IRequestApp.h"

CInputPasswordDlg::CInputPasswordDlg() : winkit::Dialog(IDD_INPUT_PASSWORD) {}

CInputPasswordDlg::~CInputPasswordDlg()
{
    SecureZeroMemory(password_, sizeof password_);
}

void CInputPasswordDlg::SetPassword(const wchar_t* text)
{
    SecureZeroMemory(password_, sizeof password_);
    // A longer text is cut to kPasswordMax characters; null leaves the password empty.
    if (text)
        lstrcpynW(password_, text, kPasswordMax + 1);
}

BOOL CInputPasswordDlg::OnInitDialog()
{
    ILocalizeManager* localize = nullptr;
    if (app_)
        app_->RequestInterface(REQ_LOCALIZE_MANAGER, reinterpret_cast<void**>(&localize));
    if (localize)
        localize->LoadSection(L"ADD_PORT_DLG", &lang_);
    lang_.ApplyCaptions(Handle());
    int title = flag_ == 0 ? IDC_PW_TITLE0 : IDC_PW_TITLE1;
    int label = flag_ == 0 ? IDC_PW_LABEL0 : IDC_PW_LABEL1;
    ::ShowWindow(Item(title), SW_SHOW);
    ::ShowWindow(Item(label), SW_SHOW);
    // Comes after ApplyCaptions, so that the window takes over the title with its caption already
    // applied.
    SetText(ItemText(title));
    ::SendDlgItemMessageW(Handle(), IDC_PW_EDIT, EM_LIMITTEXT, kPasswordMax, 0);
    ::SetDlgItemTextW(Handle(), IDC_PW_EDIT, password_);
    return TRUE;
}

void CInputPasswordDlg::OnOK()
{
    // Straight into the dialog's own buffer: no copy of the password is left behind.
    SecureZeroMemory(password_, sizeof password_);
    ::GetDlgItemTextW(Handle(), IDC_PW_EDIT, password_, kPasswordMax + 1);
    EndDialog(IDOK);
}
