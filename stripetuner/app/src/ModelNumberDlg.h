#pragma once
// Asks for the reader's model number when its interface could not be identified; the model
// number names the interface.
#include "winkit/Dialog.h"

#include <string>

namespace stripetuner {

const UINT IDD_MODEL_NUMBER = 211;

// The interface type a model number names: 1 to 5, 0 for an unknown eighth character, or -1
// when the text is not a model number of the reader.
int InterfaceTypeOfModelNumber(const std::string& text);

class CModelNumberDlg : public winkit::Dialog {
public:
    enum { IDC_MODEL_EDIT = 1242 };
    CModelNumberDlg() : Dialog(IDD_MODEL_NUMBER) {}
    ~CModelNumberDlg() override {
        if (m_editFont) DeleteObject(m_editFont);
    }

    int InterfaceType() const { return m_type; }

protected:
    BOOL OnInitDialog() override;
    bool OnPaint() override;
    void OnOK() override;
    HBRUSH OnCtlColor(UINT msg, HDC dc, HWND control) override;

private:
    int m_type = 0;
    HFONT m_editFont = nullptr;
    RECT m_textRect = {};
};

}  // namespace stripetuner
