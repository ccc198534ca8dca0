#pragma once
// "Data Editing" (standard readers): whether and for which cards the reader rearranges its
// output, and the sent-sequence formulas of the four card formats.
#include "SettingsPage.h"

namespace stripetuner {

const UINT IDD_DATA_EDITING = 146;

class CDataEditingDlg : public CSettingsPage {
public:
    enum {
        IDC_FORMULA_LIST = 1104,
        IDC_CREDIT_CARD = 1105,
        IDC_SECOND_FORMAT = 1106,
        IDC_AAMVA = 1107,
        IDC_CUSTOM = 1108,
        IDC_ENABLE = 1109,
        IDC_DISABLE = 1110,
        IDC_TRACK1 = 1111,
        IDC_TRACK2 = 1112,
        IDC_TRACK3 = 1113,
        IDC_ADD_FORMULA = 1115,
        IDC_DELETE_FORMULA = 1116,
        IDC_CLEAR_ALL = 1117,
        IDC_MATCHED = 1119,
        IDC_UNMATCHED = 1120,
        IDC_DATA_HELP = 1267,
        IDC_NEW_FIELD = 1268,
        IDC_EDIT_FORMULA = 1269,
        IDC_DEFAULT = 1270,
    };
    explicit CDataEditingDlg(ReaderContext* ctx);
    void Refresh() override;
    // The standard reader's older second format (DMV/CDL) instead of Custom2.
    bool IsOldSecondFormat() const;
    int ChosenFormat() const;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    void EnableControls(bool enable);
    void ApplyTrackBoxes();
    void FillFormulaList();
    void OpenFormulaDialog(int format);
};

}  // namespace stripetuner
