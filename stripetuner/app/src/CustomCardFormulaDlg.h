#pragma once
// "Customized Card Sent Sequence(Formula)": the formula of a customized card format with the
// track length limits, match strings and field rules of its set.
#include "BackgroundDlg.h"
#include "ReaderContext.h"

#include <map>
#include <string>

namespace stripetuner {

class CCustomCardFormulaDlg : public CBackgroundDlg {
public:
    enum { IDC_LIMIT_TRACK = 1161, IDC_MIN = 1162, IDC_MAX = 1163, IDC_MATCH_TRACK = 1164, IDC_OFFSET = 1165,
           IDC_STRING = 1166, IDC_SEQUENCE = 1188, IDC_ADDED_LIST = 1189, IDC_RULE_LIST = 1190,
           IDC_NEW_ADDED = 1151, IDC_NEW_CUSTOM = 1192, IDC_CLEAR_LIMITS = 1214, IDC_CLEAR_MATCHES = 1216,
           IDC_CLEAR_SEQUENCE = 1266 };
    // Set 1 belongs to format 3 (Custom), set 2 to format 1 (Custom2).
    CCustomCardFormulaDlg(ReaderContext* ctx, int set);
    const Bytes& Copy() const { return m_copy; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnOK() override;

private:
    void ShowSequence();
    void FillRules();
    void FillAdded();
    void ShowLimit();
    void ShowMatch();
    void StoreLimit();
    void StoreMatch();
    // Shows a number edit's text without taking it as the user's change.
    void ShowNumber(int id, const std::wstring& text);
    // Whether the number edit's new text may stand (empty, or a number its byte holds); a
    // refused text is reported and the edit gets back the text it held before.
    bool AcceptNumber(int id);
    void Append(uint8_t code);

    ReaderContext* m_ctx;
    int m_set;
    int m_format;
    Bytes m_copy;
    Bytes m_limits[3];
    Bytes m_matches[3];
    bool m_showing = false;
    std::map<int, std::wstring> m_numberText;  // each number edit's last accepted text
};

}  // namespace stripetuner
