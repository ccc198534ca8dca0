#include "stripetuner/ReaderDialogs.h"
#include "stripetuner/TextConvert.h"

namespace stripetuner {

const wchar_t kMessageTitle[] = L"Cardglyd configuration utility";

CTimedMessageDlg::CTimedMessageDlg(const std::string& text, unsigned milliseconds)
    : winkit::Dialog(IDD_TIMED_MESSAGE), m_text(text), m_milliseconds(milliseconds) {}

BOOL CTimedMessageDlg::OnInitDialog() {
    HWND text = ::GetDlgItem(Handle(), IDC_MESSAGE_TEXT);
    ::SetWindowTextW(text, Wide(m_text).c_str());
    if (m_text.size() < 60) {
        RECT r;
        ::GetWindowRect(text, &r);
        ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(text, nullptr, r.left, r.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ::SetTimer(Handle(), 1, m_milliseconds, nullptr);
    return TRUE;
}

void CTimedMessageDlg::OnTimer(UINT_PTR id) {
    if (id != 1) return;
    ::KillTimer(Handle(), 1);
    EndDialog(IDOK);
}

void CTimedMessageDlg::Show(const std::string& text, unsigned milliseconds) {
    CTimedMessageDlg dlg(text, milliseconds);
    dlg.DoModal(::GetActiveWindow());
}

namespace {

// Room the caption bar needs beside its text: the frame on both sides, the close button and a
// little air, so that no letter of the title is clipped.
int CaptionChrome() {
    const int kAir = 16;
    return 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + ::GetSystemMetrics(SM_CXSIZE) + kAir;
}

int CaptionTextWidth(HWND box) {
    wchar_t title[256] = L"";
    int length = ::GetWindowTextW(box, title, 256);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
    HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = ::GetDC(box);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, title, length, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(box, dc);
    ::DeleteObject(font);
    return size.cx;
}

BOOL CALLBACK ShiftChild(HWND child, LPARAM dx) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(child, nullptr, r.left + static_cast<int>(dx), r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

thread_local HHOOK t_boxHook = nullptr;

// The system sizes a message box from its text and buttons only, so a short message cuts the
// program's long title. Just before the box first shows, it is widened about its centre.
LRESULT CALLBACK FitCaptionHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wp);
        wchar_t cls[16] = L"";
        ::GetClassNameW(box, cls, 16);
        RECT frame;
        if (wcscmp(cls, L"#32770") == 0 && ::GetWindowRect(box, &frame)) {
            int width = frame.right - frame.left;
            int needed = CaptionTextWidth(box) + CaptionChrome();
            if (needed > width) {
                int dx = (needed - width) / 2;
                ::EnumChildWindows(box, ShiftChild, dx);
                ::SetWindowPos(box, nullptr, frame.left - dx, frame.top, needed, frame.bottom - frame.top,
                               SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    return ::CallNextHookEx(t_boxHook, code, wp, lp);
}

}  // namespace

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    // A box shown from inside another one's loop keeps the outer box's hook.
    HHOOK mine = t_boxHook ? nullptr : ::SetWindowsHookExW(WH_CBT, FitCaptionHook, nullptr, ::GetCurrentThreadId());
    if (mine) t_boxHook = mine;
    int answer = ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
    if (mine) {
        ::UnhookWindowsHookEx(mine);
        t_boxHook = nullptr;
    }
    return answer;
}

void ShowWarningMessageBox(const std::string& text, const std::string& title) {
    ShowMessageBox(::GetActiveWindow(), Wide(text), Wide(title), MB_OK | MB_ICONWARNING);
}

bool AskYesNoMessageBox(const std::string& text) {
    return ShowMessageBox(::GetActiveWindow(), Wide(text), kMessageTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace stripetuner
