/*
 * Builds and lists the field rules of one customized card set. The dialog works on its own copy of
 * the rules, which replaces the set's rules on OK. One table, kKinds, ties each radio button to
 * its record type, its edits and which of them hold strings; choosing a kind, setting text limits
 * and building a record all rely on it. Adding reads the chosen kind's edits in row order and
 * passes them to BuildFieldRule, and both adding and deleting keep a rule's code in step with its
 * position.
 */
#include "CustomFieldsDlg.h"

#include "AppUi.h"
#include "FormulaDlg.h"
#include "FormulaLimit.h"
#include "stripetuner/FormulaText.h"

#include <cstdio>

namespace stripetuner {

namespace {

// One kind of rule. The order of the edits matters, because BuildFieldRule picks its inputs by
// position.
struct KindInputs {
    int radio;
    uint8_t type;
    std::vector<int> edits;   // in the order of the dialog's rows
    std::vector<int> labels;  // the static texts beside them
    // For example 0x2 marks the second edit as a string, and 0xA marks the second and the fourth.
    unsigned strings;         // bit i: edit i holds a string
};

// The inputs of each kind and their labels.
const KindInputs kKinds[] = {
    {CCustomFieldsDlg::IDC_BEFORE, kRecBefore, {1182, 1183}, {1301, 1302}, 0x2},
    {CCustomFieldsDlg::IDC_BETWEEN, kRecBetween, {1184, 1185, 1186, 1187}, {1303, 1304, 1305, 1306}, 0xA},
    {CCustomFieldsDlg::IDC_AFTER, kRecAfter, {1173, 1174, 1175, 1176}, {1307, 1308, 1309, 1310}, 0x2},
    {CCustomFieldsDlg::IDC_AMONG, kRecAmong, {1177, 1178, 1180, 1181, 1191, 1179}, {1311, 1312, 1313, 1314, 1315, 1316},
     0xA},
};

// Also serves as the test for whether a clicked control is a kind button: other ids give null.
const KindInputs* KindOf(int radio) {
    for (const KindInputs& k : kKinds)
        if (k.radio == radio) return &k;
    return nullptr;
}

}  // namespace

CCustomFieldsDlg::CCustomFieldsDlg(ReaderContext* ctx, const Bytes* editing, int set)
    : CBackgroundDlg(IDD_CUSTOM_FIELDS), m_ctx(ctx), m_editing(editing), m_set(set) {}

bool RuleNumber(const std::string& text, uint8_t& value) {
    int v = 0;
    if (!ParseWholeNumber(Wide(text), 0, 0xFF, v)) return false;
    value = static_cast<uint8_t>(v);
    return true;
}

bool BuildFieldRule(uint8_t type, uint8_t code, const std::vector<std::string>& inputs, Bytes& record) {
    const KindInputs* kind = nullptr;
    for (const KindInputs& k : kKinds)
        if (k.type == type) kind = &k;
    if (!kind || inputs.size() != kind->edits.size()) return false;
    bool fits = true;
    // A bad number only clears the shared flag and the build goes on; the single test after the
    // switch then rejects the whole record.
    auto number = [&fits](const std::string& s) {
        uint8_t v = 0;
        if (!RuleNumber(s, v)) fits = false;
        return v;
    };
    auto text = [&fits](Bytes& r, const std::string& s) {
        if (s.size() > kMaxRuleString) fits = false;  // its count byte could not say the length
        // Each string is stored as a count byte followed by its characters, with no terminator.
        r.push_back(static_cast<uint8_t>(s.size()));
        r.insert(r.end(), s.begin(), s.end());
    };
    Bytes r = {type, code};
    switch (type) {
    case kRecBefore:
        r.push_back(number(inputs[0]));
        text(r, inputs[1]);
        break;
    case kRecBetween:
        r.push_back(number(inputs[0]));
        text(r, inputs[1]);
        r.push_back(number(inputs[2]));
        text(r, inputs[3]);
        break;
    // This record's order differs from the dialog's rows: the string is in the second row but goes
    // last. Inputs 1, "AB", 2, 3 become type, code, 1, 2, 3, 2, 'A', 'B'.
    case kRecAfter:
        r.push_back(number(inputs[0]));
        r.push_back(number(inputs[2]));
        r.push_back(number(inputs[3]));
        text(r, inputs[1]);
        break;
    case kRecAmong:
        r.push_back(number(inputs[0]));
        text(r, inputs[1]);
        r.push_back(number(inputs[2]));
        text(r, inputs[3]);
        r.push_back(number(inputs[4]));
        r.push_back(number(inputs[5]));
        break;
    }
    if (!fits) return false;
    // Assigned only once everything fits, so a failed build leaves the caller's record unchanged.
    record = r;
    return true;
}

BOOL CCustomFieldsDlg::OnInitDialog() {
    m_rules = m_ctx->config.customSets[m_set - 1].rules;
    for (const wchar_t* t : {L"Track 1", L"Track 2", L"Track 3"})
        SendMessageW(Item(IDC_TRACK_NO), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessageW(Item(IDC_TRACK_NO), CB_SETCURSEL, 0, 0);
    for (char c = 'a'; c <= 'z'; ++c) {
        wchar_t t[2] = {static_cast<wchar_t>(c), 0};
        SendMessageW(Item(IDC_NEW_FIELD_NO), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    for (const KindInputs& k : kKinds)
        for (size_t i = 0; i < k.edits.size(); ++i)
            SendMessageW(Item(k.edits[i]), EM_LIMITTEXT, (k.strings & (1u << i)) ? kMaxRuleString : kMaxNumberDigits, 0);
    // The letter is display only: it follows from the number of rules and is not chosen by the
    // user.
    EnableItem(IDC_NEW_FIELD_NO, false);
    ChooseKind(IDC_BEFORE);
    FillList();
    ShowNextLetter();
    return TRUE;
}

// Enables the chosen kind's edits and labels and disables those of the others. The text already
// typed for another kind stays in its edits.
void CCustomFieldsDlg::ChooseKind(int radio) {
    m_kind = radio;
    for (const KindInputs& k : kKinds) {
        SetChecked(k.radio, k.radio == radio);
        for (int id : k.edits) EnableItem(id, k.radio == radio);
        for (int id : k.labels) EnableItem(id, k.radio == radio);
    }
}

void CCustomFieldsDlg::FillList() {
    HWND list = Item(IDC_RULE_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const Bytes& rule : m_rules) {
        std::wstring line = Wide(FormatRule(rule));
        LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        SendMessageW(list, LB_SETITEMDATA, at, rule.size() > 1 ? rule[1] : 0);
    }
}

void CCustomFieldsDlg::ShowNextLetter() {
    // The next rule's letter is its index, so three existing rules select 'd'. Past the end of the
    // alphabet the selection stays on 'z'.
    SendMessageW(Item(IDC_NEW_FIELD_NO), CB_SETCURSEL, m_rules.size() < 26 ? m_rules.size() : 25, 0);
}

void CCustomFieldsDlg::OnAdd() {
    if (m_rules.size() >= kMaxCustomRules) {
        char text[64];
        snprintf(text, sizeof text, "Only %d flexible field can be set!", static_cast<int>(kMaxCustomRules));
        AppMessageBox(Handle(), text, ProgramTitle(), MB_OK);
        return;
    }
    const KindInputs* kind = KindOf(m_kind);
    if (!kind) return;
    std::vector<std::string> values;
    for (int id : kind->edits) {
        std::string v = Narrow(ItemText(id));
        // An empty string input is refused here, because BuildFieldRule would accept it as a
        // string of length 0.
        if (v.empty()) {
            AppMessageBox(Handle(), kInvalidFieldValue, ProgramTitle(), MB_OK);
            return;
        }
        values.push_back(v);
    }
    int track = static_cast<int>(SendMessageW(Item(IDC_TRACK_NO), CB_GETCURSEL, 0, 0)) + 1;
    // Without a selection CB_GETCURSEL gives -1 and the sum is 0, which would leave the track bits
    // empty; track 1 is used instead.
    if (track < 1) track = 1;
    // The track goes in the upper three bits and the rule's index in the lower five: track 2 with
    // three rules present gives 2 * 32 + 3 = 67.
    uint8_t code = static_cast<uint8_t>(track * 32 + m_rules.size());
    Bytes r;
    if (!BuildFieldRule(kind->type, code, values, r)) {
        AppMessageBox(Handle(), kInvalidFieldValue, ProgramTitle(), MB_OK);
        return;
    }
    m_rules.push_back(r);
    FillList();
    ShowNextLetter();
}

void CCustomFieldsDlg::OnDelete() {
    LRESULT sel = SendMessageW(Item(IDC_RULE_LIST), LB_GETCURSEL, 0, 0);
    // The list row is used directly as the index into m_rules, so the rows must stand in the order
    // FillList adds them.
    if (sel == LB_ERR || static_cast<size_t>(sel) >= m_rules.size()) return;
    // Both the formula being edited and the stored one are handed to the check, as the two can
    // differ until the calling dialog is confirmed.
    const Bytes& stored = m_ctx->config.formulas[m_set == 1 ? 3 : 1];
    if (!MayDeleteCustomRule(m_editing, stored, static_cast<size_t>(sel))) {
        AppMessageBox(Handle(), "Cannot delete a Custom field been currently used.", ProgramTitle(), MB_OK);
        return;
    }
    m_rules.erase(m_rules.begin() + sel);
    // The indexes close up after a removal while the track bits stay: 67 moved to index 2 becomes
    // 64 | 2 = 66. Otherwise the next added rule, numbered by the count, could repeat a code.
    for (size_t i = 0; i < m_rules.size(); ++i)
        if (m_rules[i].size() > 1) m_rules[i][1] = static_cast<uint8_t>((m_rules[i][1] & 0xE0) | i);
    FillList();
    ShowNextLetter();
}

void CCustomFieldsDlg::OnOK() {
    m_ctx->config.customSets[m_set - 1].rules = m_rules;
    EndDialog(IDOK);
}

bool CCustomFieldsDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (code == BN_CLICKED) {
        if (KindOf(id)) {
            ChooseKind(id);
            return true;
        }
        if (id == IDC_ADD) { OnAdd(); return true; }
        if (id == IDC_DELETE) { OnDelete(); return true; }
    }
    return CBackgroundDlg::OnCommand(id, code, control);
}

}  // namespace stripetuner
