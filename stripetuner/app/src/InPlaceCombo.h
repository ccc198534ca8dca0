#pragma once
// The drop-down editor of a list cell: hands the chosen item to the list's parent when it loses
// the focus and then closes itself.
#include "winkit/Window.h"

#include <string>
#include <vector>

namespace stripetuner {

class CInPlaceCombo : public winkit::Window {
public:
    CInPlaceCombo(int row, int column, const std::vector<std::wstring>& items, int chosen)
        : m_row(row), m_column(column), m_items(items), m_chosen(chosen) {}
    bool Open(HWND list, const RECT& rect, int itemHeight, int extent);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflectedCommand(UINT code, LRESULT* result) override;
    void OnFinalMessage() override { delete this; }

private:
    void SendEnd();
    int m_row;
    int m_column;
    std::vector<std::wstring> m_items;
    int m_chosen;
    bool m_cancelled = false;
    bool m_ended = false;
};

}  // namespace stripetuner
