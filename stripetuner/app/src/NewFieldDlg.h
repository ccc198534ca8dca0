/*
 * Declares a dialog that holds its own list of added fields next to borrowed pointers to the
 * reader context and the bytes being edited.
 */
#pragma once
// "New Field": the added fields, literal byte strings that formulas use as fields.
#include "BackgroundDlg.h"
#include "CharEdit.h"
#include "ReaderContext.h"

namespace stripetuner {

class CNewFieldDlg : public CBackgroundDlg {
public:
    enum { IDC_CHAR_COMBO = 1137, IDC_FIELD_LIST = 1138, IDC_FIELD_EDIT = 1139, IDC_ADD = 1140, IDC_DELETE = 1141,
           IDC_OK = 1288, IDC_CANCEL = 1289 };
    CNewFieldDlg(ReaderContext* ctx, const Bytes* editing);
    const std::vector<Bytes>& Fields() const { return m_fields; }
    CCharEdit& FieldEdit() { return m_edit; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // Does nothing, because closing with a result is left to the IDC_OK button, which OnCommand
    // handles.
    void OnOK() override {}

private:
    void FillList();
    // Not owned: it is read at initialisation and written on OK, so it must outlive the dialog.
    ReaderContext* m_ctx;
    const Bytes* m_editing;
    std::vector<Bytes> m_fields;
    CCharEdit m_edit;
};

}  // namespace stripetuner
