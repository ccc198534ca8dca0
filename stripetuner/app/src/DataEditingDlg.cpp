/*
 * Shows the data editing mode and the formulas of four card formats, and opens the dialogs that
 * change them. Clicks write straight into the configuration, so this page has no copy to confirm
 * or discard. Refresh loads everything from the configuration; after that, the enable state and
 * the chosen format together decide which controls can be used. EnableControls has to run before
 * ApplyTrackBoxes, which then narrows the track boxes to what the format allows.
 */
#include "DataEditingDlg.h"

#include "AppUi.h"
#include "FormulaDlg.h"
#include "stripetuner/FormulaText.h"

namespace stripetuner {

namespace {
// The controls that follow the enable state. The Enable and Disable buttons are left out, since
// the user needs them to switch back, and so is the help button.
const int kTwenty[] = {1133, 1119, 1120, 1134, 1105, 1106, 1107, 1108, 1135, 1111,
                       1112, 1113, 1136, 1104, 1268, 1115, 1269, 1116, 1117, 1270};
// The position in this table is the format number used as index into the formulas.
const int kFormatIds[] = {1105, 1106, 1107, 1108};
}  // namespace

CDataEditingDlg::CDataEditingDlg(ReaderContext* ctx) : CSettingsPage(IDD_DATA_EDITING, ctx, "DataEdit", 0x4006) {
    m_helpWithOwner = true;
}

bool CDataEditingDlg::IsOldSecondFormat() const {
    ReaderPort* port = m_ctx->port;
    // A connected reader's own firmware number takes precedence; without a port the one in the
    // configuration decides.
    double firmware = port ? port->firmwareNumber : m_ctx->config.firmware;
    return firmware < 3.32;
}

int CDataEditingDlg::ChosenFormat() const {
    for (int i = 0; i < 4; ++i)
        if (IsChecked(kFormatIds[i])) return i;
    // With no button checked the first format is assumed, so callers get a valid index.
    return 0;
}

BOOL CDataEditingDlg::OnInitDialog() {
    // Changes take effect as they are made, so the page has no use for an OK button.
    ShowWindow(Item(IDOK), SW_HIDE);
    EnableItem(IDOK, false);
    SetItemText(IDC_SECOND_FORMAT, IsOldSecondFormat() ? L"CDL" : L"Custom2");
    return TRUE;
}

void CDataEditingDlg::EnableControls(bool enable) {
    for (int id : kTwenty) EnableItem(id, enable);
}

void CDataEditingDlg::ApplyTrackBoxes() {
    const int tracks[] = {IDC_TRACK1, IDC_TRACK2, IDC_TRACK3};
    if (IsChecked(IDC_DISABLE)) {
        // While editing is off, the format's rules must not re-enable the boxes.
        for (int id : tracks) EnableItem(id, false);
        return;
    }
    bool t[3];
    switch (ChosenFormat()) {
    case 0: t[0] = t[1] = true; t[2] = false; break;
    // The second format offers all three boxes on older firmware and none where it is Custom2.
    case 1: t[0] = t[1] = t[2] = IsOldSecondFormat(); break;
    case 2: t[0] = t[1] = t[2] = true; break;
    default: t[0] = t[1] = t[2] = false; break;
    }
    for (int i = 0; i < 3; ++i) EnableItem(tracks[i], t[i]);
    EnableItem(IDC_MATCHED, true);
    EnableItem(IDC_UNMATCHED, true);
}

void CDataEditingDlg::FillFormulaList() {
    HWND list = Item(IDC_FORMULA_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const char* names[4] = {"Credit Card: ", IsOldSecondFormat() ? "DMV: " : "Custom2: ", "AAMVA: ", "Custom: "};
    for (int f = 0; f < 4; ++f) {
        std::string text = FormatFormula(Config().formulas[f], f);
        // Formats without a formula get no row, so a row's position says nothing about its format.
        if (text.empty()) continue;
        std::wstring line = Wide(names[f] + text);
        LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // Keeps the format number with the row: if just the third format has a formula, it is row
        // 0 with data 2. Edit and delete read it back from here.
        SendMessageW(list, LB_SETITEMDATA, at, f);
    }
    FitListBoxExtent(list);
}

void CDataEditingDlg::Refresh() {
    uint8_t mode = Config().Get(kDataEditing);
    // Bit 0 turns editing on and bit 1 selects unmatched cards. The mode is stored as a character:
    // '1' is 0x31 and '3' is 0x33, so the low bits can be tested directly, and '0' has neither.
    bool enabled = (mode & 1) != 0;
    SetChecked(IDC_ENABLE, enabled);
    SetChecked(IDC_DISABLE, !enabled);
    SetChecked(IDC_MATCHED, (mode & 2) == 0);
    SetChecked(IDC_UNMATCHED, (mode & 2) != 0);
    CheckRadioOf(kFormatIds, 4, 0);
    SetChecked(IDC_TRACK1, true);
    SetChecked(IDC_TRACK2, true);
    SetChecked(IDC_TRACK3, false);
    EnableControls(enabled);
    ApplyTrackBoxes();
    FillFormulaList();
}

void CDataEditingDlg::OpenFormulaDialog(int format) {
    // The boxes' current state is passed on as the track choice; it is not stored in the
    // configuration by this page.
    bool tracks[3] = {IsChecked(IDC_TRACK1), IsChecked(IDC_TRACK2), IsChecked(IDC_TRACK3)};
    INT_PTR result = RunFormulaDialog(Handle(), m_ctx, format, IsOldSecondFormat(), tracks);
    if (result == IDOK) FillFormulaList();
}

bool CDataEditingDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_ENABLE:
            // '0' keeps no trace of the matched choice, so it is taken back from the radio button
            // when editing is turned on again.
            Config().Set(kDataEditing, IsChecked(IDC_UNMATCHED) ? '3' : '1');
            SetChecked(IDC_ENABLE, true);
            SetChecked(IDC_DISABLE, false);
            EnableControls(true);
            ApplyTrackBoxes();
            return true;
        case IDC_DISABLE:
            Config().Set(kDataEditing, '0');
            SetChecked(IDC_ENABLE, false);
            SetChecked(IDC_DISABLE, true);
            EnableControls(false);
            ApplyTrackBoxes();
            return true;
        case IDC_MATCHED:
        case IDC_UNMATCHED:
            // Both values have the enable bit set; these buttons are disabled while editing is
            // off.
            Config().Set(kDataEditing, id == IDC_UNMATCHED ? '3' : '1');
            SetChecked(IDC_MATCHED, id == IDC_MATCHED);
            SetChecked(IDC_UNMATCHED, id == IDC_UNMATCHED);
            return true;
        case IDC_CREDIT_CARD:
        case IDC_SECOND_FORMAT:
        case IDC_AAMVA:
        case IDC_CUSTOM:
            // Works because the four format ids are consecutive: 1107 - 1105 = 2.
            CheckRadioOf(kFormatIds, 4, static_cast<int>(id) - IDC_CREDIT_CARD);
            ApplyTrackBoxes();
            return true;
        case IDC_ADD_FORMULA:
            OpenFormulaDialog(ChosenFormat());
            return true;
        case IDC_EDIT_FORMULA: {
            HWND list = Item(IDC_FORMULA_LIST);
            LRESULT sel = SendMessageW(list, LB_GETCURSEL, 0, 0);
            if (sel != LB_ERR) OpenFormulaDialog(static_cast<int>(SendMessageW(list, LB_GETITEMDATA, sel, 0)));
            return true;
        }
        case IDC_DELETE_FORMULA: {
            HWND list = Item(IDC_FORMULA_LIST);
            LRESULT sel = SendMessageW(list, LB_GETCURSEL, 0, 0);
            if (sel != LB_ERR) {
                int f = static_cast<int>(SendMessageW(list, LB_GETITEMDATA, sel, 0));
                if (f >= 0 && f < 4) Config().formulas[f].clear();
                FillFormulaList();
            }
            return true;
        }
        case IDC_CLEAR_ALL:
            for (Bytes& f : Config().formulas) f.clear();
            // The rules of both sets go with the formulas that could use them; length limits,
            // match strings and added fields stay.
            Config().customSets[0].rules.clear();
            Config().customSets[1].rules.clear();
            FillFormulaList();
            return true;
        case IDC_DEFAULT:
            ResetDataEditDefaults(Config());
            // The reset can change the mode as well as the formulas, so the whole page is
            // reloaded.
            Refresh();
            return true;
        case IDC_NEW_FIELD:
            // No formula is being edited here, hence the null.
            RunNewFieldDialog(Handle(), m_ctx, nullptr);
            return true;
        case IDC_DATA_HELP:
            AppOpenHelp(Handle(), m_helpContext);
            return true;
        // Esc arrives as a click on IDCANCEL; consuming both ids keeps them from the base class,
        // so the page stays as it is.
        case IDOK:
        case IDCANCEL:
            return true;
        }
    }
    return CSettingsPage::OnCommand(id, code, control);
}

}  // namespace stripetuner
