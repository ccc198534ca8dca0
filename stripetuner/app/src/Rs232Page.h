#pragma once
// "RS232 Parameter": baud rate, parity, data bits, handshaking, stop bits and the X-On and
// X-Off characters as decimal numbers.
#include "SettingsPage.h"

namespace stripetuner {

const UINT IDD_RS232_PAGE = 142;

class CRs232Page : public CSettingsPage {
public:
    enum { IDC_XON = 1067, IDC_XOFF = 1069 };
    explicit CRs232Page(ReaderContext* ctx);
    void Refresh() override;

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDefaultPage() override;

private:
    void OnNumberChanged(int id);
    bool m_showing = false;
};

// Checks a decimal number from an edit: true and the value when it is a whole number within
// [low, high]; otherwise the range message is shown and false returned.
bool ValidateByteNumber(HWND owner, const std::wstring& text, int low, int high, int& value);

}  // namespace stripetuner
