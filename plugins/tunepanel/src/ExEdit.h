#pragma once
// An edit control with a character filter, limits on the text length and an unsigned numeric
// range that the text is clamped to when the control loses the focus. Ctrl+A, Ctrl+C, Ctrl+X
// and Ctrl+V work only when their flags allow them; a paste must pass the filter as a whole.
#include "winkit/Edit.h"

#include <cstdint>
#include <string>

namespace tunepanel {

// Character-filter flags.
enum ExEditFilter : uint32_t {
    EXEDIT_ALL = 0xFFFF,          // every character
    EXEDIT_DIGITS = 0x01,
    EXEDIT_UPPER = 0x02,
    EXEDIT_LOWER = 0x04,
    EXEDIT_MINUS = 0x08,          // "-" typed at the first position when the text has none
    EXEDIT_PRINTABLE = 0x10,      // only printable characters
    EXEDIT_DIGITS_ONLY = 0x20,    // only decimal digits
    EXEDIT_SELECT_ALL = 0x10000,  // Ctrl+A
    EXEDIT_COPY = 0x20000,        // Ctrl+C
    EXEDIT_CUT = 0x40000,         // Ctrl+X
    EXEDIT_PASTE = 0x80000,       // Ctrl+V
};

class CExEdit : public winkit::Edit {
public:
    CExEdit() = default;

    // Keeps both; the text limit becomes `maximum` unless it is -1.
    virtual void SetLengthLimits(int minimum, int maximum);
    // Values above 0xFFFFFFFF are taken as 0xFFFFFFFF. When the two differ the text limit
    // becomes the length of the longer of them written in decimal.
    virtual void SetNumericRange(int64_t minimum, int64_t maximum);
    // With a range: the text, read as an unsigned decimal number and limited to the range, is
    // written back.
    virtual void ClampToRange();
    virtual void SetFilterFlags(uint32_t flags);
    // The text length against the limits.
    virtual bool IsLengthValid();
    // Whether the filter drops `ch`.
    virtual bool RejectChar(wchar_t ch);
    // Whether every character of `text` passes the filter.
    virtual bool AcceptText(const char* text);

    uint32_t FilterFlags() const { return filter_; }
    int64_t RangeMin() const { return rangeMin_; }
    int64_t RangeMax() const { return rangeMax_; }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    virtual void OnFocusLost();
    // Pastes the clipboard's text when all of it passes the filter.
    virtual void Paste();
    // The limit of the text length that the control keeps (0 none).
    int TextLimit() const { return textLimit_; }
    void ApplyTextLimit(int limit);
    // Caret (selection start and end).
    void GetSelection(int* start, int* end) const;

private:
    int64_t rangeMin_ = 0;
    int64_t rangeMax_ = 0;
    int minLength_ = -1;
    int maxLength_ = -1;
    uint32_t filter_ = EXEDIT_ALL;
    bool ctrlDown_ = false;
    int textLimit_ = 0;
};

} // namespace tunepanel
