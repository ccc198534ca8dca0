#include "stripetuner/ReaderDialogs.h"

#include "DialogTemplate.h"

namespace stripetuner {

const wchar_t kMessageTitle[] = L"Cardglyd configuration utility";

namespace {

struct TimedMessage {
    std::wstring text;
    unsigned milliseconds;
    bool shortText;
};

INT_PTR CALLBACK TimedMessageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        const TimedMessage* m = reinterpret_cast<const TimedMessage*>(lp);
        SetDlgItemTextW(dlg, IDC_MESSAGE_TEXT, m->text.c_str());
        if (m->shortText) {
            HWND text = GetDlgItem(dlg, IDC_MESSAGE_TEXT);
            RECT r;
            GetWindowRect(text, &r);
            MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
            SetWindowPos(text, nullptr, r.left, r.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        SetTimer(dlg, 1, m->milliseconds, nullptr);
        return TRUE;
    }
    case WM_TIMER:
        if (wp == 1) {
            KillTimer(dlg, 1);
            EndDialog(dlg, IDOK);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            KillTimer(dlg, 1);
            EndDialog(dlg, LOWORD(wp));
        }
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void CTimedMessageDlg::Show(const std::string& text, unsigned milliseconds) {
    TimedMessage m{Widen(text), milliseconds, text.size() < 60};
    DialogTemplate t(kMessageTitle, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 230, 90);
    t.Add(0x0082, L"", IDC_MESSAGE_TEXT, SS_LEFT, 12, 10, 206, 48);
    t.Add(0x0080, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 68, 50, 14);
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), GetActiveWindow(), TimedMessageProc,
                            reinterpret_cast<LPARAM>(&m));
}

void ShowWarningMessageBox(const std::string& text, const std::string& title) {
    MessageBoxW(GetActiveWindow(), Widen(text).c_str(), Widen(title).c_str(), MB_OK | MB_ICONWARNING);
}

bool AskYesNoMessageBox(const std::string& text) {
    return MessageBoxW(GetActiveWindow(), Widen(text).c_str(), kMessageTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace stripetuner
