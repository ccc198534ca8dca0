#pragma once
// A fixed splitter: a grid of panes with ideal row heights and column widths, one pixel
// between panes and no bars; the user cannot move the panes. Each pane's edges are drawn
// as light grey lines.
#include "winkit/Window.h"

#include <vector>

class CUtilSplitterWnd : public winkit::Window {
public:
    bool CreateStatic(HWND parent, int rows, int columns, UINT id);

    void SetPane(int row, int column, HWND pane);
    HWND GetPane(int row, int column) const;
    bool HasAllPanes() const;
    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int column, int ideal, int minimum);
    int RowHeight(int row) const { return rows_[row].ideal; }
    int ColumnWidth(int column) const { return columns_[column].ideal; }
    // Places the panes by the ideal sizes.
    void RecalcLayout();

    static const int kGap = 1;
    static const COLORREF kLineColor = RGB(240, 240, 240);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override { RecalcLayout(); }

private:
    struct Size {
        int ideal = 1;
        int minimum = 1;
    };
    std::vector<Size> rows_;
    std::vector<Size> columns_;
    std::vector<HWND> panes_;
    std::vector<RECT> rects_;
};
