#pragma once
// A short yellow notice that closes itself after five seconds and then tells the main window.
#include "winkit/Dialog.h"

#include <string>

namespace stripetuner {

const UINT IDD_NOTICE = 214;

class CNoticeDlg : public winkit::Dialog {
public:
    // `mainWindow` receives WM_USER+1004 when the notice times out.
    CNoticeDlg(const std::string& text, HWND mainWindow);

    // Creates and shows the notice without waiting.
    bool ShowModeless(HWND parent);
    // Shows a notice modally until it times out.
    static void RunModal(HWND owner, const std::string& text);

    const std::string& Text() const { return m_text; }

protected:
    BOOL OnInitDialog() override;
    bool OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    std::string m_text;
    HWND m_main;
    bool m_modal = false;
};

}  // namespace stripetuner
