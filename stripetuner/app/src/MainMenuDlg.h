#pragma once
// The program's main window: the menu buttons on the left and a panel on the right where the
// interface selection and the settings dialogs are shown. It owns the reader connection and
// the settings model for the whole run.
#include "BackgroundDlg.h"
#include "ReaderContext.h"

#include <string>

namespace stripetuner {

class CNoticeDlg;
class CSelectInterfaceDlg;

const UINT IDD_MAIN_MENU = 162;

class CMainMenuDlg : public CBackgroundDlg {
public:
    enum {
        IDC_HOW_TO_USE = 1228,
        IDC_SELECT_INTERFACE = 1229,
        IDC_CHECK_SETTINGS = 1230,
        IDC_CHANGE_BASIC = 1231,
        IDC_CHANGE_ADVANCED = 1232,
        IDC_EXIT = 1233,
        IDC_PANEL = 1244,
        IDC_HELP_BUTTON = 57670,
    };

    CMainMenuDlg();
    ~CMainMenuDlg() override;

    ReaderContext& Context() { return m_ctx; }
    CSelectInterfaceDlg* InterfaceDialog() const { return m_select; }
    CNoticeDlg* Notice() const { return m_notice; }
    bool NoSubDialog() const { return m_noSubDialog; }

    // True when a usable reader is selected (found, opened and read).
    bool FindReader();
    // A new connection of the remembered type, opened and read; the old settings dialogs go.
    bool Reconnect();
    void ShowNotice(const std::string& text);
    // After FindReader or Reconnect failed: tells the user when a reader was opened but could
    // not be read (and answers true), as asking for another interface would not help.
    bool ReportUnreadReader();
    // Builds the settings report of the model and shows it.
    void BuildSettingsReport();

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnPaint() override;
    void OnDestroy() override;
    void OnOK() override {}
    void OnCancel() override;
    // The close box (and Alt+F4) ends the program, as EXIT does.
    void OnClose() override { OnExit(); }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnSelectInterface();
    void OnCheckSettings();
    void OnChangeSettings(bool advanced);
    void OnExit();
    bool OnReconnectMessage();
    void DestroyNotice();
    void DestroyBasic();
    void DestroyAdvanced();
    void DestroyInterfaceDialog();
    // Asks the open port for the version of the reader connected now and keeps it with its
    // family; the settings dialogs of another reader go. False when no version came.
    bool TakeReaderVersion();
    // Reads every setting and the version of the reader connected now into the model and shows
    // them on the open pages; says so when the port cannot be opened or the read fails.
    bool ReadConnectedReader();
    // Shows the model on every page of the open settings dialogs (after a read changed it).
    void RefreshOpenPages();

    void PaintPanel(HDC dc, const RECT& client);

    ReaderContext m_ctx;
    CSelectInterfaceDlg* m_select = nullptr;
    CNoticeDlg* m_notice = nullptr;
    bool m_noSubDialog = true;
    HICON m_icon = nullptr;
};

}  // namespace stripetuner
