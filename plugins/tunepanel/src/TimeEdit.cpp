/*
 * Keeps a time of day as two numbers and treats the edit's text as mere output. Keys, wheel and
 * the button's message change the numbers through Step or OnDigit; Redraw then brings them into
 * range and rewrites the text, and SelectField marks the current field. Redraw has to come before
 * SelectField, since replacing the text disturbs the selection.
 */
#include "TimeEdit.h"

#include <cwchar>

namespace tunepanel {

void CTimeEdit::SetTime(int hour, int minute)
{
    hour_ = hour;
    minute_ = minute;
    SetLimitText(5);
    // The button is made once, and only when the edit already has its window; a call made earlier
    // leaves it to a later one.
    if (!spin_.IsWindow() && IsWindow()) {
        const int id = ::GetDlgCtrlID(Handle()) + 1;
        RECT none{0, 0, 0, 0};
        if (spin_.Create(UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, 0, none,
                         Parent(), static_cast<UINT_PTR>(id))) {
            // The buddy gives the button its place, while SetEdit tells it where to send its
            // steps. UDS_SETBUDDYINT is left out, so the control does not write its own position
            // over the time.
            spin_.SetBuddy(Handle());
            spin_.SetEdit(Handle());
            // Behind its siblings, so a label that shares its id is found first.
            ::SetWindowPos(spin_.Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    // With no field chosen, stepping, typing and selecting all act on the minutes.
    field_ = FIELD_NONE;
    Redraw();
}

void CTimeEdit::GetTime(int* hour, int* minute) const
{
    if (hour)
        *hour = hour_;
    if (minute)
        *minute = minute_;
}

void CTimeEdit::Redraw()
{
    // Minutes carry into the hour before the hour wraps, so 23:59 plus one goes through 24:00 to
    // 00:00, and 00:00 minus one becomes 23:59. The minutes are set to the end of their range, not
    // reduced by 60, which suits steps of one.
    if (minute_ >= 60) {
        ++hour_;
        minute_ = 0;
    } else if (minute_ < 0) {
        --hour_;
        minute_ = 59;
    }
    if (hour_ < 0)
        hour_ = 23;
    else if (hour_ >= 24)
        hour_ = 0;
    if (!IsWindow())
        return;
    DWORD start = 0, end = 0;
    // SetText loses the selection, so it is read first and put back afterwards.
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d:%02d", hour_, minute_);
    SetText(text);
    SetSel(static_cast<int>(start), static_cast<int>(end));
}

void CTimeEdit::SelectField()
{
    if (!IsWindow())
        return;
    if (field_ == FIELD_HOURS)
        SetSel(0, 2);
    else
        SetSel(3, 5);
    ::HideCaret(Handle());
}

void CTimeEdit::Step(int step)
{
    if (field_ == FIELD_HOURS)
        hour_ += step;
    else
        minute_ += step;
    SetSel(field_ == FIELD_HOURS ? 0 : 3, field_ == FIELD_HOURS ? 0 : 3);
    Redraw();
    SelectField();
}

// A digit is appended only if the field can still take one. Hours: 2 then 3 gives 23, but 2 then 5
// would be 25, so the 5 starts afresh. Minutes: 4 then 5 gives 45, and a further 7 replaces it; a
// first digit of at most 5 keeps the result within 59.
void CTimeEdit::OnDigit(int d)
{
    if (field_ == FIELD_HOURS) {
        if (hour_ == 0 || hour_ > 2) {
            hour_ = d;
        } else {
            hour_ = hour_ * 10 + d;
            if (hour_ > 23)
                hour_ = d;
        }
    } else {
        if (minute_ == 0 || minute_ > 5)
            minute_ = d;
        else
            minute_ = minute_ * 10 + d;
    }
}

LRESULT CTimeEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    try {
        switch (msg) {
        case WM_KEYDOWN:
            // Key presses with Ctrl held stop here, before the edit control can act on them.
            if (::GetKeyState(VK_CONTROL) < 0)
                return 0;
            switch (wp) {
            case VK_LEFT:
                field_ = FIELD_HOURS;
                SetSel(0, 0);
                return 0;
            case VK_RIGHT:
                field_ = FIELD_MINUTES;
                SetSel(3, 3);
                return 0;
            case VK_UP:
                Step(1);
                return 0;
            case VK_DOWN:
                Step(-1);
                return 0;
            case VK_DELETE:
                return 0;
            default:
                Redraw();
                SelectField();
                break;
            }
            break;
        case WM_KEYUP:
            Redraw();
            SelectField();
            break;
        case WM_CHAR: {
            const wchar_t ch = static_cast<wchar_t>(wp);
            if (ch < L'0' || ch > L'9')
                return 0;
            // A held key repeats: only its first press counts.
            if (!(lp & (1 << 30)))
                OnDigit(ch - L'0');
            // The text is rewritten from the kept time rather than typed into.
            Redraw();
            SelectField();
            return 0;
        }
        case WM_LBUTTONUP: {
            // The edit handles the release first, so the selection read next is the one the click
            // left. An end of 0 to 2 lies in the hours, 3 or more in the minutes.
            LRESULT r = Edit::WindowProc(msg, wp, lp);
            DWORD start = 0, end = 0;
            Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            field_ = end > 2 ? FIELD_MINUTES : FIELD_HOURS;
            SelectField();
            return r;
        }
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
            return 0;
        case WM_MOUSEWHEEL:
            Step(static_cast<short>(HIWORD(wp)) < 0 ? -1 : 1);
            return 0;
        case WM_TIMEEDIT_STEP:
            // The cast to int brings back the sign of a -1 that was sent as an unsigned WPARAM.
            Step(static_cast<int>(wp));
            return 0;
        }
        return Edit::WindowProc(msg, wp, lp);
    } catch (...) {
        // Nothing may leave a window procedure.
        return 0;
    }
}

} // namespace tunepanel
