#pragma once
// The formula dialogs of the credit card, DMV and AAMVA formats: fields of the three tracks and
// the added fields, double-clicked into the sent sequence.
#include "BackgroundDlg.h"
#include "ReaderContext.h"

#include <vector>

namespace stripetuner {

class CSequenceFormulaDlg : public CBackgroundDlg {
public:
    enum { IDC_ADDED_LIST = 1146, IDC_TRACK1_LIST = 1147, IDC_TRACK2_LIST = 1148, IDC_TRACK3_LIST = 1153,
           IDC_SEQUENCE = 1188, IDC_CLEAR_SEQ = 1117 };
    CSequenceFormulaDlg(UINT templateId, ReaderContext* ctx, int format, const bool tracks[3], int newFieldId,
                        int okId, int cancelId);
    const Bytes& Copy() const { return m_copy; }

protected:
    // The field labels of each track (an empty list: the dialog has no such list).
    virtual std::vector<const char*> Labels(int track) const = 0;
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(IDCANCEL); }

private:
    void ShowSequence();
    void FillAdded();
    void Append(uint8_t code);

    ReaderContext* m_ctx;
    int m_format;
    bool m_tracks[3];
    int m_newFieldId;
    int m_okId;
    int m_cancelId;
    Bytes m_copy;
};

class CCreditCardFormulaDlg : public CSequenceFormulaDlg {
public:
    CCreditCardFormulaDlg(ReaderContext* ctx, const bool tracks[3]);

protected:
    std::vector<const char*> Labels(int track) const override;
};

class CDMVFormulaDlg : public CSequenceFormulaDlg {
public:
    CDMVFormulaDlg(ReaderContext* ctx, const bool tracks[3]);

protected:
    std::vector<const char*> Labels(int track) const override;
};

class CAAMVAFormulaDlg : public CSequenceFormulaDlg {
public:
    CAAMVAFormulaDlg(ReaderContext* ctx, const bool tracks[3]);

protected:
    std::vector<const char*> Labels(int track) const override;
};

}  // namespace stripetuner
