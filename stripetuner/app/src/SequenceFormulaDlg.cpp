/*
 * Builds the sequence of fields to send for one card format, as a string of one-byte codes. The
 * base class runs the dialog on a private copy of the model's formula: double-clicks append codes
 * to it, and only the OK button stores it back. The derived classes supply the template, the
 * format's index, the button ids and the track labels. A label's position in its list determines
 * its code, so label order is part of the data and not just of the display.
 */
#include "SequenceFormulaDlg.h"

#include "AppUi.h"
#include "FormulaDlg.h"
#include "FormulaLimit.h"
#include "stripetuner/FormulaText.h"

namespace stripetuner {

namespace {
// Both arrays are indexed by track number less one, in step with m_tracks.
const int kGroupIds[3] = {1154, 1155, 1156};
const int kListIds[3] = {CSequenceFormulaDlg::IDC_TRACK1_LIST, CSequenceFormulaDlg::IDC_TRACK2_LIST,
                         CSequenceFormulaDlg::IDC_TRACK3_LIST};
}  // namespace

CSequenceFormulaDlg::CSequenceFormulaDlg(UINT templateId, ReaderContext* ctx, int format, const bool tracks[3],
                                         int newFieldId, int okId, int cancelId)
    : CBackgroundDlg(templateId), m_ctx(ctx), m_format(format), m_newFieldId(newFieldId), m_okId(okId),
      m_cancelId(cancelId) {
    for (int i = 0; i < 3; ++i) m_tracks[i] = tracks[i];
}

void CSequenceFormulaDlg::ShowSequence() { SetItemText(IDC_SEQUENCE, Wide(FormatFormula(m_copy, m_format))); }

// The rows must stay in the order of addedFields, because a double-click uses the row number
// itself as the field's code.
void CSequenceFormulaDlg::FillAdded() {
    HWND list = Item(IDC_ADDED_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const std::vector<Bytes>& fields = m_ctx->config.addedFields;
    for (size_t k = 0; k < fields.size(); ++k) {
        std::wstring line = Wide(AddedFieldLine(fields[k], k));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

BOOL CSequenceFormulaDlg::OnInitDialog() {
    // Edits go to this copy, so cancelling leaves the stored formula as it was.
    m_copy = m_ctx->config.formulas[m_format];
    ShowSequence();
    for (int t = 0; t < 3; ++t) {
        HWND list = Item(kListIds[t]);
        // A template may lack a track's list; the track is then skipped, group box included.
        if (!list) continue;
        for (const char* label : Labels(t + 1)) {
            std::wstring w = Wide(label);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
        }
        EnableItem(kListIds[t], m_tracks[t]);
        EnableItem(kGroupIds[t], m_tracks[t]);
    }
    FillAdded();
    return TRUE;
}

void CSequenceFormulaDlg::Append(uint8_t code) {
    std::string message;
    // A refused code leaves the sequence unchanged and shows the reason that the check put into
    // message.
    if (!MayAppendCode(m_ctx->config, m_format, m_copy, message)) {
        AppMessageBox(Handle(), message, ProgramTitle(), MB_OK);
        return;
    }
    m_copy.push_back(code);
    ShowSequence();
}

bool CSequenceFormulaDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (code == LBN_DBLCLK) {
        LRESULT sel = SendMessageW(control, LB_GETCURSEL, 0, 0);
        if (sel == LB_ERR) return true;
        if (id == IDC_ADDED_LIST) {
            Append(static_cast<uint8_t>(sel));
            return true;
        }
        for (int t = 0; t < 3; ++t)
            if (static_cast<int>(id) == kListIds[t]) {
                // Each track has its own block of 32 codes, above those of the added fields: row 2
                // of the track 2 list has t = 1 and gives 2 * 32 + 2 = 66. The longest label list
                // here has 20 rows, so no track runs into the next block.
                Append(static_cast<uint8_t>((t + 1) * 32 + sel));
                return true;
            }
    }
    if (code == BN_CLICKED) {
        if (id == IDC_CLEAR_SEQ) {
            m_copy.clear();
            ShowSequence();
            return true;
        }
        if (static_cast<int>(id) == m_newFieldId) {
            // The added fields are held in the shared model, not in m_copy, so the list is filled
            // again from there once a field is accepted.
            if (RunNewFieldDialog(Handle(), m_ctx, &m_copy) == IDOK) FillAdded();
            return true;
        }
        // The button ids are members because the dialogs differ: the credit card one uses 1288 and
        // 1289, the other two IDOK and IDCANCEL.
        if (static_cast<int>(id) == m_okId) {
            m_ctx->config.formulas[m_format] = m_copy;
            EndDialog(IDOK);
            return true;
        }
        if (static_cast<int>(id) == m_cancelId) {
            EndDialog(IDCANCEL);
            return true;
        }
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

// The 0 is the format's index into the model's formulas; the DMV and AAMVA dialogs pass 1 and 2.
CCreditCardFormulaDlg::CCreditCardFormulaDlg(ReaderContext* ctx, const bool tracks[3])
    : CSequenceFormulaDlg(IDD_CREDIT_CARD_FORMULA, ctx, 0, tracks, 1151, 1288, 1289) {}

// New labels may only go at the end of a list, since inserting one would shift the codes of those
// after it. The code comes from the row and not from the bracketed mark: "(20)" of track 2 is row
// 7 and gives 64 + 7 = 71.
std::vector<const char*> CCreditCardFormulaDlg::Labels(int track) const {
    if (track == 1)
        return {"(1a)Start Sentinel", "(1b)Format Code\"B\"", "(1c)Account Code", "(1d)Separator\"^\"",
                "(1e)Cardholder Name", "(1f)Separator\"^\"", "(1g)Expiration Date", "(1h)Optional Discretionary data",
                "(1i)End Sentinel", "(1j)LRC", "(10)First Name", "(11)Last Name"};
    if (track == 2)
        return {"(2a)Start Sentinel", "(2b)Account Number", "(2c)Separator \"=\"", "(2d)Expiration date \"YYMM\"",
                "(2e)Optional discretionary data", "(2f)End Sentinel", "(2g)LRC", "(20)Expiration Year(YY)",
                "(21)Expiration Month(MM)"};
    return {};
}

CDMVFormulaDlg::CDMVFormulaDlg(ReaderContext* ctx, const bool tracks[3])
    : CSequenceFormulaDlg(IDD_DMV_FORMULA, ctx, 1, tracks, 1268, IDOK, IDCANCEL) {}

std::vector<const char*> CDMVFormulaDlg::Labels(int track) const {
    if (track == 1)
        return {"(1a)Start Sentinel", "(1b)Format Type", "(1c)Name Line 1", "(1d)Name Line 2",
                "(1e)Address Line 1", "(1f)City", "(1g)End Sentinel", "(1h)LRC"};
    // Here "(20)" stands at row 8, after eight lettered fields, and gives 64 + 8 = 72, where the
    // credit card list gives 71. A stored sequence therefore makes sense only together with its
    // format.
    if (track == 2)
        return {"(2a)Start Sentinel", "(2b)(ANSI User ID)ID No.", "(2c)Field Separator \"=\"", "(2d)Expiration Date",
                "(2e)Field Separator \"=\"", "(2f)Discretionary Data", "(2g)End Sentinel", "(2h)LRC",
                "(20)DL/ID Alpha Translated", "(21)DL/ID Alpha", "(22)DL/ID digit number"};
    return {"(3a)Start Sentinel", "(3b)Classs", "(3c)Endorsements", "(3d)State Code", "(3e)Zip Code", "(3f)Sex",
            "(3g)Hair", "(3h)Eyes", "(3i)Height", "(3j)Weight", "(3k)Restrictions", "(3l)Issue Date", "(3m)Office",
            "(3n)Employee ID", "(3o)LRE ID", "(3p)Fee Due Year", "(3q)Address Line 2", "(3r)Reserved Space",
            "(3s)End Sentinel", "(3t)LRC"};
}

CAAMVAFormulaDlg::CAAMVAFormulaDlg(ReaderContext* ctx, const bool tracks[3])
    : CSequenceFormulaDlg(IDD_AAMVA_FORMULA, ctx, 2, tracks, 1268, IDOK, IDCANCEL) {}

std::vector<const char*> CAAMVAFormulaDlg::Labels(int track) const {
    // "(10)First Name" is row 7 in this list and gives 32 + 7 = 39; the same label in the credit
    // card list is row 10 and gives 42.
    if (track == 1)
        return {"(1a)Start Sentinel", "(1b)State or Province", "(1c)City", "(1d)Name", "(1e)Address",
                "(1f)End Sentinel", "(1g)LRC", "(10)First Name", "(11)Middle Name", "(12)Last Name"};
    if (track == 2)
        return {"(2a)Start Sentinel", "(2b)ANSI User Code", "(2c))ANSI User ID.", "(2d)Jurisdiction ID/DL",
                "(2e)Expiration Date", "(2f)Birthdate", "(2g)Remainder of Jurisdiction ID/DL", "(2h)End Sentinel",
                "(2i)LRC", "(20)DL/ID Alpha Translated", "(21)DL/ID Alpha", "(22)DL/ID digit number"};
    // Reached for track 3, the only other value OnInitDialog passes; row 0 gives code 96 and the
    // last row, 17, gives 113.
    return {"(3a)Start Sentinel", "(3b)Template Version #", "(3c)Security Version #", "(3d)Postal Code",
            "(3e)Class", "(3f)Restrictions", "(3g)Endorsements", "(3h)Sex", "(3i)Height", "(3j)Weight",
            "(3k)Hair Color", "(3l)Eye Color", "(3m)ID #", "(3n)Reserved Space", "(3o)Error Correction",
            "(3p)Security", "(3q)End Sentinel", "(3r)LRC"};
}

}  // namespace stripetuner
