#pragma once
// The editor of a list cell: an edit over the cell that hands its text to the list's parent
// when it loses the focus and then destroys itself.
#include "winkit/Window.h"

#include <string>

namespace stripetuner {

class CInPlaceEdit : public winkit::Window {
public:
    CInPlaceEdit(int row, int column, const std::wstring& text) : m_row(row), m_column(column), m_text(text) {}
    // Creates the edit over `rect` as a child of `list`.
    bool Open(HWND list, const RECT& rect, DWORD style, int limit);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnFinalMessage() override { delete this; }

private:
    void SendEnd();
    int m_row;
    int m_column;
    std::wstring m_text;
    bool m_cancelled = false;
    bool m_ended = false;
};

}  // namespace stripetuner
