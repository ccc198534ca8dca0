#pragma once
// The "FIRST" page of the main menu: how the reader is connected, and which connection.
#include "BackgroundDlg.h"
#include "stripetuner/ReaderList.h"

namespace stripetuner {

class CMainMenuDlg;

const UINT IDD_SELECT_INTERFACE = 177;

class CSelectInterfaceDlg : public CBackgroundDlg {
public:
    enum { IDC_RADIO_KEYBOARD = 1234, IDC_RADIO_RS232 = 1235, IDC_RADIO_USB = 1236, IDC_CONNECTIONS = 1241 };

    explicit CSelectInterfaceDlg(CMainMenuDlg* main);
    ~CSelectInterfaceDlg() override;

    int SelectedRadio() const { return m_radio; }
    // As the CANCEL button (the main dialog hands it Escape).
    void Cancel() { OnCancel(); }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnPaint() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillCombo(int radio);

    CMainMenuDlg* m_main;
    ReaderList m_keyboard;
    ReaderList m_rs232;
    ReaderList m_usb;
    int m_radio = -1;
};

}  // namespace stripetuner
