#pragma once
// An edit for decimal numbers with a fixed number of decimals and a range of doubles. On
// losing the focus the text is completed ("12." becomes "12.0", "" becomes "0.0") and limited
// to the range. Each change of the text is passed to a callback.
#include "ExEdit.h"

namespace tunepanel {

class CExEditDecimals : public CExEdit {
public:
    typedef void (*ChangeCallback)(const std::wstring& text, void* context);

    CExEditDecimals();

    void SetDecimals(int decimals) { decimals_ = decimals; }
    int Decimals() const { return decimals_; }
    // Keeps both; when they differ the text limit is the longer of them written as whole
    // numbers, plus the decimals and the point.
    void SetRange(double minimum, double maximum);
    // Limits the text to the range, then shows it.
    void SetDecimalText(const std::wstring& text);
    void SetChangeCallback(ChangeCallback callback, void* context)
    {
        callback_ = callback;
        context_ = context;
    }
    // With a range and a non-empty text: a value above the maximum becomes the maximum, one
    // below the minimum the minimum, written with the number of decimals; true when changed.
    bool LimitToRange(std::wstring& text) const;

    bool RejectChar(wchar_t ch) override;

protected:
    void OnFocusLost() override;
    bool OnReflectedCommand(UINT code, LRESULT* result) override;

private:
    int decimals_ = 1;
    double min_ = 0;
    double max_ = 0;
    ChangeCallback callback_ = nullptr;
    void* context_ = nullptr;
};

} // namespace tunepanel
