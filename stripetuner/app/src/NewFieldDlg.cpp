/*
 * Edits a working copy of the configuration's added fields. Initialisation takes the copy, Add and
 * Delete change it and rebuild the list box from it, and only OK writes it back, so Cancel drops
 * the changes. Delete uses the selected row as an index into the copy, so the list box must keep
 * the order of the vector.
 */
#include "NewFieldDlg.h"

#include "AppUi.h"
#include "CharComboBinding.h"
#include "FormulaDlg.h"
#include "FormulaLimit.h"

#include <cstdio>

namespace stripetuner {

CNewFieldDlg::CNewFieldDlg(ReaderContext* ctx, const Bytes* editing)
    : CBackgroundDlg(IDD_NEW_FIELD), m_ctx(ctx), m_editing(editing) {}

void CNewFieldDlg::FillList() {
    HWND list = Item(IDC_FIELD_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (size_t k = 0; k < m_fields.size(); ++k) {
        std::wstring line = Wide(AddedFieldLine(m_fields[k], k));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

BOOL CNewFieldDlg::OnInitDialog() {
    m_fields = m_ctx->config.addedFields;
    FillCharNameCombo(Item(IDC_CHAR_COMBO));
    m_edit.Subclass(Item(IDC_FIELD_EDIT));
    m_edit.Send(EM_LIMITTEXT, kMaxAddedFieldLength);
    FillList();
    return TRUE;
}

bool CNewFieldDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (id == IDC_CHAR_COMBO) {
        // Notifications from this combo all end here, but a character is inserted only for those
        // that IsComboChoice accepts.
        if (IsComboChoice(control, code)) InsertChosenChar(control, m_edit);
        return true;
    }
    if (code != BN_CLICKED) return CBackgroundDlg::OnCommand(id, code, control);
    switch (id) {
    case IDC_ADD:
        // The limit is tested before the text, so a full list is reported even when the edit is
        // empty. In both refusals the typed text stays in the edit.
        if (m_fields.size() >= kMaxAddedFields) {
            char text[64];
            snprintf(text, sizeof text, "Only %d added field can be set!", static_cast<int>(kMaxAddedFields));
            AppMessageBox(Handle(), text, ProgramTitle(), MB_OK);
        } else if (m_edit.BytesHeld().empty()) {
            AppMessageBox(Handle(), "Please input invalid field.", ProgramTitle(), MB_OK);
        } else {
            m_fields.push_back(m_edit.BytesHeld());
            m_edit.Clear();
            FillList();
        }
        return true;
    case IDC_DELETE: {
        LRESULT sel = SendMessageW(Item(IDC_FIELD_LIST), LB_GETCURSEL, 0, 0);
        // LB_ERR means that no row is selected. The range test keeps the erase below inside the
        // vector.
        if (sel == LB_ERR || static_cast<size_t>(sel) >= m_fields.size()) return true;
        if (!MayDeleteAddedField(m_ctx->config, m_editing, static_cast<size_t>(sel))) {
            AppMessageBox(Handle(), "Cannot delete an Added field been currently used.", ProgramTitle(), MB_OK);
            return true;
        }
        m_fields.erase(m_fields.begin() + sel);
        FillList();
        return true;
    }
    case IDC_OK:
        m_ctx->config.addedFields = m_fields;
        EndDialog(IDOK);
        return true;
    case IDC_CANCEL:
        EndDialog(IDCANCEL);
        return true;
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

}  // namespace stripetuner
