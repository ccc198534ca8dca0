#pragma once
// " Security Setting " (SECURE readers): PrePAN, PostPAN, mask character, encryption, and the
// read-only security level and serial number.
#include "ColorStatic.h"
#include "SettingsPage.h"

namespace stripetuner {

const UINT IDD_SECURITY_PAGE = 219;

class CSecurityPage : public CSettingsPage {
public:
    enum {
        IDC_PREPAN = 1278,
        IDC_POSTPAN = 1274,
        IDC_MASK_CHAR = 1275,
        IDC_SECURITY_LEVEL = 1279,
        IDC_SERIAL_NUMBER = 1284,
        IDC_CLEAR_TEXT = 1280,
        IDC_TRIPLE_DES = 1281,
        IDC_AES = 1282,
        IDC_SECURITY_DEFAULT = 1283,
    };
    explicit CSecurityPage(ReaderContext* ctx);
    void Refresh() override;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnDefaultPage() override;

private:
    void OnMaskChanged();
    void SetMaskText(const std::wstring& text);
    bool m_showing = false;
    CColorStatic m_level;
    CColorStatic m_serial;
};

// The serial-number text of the 0x4E field: the count byte k, then k characters; empty when
// the second byte is 0xFF or 25 or less.
std::string SerialNumberText(const uint8_t* field, size_t size);

}  // namespace stripetuner
