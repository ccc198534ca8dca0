/*
 * Edits working copies of a format's formula and of its set's length limits and match strings, and
 * writes them to the configuration when the user confirms with OK. Typing in an edit updates the
 * record of the selected track at once, and double-clicking a list row appends that row's code to
 * the formula. The field rules and added fields are not copied: their lists are read straight from
 * the configuration, which the dialogs opened from here change. While m_showing is set, change
 * notifications are ignored because the program itself is filling the edits.
 */
#include "CustomCardFormulaDlg.h"

#include "AppUi.h"
#include "CustomFieldsDlg.h"
#include "FormulaDlg.h"
#include "FormulaLimit.h"
#include "stripetuner/FormulaText.h"

namespace stripetuner {

CCustomCardFormulaDlg::CCustomCardFormulaDlg(ReaderContext* ctx, int set)
    : CBackgroundDlg(IDD_CUSTOM_CARD_FORMULA), m_ctx(ctx), m_set(set), m_format(set == 1 ? 3 : 1) {}

void CCustomCardFormulaDlg::ShowSequence() { SetItemText(IDC_SEQUENCE, Wide(FormatFormula(m_copy, m_format))); }

void CCustomCardFormulaDlg::FillRules() {
    HWND list = Item(IDC_RULE_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const Bytes& rule : m_ctx->config.customSets[m_set - 1].rules) {
        std::wstring line = Wide(FormatRule(rule));
        LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // The row carries the rule's code byte, which OnCommand hands to Append on a double click;
        // a rule too short to have one gives 0.
        SendMessageW(list, LB_SETITEMDATA, at, rule.size() > 1 ? rule[1] : 0);
    }
    FitListBoxExtent(list);
}

void CCustomCardFormulaDlg::FillAdded() {
    HWND list = Item(IDC_ADDED_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const std::vector<Bytes>& fields = m_ctx->config.addedFields;
    for (size_t k = 0; k < fields.size(); ++k) {
        std::wstring line = Wide(AddedFieldLine(fields[k], k));
        LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // For an added field the code put into the formula is its index in the configuration's
        // list.
        SendMessageW(list, LB_SETITEMDATA, at, k);
    }
}

BOOL CCustomCardFormulaDlg::OnInitDialog() {
    // The set number counts from 1 while the array counts from 0.
    const CustomCardSet& set = m_ctx->config.customSets[m_set - 1];
    m_copy = m_ctx->config.formulas[m_format];
    for (int t = 0; t < 3; ++t) {
        m_limits[t] = set.lengthLimit[t];
        m_matches[t] = set.matchString[t];
    }
    for (int id : {IDC_LIMIT_TRACK, IDC_MATCH_TRACK})
        for (const wchar_t* t : {L"Track 1", L"Track 2", L"Track 3"})
            SendMessageW(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    for (int id : {IDC_MIN, IDC_MAX, IDC_OFFSET}) SendMessageW(Item(id), EM_LIMITTEXT, kMaxNumberDigits, 0);
    SendMessageW(Item(IDC_STRING), EM_LIMITTEXT, kMaxRuleString, 0);
    ShowSequence();
    FillRules();
    FillAdded();
    return TRUE;
}

// Shows the stored limits of the selected track. With no selection CB_GETCURSEL gives -1, and
// then, as for a track without a record, both edits are emptied.
void CCustomCardFormulaDlg::ShowLimit() {
    int t = static_cast<int>(SendMessageW(Item(IDC_LIMIT_TRACK), CB_GETCURSEL, 0, 0));
    // Setting an edit's text raises EN_CHANGE during the call. Without the flag, filling IDC_MIN
    // would run StoreLimit while IDC_MAX still shows the previous track's number.
    m_showing = true;
    if (t >= 0 && t < 3 && m_limits[t].size() >= 4) {
        ShowNumber(IDC_MIN, std::to_wstring(m_limits[t][2]));
        ShowNumber(IDC_MAX, std::to_wstring(m_limits[t][3]));
    } else {
        ShowNumber(IDC_MIN, L"");
        ShowNumber(IDC_MAX, L"");
    }
    m_showing = false;
}

void CCustomCardFormulaDlg::ShowMatch() {
    int t = static_cast<int>(SendMessageW(Item(IDC_MATCH_TRACK), CB_GETCURSEL, 0, 0));
    m_showing = true;
    if (t >= 0 && t < 3 && m_matches[t].size() >= 4) {
        ShowNumber(IDC_OFFSET, std::to_wstring(m_matches[t][2]));
        size_t n = m_matches[t][3];
        // The count byte is capped by the bytes that really follow the four-byte head, so a record
        // cut short does not read past its end.
        std::string s(m_matches[t].begin() + 4, m_matches[t].begin() + 4 + std::min(n, m_matches[t].size() - 4));
        SetItemText(IDC_STRING, Wide(s));
    } else {
        ShowNumber(IDC_OFFSET, L"");
        SetItemText(IDC_STRING, L"");
    }
    m_showing = false;
}

void CCustomCardFormulaDlg::ShowNumber(int id, const std::wstring& text) {
    SetItemText(id, text);
    // Remembering the shown text gives AcceptNumber something to go back to if the next keystroke
    // is refused.
    m_numberText[id] = text;
}

// Runs on each change, so typing 6 after "25" is refused because 256 does not fit a byte, and "25"
// comes back. Empty text must pass, or the user could not clear the edit to type another number.
bool CCustomCardFormulaDlg::AcceptNumber(int id) {
    std::wstring text = ItemText(id);
    uint8_t value;
    if (text.empty() || RuleNumber(Narrow(text), value)) {
        m_numberText[id] = text;
        return true;
    }
    AppMessageBox(Handle(), kInvalidFieldValue, ProgramTitle(), MB_OK);
    // Putting the old text back raises EN_CHANGE again; the flag keeps that from being handled as
    // typing.
    m_showing = true;
    SetItemText(id, m_numberText[id]);
    SendMessageW(Item(id), EM_SETSEL, m_numberText[id].size(), m_numberText[id].size());
    m_showing = false;
    return false;
}

void CCustomCardFormulaDlg::StoreLimit() {
    if (m_showing) return;
    int t = static_cast<int>(SendMessageW(Item(IDC_LIMIT_TRACK), CB_GETCURSEL, 0, 0));
    if (t < 0 || t > 2) return;
    uint8_t lo, hi;
    // A limit needs both numbers. While either edit is empty the track has no record, so emptying
    // one of them removes the limit.
    if (!RuleNumber(Narrow(ItemText(IDC_MIN)), lo) || !RuleNumber(Narrow(ItemText(IDC_MAX)), hi)) {
        m_limits[t].clear();
        return;
    }
    // The second byte holds the track number times 32: track 2 with limits 5 and 40 is stored as
    // type, 64, 5, 40.
    m_limits[t] = {kRecLengthLimit, static_cast<uint8_t>((t + 1) * 32), lo, hi};
}

void CCustomCardFormulaDlg::StoreMatch() {
    if (m_showing) return;
    int t = static_cast<int>(SendMessageW(Item(IDC_MATCH_TRACK), CB_GETCURSEL, 0, 0));
    if (t < 0 || t > 2) return;
    std::string text = Narrow(ItemText(IDC_STRING));
    uint8_t offset;
    if (!RuleNumber(Narrow(ItemText(IDC_OFFSET)), offset) || text.empty()) {
        m_matches[t].clear();
        return;
    }
    // The length goes into one count byte, so the text is cut to what that byte can say.
    if (text.size() > kMaxRuleString) text.resize(kMaxRuleString);
    // Track 1 with offset 5 and the string "AB" becomes type, 32, 5, 2, 'A', 'B'.
    m_matches[t] = {kRecMatchString, static_cast<uint8_t>((t + 1) * 32), offset, static_cast<uint8_t>(text.size())};
    m_matches[t].insert(m_matches[t].end(), text.begin(), text.end());
}

void CCustomCardFormulaDlg::Append(uint8_t code) {
    std::string message;
    // The check sees the working copy, not the stored formula, so codes added since the dialog
    // opened count too. A refusal leaves the sequence as it was.
    if (!MayAppendCode(m_ctx->config, m_format, m_copy, message)) {
        AppMessageBox(Handle(), message, ProgramTitle(), MB_OK);
        return;
    }
    m_copy.push_back(code);
    ShowSequence();
}

void CCustomCardFormulaDlg::OnOK() {
    CustomCardSet& set = m_ctx->config.customSets[m_set - 1];
    m_ctx->config.formulas[m_format] = m_copy;
    for (int t = 0; t < 3; ++t) {
        set.lengthLimit[t] = m_limits[t];
        set.matchString[t] = m_matches[t];
    }
    EndDialog(IDOK);
}

bool CCustomCardFormulaDlg::OnCommand(UINT id, UINT code, HWND control) {
    // List boxes use the same value for their selection change, so the control id has to be
    // checked as well.
    if (code == CBN_SELCHANGE) {
        if (id == IDC_LIMIT_TRACK) { ShowLimit(); return true; }
        if (id == IDC_MATCH_TRACK) { ShowMatch(); return true; }
    }
    if (code == EN_CHANGE) {
        if (m_showing) return true;
        // A refused number returns before the store step, leaving the track's record as it was.
        if ((id == IDC_MIN || id == IDC_MAX || id == IDC_OFFSET) && !AcceptNumber(id)) return true;
        if (id == IDC_MIN || id == IDC_MAX) { StoreLimit(); return true; }
        if (id == IDC_OFFSET || id == IDC_STRING) { StoreMatch(); return true; }
    }
    if (code == LBN_DBLCLK && (id == IDC_RULE_LIST || id == IDC_ADDED_LIST)) {
        LRESULT sel = SendMessageW(control, LB_GETCURSEL, 0, 0);
        if (sel != LB_ERR) Append(static_cast<uint8_t>(SendMessageW(control, LB_GETITEMDATA, sel, 0)));
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_CLEAR_LIMITS:
            for (Bytes& b : m_limits) b.clear();
            // Setting the selection from code sends no CBN_SELCHANGE, so ShowLimit must be called
            // to empty the edits.
            SendMessageW(Item(IDC_LIMIT_TRACK), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ShowLimit();
            return true;
        case IDC_CLEAR_MATCHES:
            for (Bytes& b : m_matches) b.clear();
            SendMessageW(Item(IDC_MATCH_TRACK), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ShowMatch();
            return true;
        case IDC_CLEAR_SEQUENCE:
            m_copy.clear();
            ShowSequence();
            return true;
        case IDC_NEW_CUSTOM:
            // The dialog gets the unsaved formula as well, since the stored one does not yet show
            // which rules are in use here.
            if (RunCustomFieldsDialog(Handle(), m_ctx, &m_copy, m_set) == IDOK) FillRules();
            return true;
        case IDC_NEW_ADDED:
            if (RunNewFieldDialog(Handle(), m_ctx, &m_copy) == IDOK) FillAdded();
            return true;
        }
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

}  // namespace stripetuner
