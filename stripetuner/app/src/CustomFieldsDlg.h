#pragma once
// "Customized Fields": the field rules of a customized card set (before, between, after or
// among strings).
#include "BackgroundDlg.h"
#include "ReaderContext.h"

#include <string>
#include <vector>

namespace stripetuner {

const size_t kMaxCustomRules = 12;
// The longest string of a rule: its count byte says at most 255.
const size_t kMaxRuleString = 255;
// The digits a number edit takes: enough for the largest byte.
const size_t kMaxNumberDigits = 3;
// What an empty input, or one its record cannot hold, is refused with.
const char kInvalidFieldValue[] = "Please input valid value in the field.";

// A number typed into a rule or length-limit edit, as the one byte the record keeps it in: false
// when the text is not a whole number that a byte holds (0 to 255).
bool RuleNumber(const std::string& text, uint8_t& value);

// The record of a field rule of one kind (0xF2 to 0xF5) from the dialog's inputs, in the order
// of its rows (numbers as text); false, and the record untouched, when a string is longer than
// its count byte can say, a number is not one its byte holds, or the inputs do not fit the kind.
bool BuildFieldRule(uint8_t type, uint8_t code, const std::vector<std::string>& inputs, Bytes& record);

class CCustomFieldsDlg : public CBackgroundDlg {
public:
    enum { IDC_NEW_FIELD_NO = 1167, IDC_TRACK_NO = 1168, IDC_AFTER = 1169, IDC_AMONG = 1170, IDC_BEFORE = 1171,
           IDC_BETWEEN = 1172, IDC_RULE_LIST = 1190, IDC_ADD = 1193, IDC_DELETE = 1194 };
    CCustomFieldsDlg(ReaderContext* ctx, const Bytes* editing, int set);
    const std::vector<Bytes>& Rules() const { return m_rules; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnOK() override;

private:
    void ChooseKind(int radio);
    void FillList();
    void ShowNextLetter();
    void OnAdd();
    void OnDelete();
    ReaderContext* m_ctx;
    const Bytes* m_editing;
    int m_set;
    int m_kind = IDC_BEFORE;
    std::vector<Bytes> m_rules;
};

}  // namespace stripetuner
