#include "winkit/MessageBox.h"

#include <vector>

namespace winkit {

namespace {

// Room the caption bar needs beside its text: the frame on both sides, the close button and a
// little air, so that no letter of the title is clipped.
int CaptionChrome()
{
    const int kAir = 16;
    return 2 * ::GetSystemMetrics(SM_CXDLGFRAME) + ::GetSystemMetrics(SM_CXSIZE) + kAir;
}

int CaptionTextWidth(HWND box)
{
    wchar_t title[256] = L"";
    int length = ::GetWindowTextW(box, title, 256);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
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

BOOL CALLBACK ShiftChild(HWND child, LPARAM dx)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(child, nullptr, r.left + static_cast<int>(dx), r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void FitCaption(HWND box)
{
    RECT frame;
    if (!::GetWindowRect(box, &frame))
        return;
    int width = frame.right - frame.left;
    int needed = CaptionTextWidth(box) + CaptionChrome();
    if (needed <= width)
        return;
    int dx = (needed - width) / 2;
    ::EnumChildWindows(box, ShiftChild, dx);
    ::SetWindowPos(box, nullptr, frame.left - dx, frame.top, needed, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// One entry per box of this thread that is being shown, the innermost last. A box is the
// first dialog window its call creates: MessageBoxW makes it before it runs any other code.
struct PendingBox {
    HWND box = nullptr;
    bool fitted = false;
};

thread_local HHOOK t_hook = nullptr;
thread_local std::vector<PendingBox>* t_boxes = nullptr;

bool IsDialogWindow(HWND window)
{
    wchar_t cls[16] = L"";
    ::GetClassNameW(window, cls, 16);
    return wcscmp(cls, L"#32770") == 0;
}

LRESULT CALLBACK FitCaptionHook(int code, WPARAM wp, LPARAM lp)
{
    if (code >= 0 && t_boxes && !t_boxes->empty()) {
        HWND window = reinterpret_cast<HWND>(wp);
        if (code == HCBT_CREATEWND && !t_boxes->back().box && IsDialogWindow(window)) {
            t_boxes->back().box = window;
        } else if (code == HCBT_ACTIVATE) {
            // Only a box itself, and only as it first shows: it may be activated again after
            // a window opened from it, and its owner is activated as it closes.
            for (PendingBox& pending : *t_boxes) {
                if (pending.box == window && !pending.fitted) {
                    pending.fitted = true;
                    FitCaption(window);
                }
            }
        }
    }
    return ::CallNextHookEx(t_hook, code, wp, lp);
}

} // namespace

int FittedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT flags)
{
    std::vector<PendingBox> boxes;
    bool outermost = t_boxes == nullptr;
    (outermost ? boxes : *t_boxes).push_back(PendingBox());
    if (outermost) {
        t_boxes = &boxes;
        t_hook = ::SetWindowsHookExW(WH_CBT, FitCaptionHook, nullptr, ::GetCurrentThreadId());
    }
    int answer = ::MessageBoxW(owner, text, caption, flags);
    t_boxes->pop_back();
    if (outermost) {
        if (t_hook)
            ::UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
        t_boxes = nullptr;
    }
    return answer;
}

} // namespace winkit
