#include "ports/CInputPasswordDlg.h"

#include "pageframework/ILocalizeManager.h"
#include "ports/ports_res.h"
#include "services/IRequestApp.h"

CInputPasswordDlg::CInputPasswordDlg() : winkit::Dialog(IDD_INPUT_PASSWORD) {}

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
    SetText(ItemText(title));
    SetItemText(IDC_PW_EDIT, password_);
    return TRUE;
}

void CInputPasswordDlg::OnOK()
{
    password_ = ItemText(IDC_PW_EDIT);
    EndDialog(IDOK);
}
