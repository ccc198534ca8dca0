/*
 * Extends the character filter with a decimal point and completes the number when the focus is
 * lost. RejectChar limits the digits typed after the point, while the range is applied only by
 * OnFocusLost and SetDecimalText. Every EN_CHANGE goes to the callback, if one is set.
 */
#include "ExEditDecimals.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace tunepanel {

CExEditDecimals::CExEditDecimals()
{
    // The point is not in this filter; RejectChar handles it before asking the base class.
    SetFilterFlags(EXEDIT_DIGITS);
}

void CExEditDecimals::SetRange(double minimum, double maximum)
{
    min_ = minimum;
    max_ = maximum;
    if (minimum == maximum)
        return;
    char a[64], b[64];
    std::snprintf(a, sizeof a, "%d", static_cast<int>(minimum));
    std::snprintf(b, sizeof b, "%d", static_cast<int>(maximum));
    size_t la = std::strlen(a), lb = std::strlen(b);
    int limit = static_cast<int>(la > lb ? la : lb);
    // Uses the current number of decimals, so SetDecimals must come before SetRange. For 0.1 to
    // 2184.4 with one decimal: 4 digits, plus 1, plus the point, gives 6.
    if (decimals_ >= 1)
        limit += decimals_ + 1;
    ApplyTextLimit(limit);
}

bool CExEditDecimals::LimitToRange(std::wstring& text) const
{
    if (min_ == max_ || text.empty())
        return false;
    double value = std::wcstod(text.c_str(), nullptr);
    double limited;
    if (value > max_)
        limited = max_;
    else if (value < min_)
        limited = min_;
    else
        return false;
    wchar_t format[16];
    if (decimals_ > 0)
        std::swprintf(format, 16, L"%%.0%df", decimals_);
    else
        std::wcscpy(format, L"%f");
    wchar_t out[64];
    std::swprintf(out, 64, format, limited);
    text = out;
    return true;
}

void CExEditDecimals::SetDecimalText(const std::wstring& text)
{
    std::wstring shown = text;
    LimitToRange(shown);
    SetText(shown);
}

bool CExEditDecimals::RejectChar(wchar_t ch)
{
    std::wstring text = IsWindow() ? GetText() : std::wstring();
    int start = 0, end = 0;
    GetSelection(&start, &end);
    const size_t point = text.find(L'.');
    if (ch == L'.') {
        if (point != std::wstring::npos)
            return true;
        // A point may not leave too many digits behind it. With one decimal, "123" takes it before
        // the 3 but not before the 2.
        return static_cast<int>(text.size()) - start > decimals_;
    }
    if (CExEdit::RejectChar(ch))
        return true;
    if (ch >= L'0' && ch <= L'9' && point != std::wstring::npos && start > static_cast<int>(point)) {
        // Only digits typed behind the point count: with one decimal and nothing selected, "12.3"
        // still takes a digit before its point.
        const int fraction = static_cast<int>(text.size() - point - 1);
        if (fraction >= decimals_ && end - start <= decimals_)
            return true;
    }
    return false;
}

void CExEditDecimals::OnFocusLost()
{
    if (!IsWindow())
        return;
    std::wstring text = GetText();
    // The steps build on each other: "" becomes "0.", then "0.0", and a minimum of 0.1 finally
    // makes it "0.1". Likewise ".5" becomes "0.5".
    if (text.empty())
        text = L"0.";
    if (text.find(L'.') == std::wstring::npos)
        text += L".";
    if (text[0] == L'.')
        text.insert(0, L"0");
    if (text.back() == L'.' && decimals_ > 0)
        text.append(static_cast<size_t>(decimals_), L'0');
    LimitToRange(text);
    SetText(text);
}

bool CExEditDecimals::OnReflectedCommand(UINT code, LRESULT* result)
{
    try {
        if (code == EN_CHANGE && callback_) {
            callback_(GetText(), context_);
            return true;
        }
        return false;
    } catch (...) {
        // Nothing may leave a window procedure.
        return true;
    }
}

} // namespace tunepanel
