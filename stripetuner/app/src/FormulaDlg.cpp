/*
 * Builds the chosen modal dialog on the stack, runs it over the owner window and returns the
 * result of DoModal, so the dialog object lives only as long as the call.
 */
#include "FormulaDlg.h"

#include "CustomCardFormulaDlg.h"
#include "CustomFieldsDlg.h"
#include "NewFieldDlg.h"
#include "SequenceFormulaDlg.h"

namespace stripetuner {

INT_PTR RunFormulaDialog(HWND owner, ReaderContext* ctx, int format, bool oldSecondFormat, const bool tracks[3]) {
    switch (format) {
    case 0: {
        CCreditCardFormulaDlg dlg(ctx, tracks);
        return dlg.DoModal(owner);
    }
    case 1:
        if (oldSecondFormat) {
            CDMVFormulaDlg dlg(ctx, tracks);
            return dlg.DoModal(owner);
        } else {
            // Formats 1 and 3 share this class and differ in its second argument, 2 here and 1
            // there.
            CCustomCardFormulaDlg dlg(ctx, 2);
            return dlg.DoModal(owner);
        }
    case 2: {
        CAAMVAFormulaDlg dlg(ctx, tracks);
        return dlg.DoModal(owner);
    }
    case 3: {
        CCustomCardFormulaDlg dlg(ctx, 1);
        return dlg.DoModal(owner);
    }
    }
    // A format outside 0 to 3 opens nothing and looks like a cancelled dialog to the caller.
    return IDCANCEL;
}

INT_PTR RunNewFieldDialog(HWND owner, ReaderContext* ctx, const Bytes* editing) {
    CNewFieldDlg dlg(ctx, editing);
    return dlg.DoModal(owner);
}

INT_PTR RunCustomFieldsDialog(HWND owner, ReaderContext* ctx, const Bytes* editing, int set) {
    CCustomFieldsDlg dlg(ctx, editing, set);
    return dlg.DoModal(owner);
}

}  // namespace stripetuner
