#include "localize/CMessageBox.h"

#include <algorithm>
#include <cwctype>

namespace {

// The id of a message box's text control.
const int kBoxText = 0xFFFF;
// Room beside the text for the icon and the box's borders.
const int kRoomBesideText = 160;

// The texts to keep whole in the box that this thread opens now.
struct KeepWhole {
    const std::wstring* text;
    const std::vector<std::wstring>* whole;
};
thread_local KeepWhole* t_keepWhole = nullptr;

// The width, in the message font, of each line of text from its start to the end of the word
// that ends a text of `whole` ("...DAT." included); the widest.
int WidthKeepingWhole(const std::wstring& text, const std::vector<std::wstring>& whole)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    int width = 0;
    for (const std::wstring& part : whole) {
        if (part.empty())
            continue;
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) {
            const size_t lineBreak = at == 0 ? std::wstring::npos : text.rfind(L'\n', at - 1);
            const size_t begin = lineBreak == std::wstring::npos ? 0 : lineBreak + 1;
            size_t end = at + part.size();
            while (end < text.size() && !std::iswspace(text[end]))
                ++end;
            RECT rect = {0, 0, 0, 0};
            ::DrawTextW(dc, text.c_str() + begin, static_cast<int>(end - begin), &rect,
                        DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
            width = std::max(width, static_cast<int>(rect.right));
        }
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return width;
}

// Before the box lays itself out (WM_INITDIALOG), its text control is made as wide as the texts
// to keep whole need: the box breaks its lines at that control's width, and at a "\" or a "-"
// of a path as readily as at a space.
LRESULT CALLBACK BeforeBoxMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && t_keepWhole && message->message == WM_INITDIALOG) {
        KeepWhole* keep = t_keepWhole;
        t_keepWhole = nullptr;  // the box's own dialogs are not touched
        HWND textControl = ::GetDlgItem(message->hwnd, kBoxText);
        RECT rect = {};
        RECT work = {};
        if (textControl && ::GetWindowRect(textControl, &rect) &&
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
            // A little more than the text: the box measures with the same font.
            const int wanted = WidthKeepingWhole(*keep->text, *keep->whole) + 4;
            const int widest = (work.right - work.left) - kRoomBesideText;
            const int width = std::min(wanted, widest);
            if (width > rect.right - rect.left)
                ::SetWindowPos(textControl, nullptr, 0, 0, width, rect.bottom - rect.top,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

UINT CMessageBox::StyleOf(int type)
{
    switch (type) {
    case MSGBOX_INFORMATION:
    case MSGBOX_INFORMATION2: return MB_OK | MB_ICONINFORMATION;
    case MSGBOX_WARNING:
    case MSGBOX_WARNING2: return MB_OK | MB_ICONWARNING;
    case MSGBOX_YESNOCANCEL: return MB_YESNOCANCEL | MB_ICONQUESTION;
    case MSGBOX_YESNO: return MB_YESNO | MB_ICONQUESTION;
    case MSGBOX_OKCANCEL: return MB_OKCANCEL | MB_ICONINFORMATION;
    default: return static_cast<UINT>(type);
    }
}

int CMessageBox::Show(HWND owner, int type, const wchar_t* text, const wchar_t* caption)
{
    const wchar_t* title = caption ? caption : defaultCaption_.c_str();
    return ShowBox(owner, text ? text : L"", title, StyleOf(type));
}

int CMessageBox::ShowKeepingWhole(HWND owner, int type, const wchar_t* text, const std::vector<std::wstring>& whole)
{
    return ShowBox(owner, text ? text : L"", defaultCaption_.c_str(), StyleOf(type), whole);
}

int CMessageBox::ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style,
                         const std::vector<std::wstring>& whole)
{
    if (whole.empty())
        return ::MessageBoxW(owner, text, caption, style);
    const std::wstring shown = text;
    KeepWhole keep = {&shown, &whole};
    t_keepWhole = &keep;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, BeforeBoxMessage, nullptr, ::GetCurrentThreadId());
    const int answer = ::MessageBoxW(owner, text, caption, style);
    if (hook)
        ::UnhookWindowsHookEx(hook);
    t_keepWhole = nullptr;
    return answer;
}
