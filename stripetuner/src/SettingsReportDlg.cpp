#include "stripetuner/ReaderDialogs.h"

#include "DialogTemplate.h"

#include <richedit.h>

namespace stripetuner {

namespace {

INT_PTR CALLBACK ReportProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        HWND edit = GetDlgItem(dlg, IDC_REPORT_EDIT);
        SetWindowTextW(edit, reinterpret_cast<const wchar_t*>(lp));
        SendMessageW(edit, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
        SetFocus(GetDlgItem(dlg, IDOK));
        return FALSE;
    }
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void CSettingsReportDlg::Show(const std::string& text, void* owner) {
    static HMODULE richEdit = LoadLibraryW(L"riched20.dll");
    (void)richEdit;
    std::wstring wide = Widen(text);
    DialogTemplate t(L"Current Cardglyd Settings", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 320,
                     240);
    t.Add(L"RichEdit20W", L"", IDC_REPORT_EDIT,
          WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP, 7, 7, 306, 206);
    t.Add(0x0080, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 135, 220, 50, 14);
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), static_cast<HWND>(owner), ReportProc,
                            reinterpret_cast<LPARAM>(wide.c_str()));
}

}  // namespace stripetuner
