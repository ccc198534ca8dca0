/*
 * Controls what enters an edit control and holds its text to a length and a number range.
 * WindowProc is the entry: typed characters go to RejectChar, and pastes go through Paste and
 * AcceptText to the same RejectChar, so one override changes both. Losing the focus runs
 * OnFocusLost, which clamps the number. Limits may be set before a window is attached, because
 * they are kept in fields.
 */
#include "ExEdit.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace tunepanel {

namespace {

const int64_t kMaxRange = 0xFFFFFFFFLL;
const wchar_t kCtrlQ = 17;

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

} // namespace

void CExEdit::ApplyTextLimit(int limit)
{
    // Kept even without a window; WM_CHAR sends a limit above 0 to the control again before each
    // character.
    textLimit_ = limit;
    if (IsWindow())
        SetLimitText(limit);
}

void CExEdit::GetSelection(int* start, int* end) const
{
    DWORD s = 0, e = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    if (start)
        *start = static_cast<int>(s);
    if (end)
        *end = static_cast<int>(e);
}

void CExEdit::SetLengthLimits(int minimum, int maximum)
{
    minLength_ = minimum;
    maxLength_ = maximum;
    if (maximum != -1)
        ApplyTextLimit(maximum);
}

void CExEdit::SetNumericRange(int64_t minimum, int64_t maximum)
{
    if (minimum > kMaxRange)
        minimum = kMaxRange;
    if (maximum > kMaxRange)
        maximum = kMaxRange;
    rangeMin_ = minimum;
    rangeMax_ = maximum;
    // Equal bounds mean no range, and the text limit stays as it was. With 1 and 21844 the longer
    // number has 5 digits, so the limit becomes 5.
    if (minimum != maximum) {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "%lu", static_cast<unsigned long>(minimum));
        std::snprintf(b, sizeof b, "%lu", static_cast<unsigned long>(maximum));
        size_t la = std::strlen(a), lb = std::strlen(b);
        ApplyTextLimit(static_cast<int>(la > lb ? la : lb));
    }
}

void CExEdit::ClampToRange()
{
    if (rangeMin_ == rangeMax_ || !IsWindow())
        return;
    std::wstring text = GetText();
    // Empty text reads as 0 and so becomes the minimum when that is higher. With a range of 10 to
    // 200, "5" becomes "10" and "999" becomes "200".
    unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
    int64_t clamped;
    // Compared unsigned and first, so a huge value is caught before the signed cast below could
    // turn it negative.
    if (value > static_cast<unsigned long long>(rangeMax_))
        clamped = rangeMax_;
    else if (static_cast<int64_t>(value) < rangeMin_)
        clamped = rangeMin_;
    else
        clamped = static_cast<int64_t>(value);
    wchar_t out[32];
    std::swprintf(out, 32, L"%lld", static_cast<long long>(clamped));
    SetText(out);
}

void CExEdit::SetFilterFlags(uint32_t flags)
{
    filter_ = flags;
}

bool CExEdit::IsLengthValid()
{
    int length = IsWindow() ? static_cast<int>(GetText().size()) : 0;
    // Empty text is valid only when the minimum is exactly 0; with the default of -1 it fails.
    return (length > 0 || length == minLength_) && (minLength_ == -1 || length >= minLength_) &&
           (maxLength_ == -1 || length <= maxLength_);
}

bool CExEdit::RejectChar(wchar_t ch)
{
    if (ch > 255)
        return true;
    if (ch == VK_BACK || ch == kCtrlQ)
        return false;
    const uint32_t flags = filter_ & 0xFFFF;
    // Tested before the single flags because EXEDIT_ALL contains their bits too, and
    // EXEDIT_PRINTABLE would otherwise decide.
    if (flags == EXEDIT_ALL)
        return false;
    if (flags & EXEDIT_PRINTABLE)
        return !(ch >= 0x20 && ch != 0x7F);
    if (flags & EXEDIT_DIGITS_ONLY)
        return !IsDigit(ch);
    // From here the flags add up: one set group that takes the character is enough.
    if ((flags & EXEDIT_DIGITS) && IsDigit(ch))
        return false;
    if ((flags & EXEDIT_UPPER) && ch >= L'A' && ch <= L'Z')
        return false;
    if ((flags & EXEDIT_LOWER) && ch >= L'a' && ch <= L'z')
        return false;
    if ((flags & EXEDIT_MINUS) && ch == L'-') {
        int start = 0;
        GetSelection(&start, nullptr);
        if (start == 0 && GetText().find(L'-') == std::wstring::npos)
            return false;
    }
    return true;
}

bool CExEdit::AcceptText(const char* text)
{
    if (!text)
        return false;
    // Read as unsigned bytes: a signed char above 0x7F would widen to a value over 255, which
    // RejectChar drops.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (RejectChar(static_cast<wchar_t>(*p)))
            return false;
    return true;
}

void CExEdit::OnFocusLost()
{
    ClampToRange();
}

void CExEdit::Paste()
{
    if (!::IsClipboardFormatAvailable(CF_TEXT) || !::OpenClipboard(Handle()))
        return;
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) {
            // The clipboard owns this memory and need not have terminated the text, so the copy
            // stops at the block's size.
            text.assign(p, strnlen(p, ::GlobalSize(data)));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    if (text.empty() || !AcceptText(text.c_str()))
        return;
    int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    ReplaceSel(wide, true);
}

LRESULT CExEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    try {
        switch (msg) {
        case WM_KEYDOWN:
            ctrlDown_ = ::GetKeyState(VK_CONTROL) < 0;
            break;
        case WM_KEYUP:
            // Shortcuts run on key up, using the Ctrl state seen at the last key down. The state
            // is cleared afterwards, so a second shortcut with Ctrl still held relies on its own
            // key down.
            if (ctrlDown_) {
                switch (wp) {
                case 'A':
                    if (filter_ & EXEDIT_SELECT_ALL)
                        SetSel(0, -1);
                    break;
                case 'C':
                    if (filter_ & EXEDIT_COPY)
                        Send(WM_COPY);
                    break;
                case 'V':
                    if (filter_ & EXEDIT_PASTE)
                        Paste();
                    break;
                case 'X':
                    if (filter_ & EXEDIT_CUT)
                        Send(WM_CUT);
                    break;
                }
            }
            ctrlDown_ = false;
            break;
        case WM_CHAR:
            if (textLimit_ > 0)
                SetLimitText(textLimit_);
            if (RejectChar(static_cast<wchar_t>(wp)))
                return 0;
            break;
        case WM_PASTE:
            Paste();
            return 0;
        case WM_KILLFOCUS: {
            // The default handling comes first and sends EN_KILLFOCUS, so the parent still sees
            // the text as typed and can replace it before OnFocusLost changes it.
            LRESULT r = DefaultProc(msg, wp, lp);
            OnFocusLost();
            return r;
        }
        }
        return Edit::WindowProc(msg, wp, lp);
    } catch (...) {
        // Nothing may leave a window procedure.
        return 0;
    }
}

} // namespace tunepanel
