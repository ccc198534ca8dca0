/*
 * Lays out child windows in a fixed grid and draws the lines around them. CreateStatic sizes the
 * tables that SetPane and the size setters index, so it has to run first. The setters only store
 * values; RecalcLayout turns them into positions, moves the panes and keeps the cell rectangles
 * for OnPaint. A resize repeats the layout with the stored sizes.
 */
#include "shellframe/CUtilSplitterWnd.h"

#include <algorithm>

namespace {
const wchar_t kClass[] = L"VQUtilSplitter";
}

bool CUtilSplitterWnd::CreateStatic(HWND parent, int rows, int columns, UINT id)
{
    rows_.assign(static_cast<size_t>(rows), Size());
    columns_.assign(static_cast<size_t>(columns), Size());
    panes_.assign(static_cast<size_t>(rows * columns), nullptr);
    rects_.assign(panes_.size(), RECT{0, 0, 0, 0});
    RegisterClass(kClass, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    RECT r = {0, 0, 1, 1};
    return Create(kClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, r, parent, id);
}

void CUtilSplitterWnd::SetPane(int row, int column, HWND pane)
{
    // Cells are stored row by row. The caller keeps row and column inside the grid.
    panes_[static_cast<size_t>(row * static_cast<int>(columns_.size()) + column)] = pane;
}

HWND CUtilSplitterWnd::GetPane(int row, int column) const
{
    if (row < 0 || column < 0 || row >= static_cast<int>(rows_.size()) || column >= static_cast<int>(columns_.size()))
        return nullptr;
    return panes_[static_cast<size_t>(row * static_cast<int>(columns_.size()) + column)];
}

bool CUtilSplitterWnd::HasAllPanes() const
{
    if (!IsWindow() || panes_.empty())
        return false;
    // A pane whose window has since been destroyed counts as missing, like one never set.
    for (HWND p : panes_)
        if (!p || !::IsWindow(p))
            return false;
    return true;
}

void CUtilSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    rows_[static_cast<size_t>(row)] = Size{ideal, minimum};
}

void CUtilSplitterWnd::SetColumnInfo(int column, int ideal, int minimum)
{
    columns_[static_cast<size_t>(column)] = Size{ideal, minimum};
}

void CUtilSplitterWnd::RecalcLayout()
{
    if (!IsWindow())
        return;
    RECT client = ClientRect();
    int y = 0;
    // With ideal heights 65, 508 and 65 in a client area 640 high, the rows start at 0, 66 and
    // 575, and the last one gets 640 - 575 = 65.
    for (size_t r = 0; r < rows_.size(); ++r) {
        int height = std::max(rows_[r].ideal, rows_[r].minimum);
        if (r + 1 == rows_.size())
            height = std::max<int>(client.bottom - y, rows_[r].minimum);  // the last row takes the rest
        int x = 0;
        for (size_t c = 0; c < columns_.size(); ++c) {
            int width = std::max(columns_[c].ideal, columns_[c].minimum);
            // The last column ignores its ideal width and fills up to the client edge; if too
            // little is left, its minimum wins and it runs past that edge.
            if (c + 1 == columns_.size())
                width = std::max<int>(client.right - x, columns_[c].minimum);
            size_t i = r * columns_.size() + c;
            rects_[i] = RECT{x, y, x + width, y + height};
            if (panes_[i])
                ::MoveWindow(panes_[i], x, y, width, height, TRUE);
            x += width + kGap;
        }
        y += height + kGap;
    }
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

bool CUtilSplitterWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    HPEN pen = ::CreatePen(PS_SOLID, 1, kLineColor);
    HGDIOBJ old = ::SelectObject(dc, pen);
    // Right and bottom lie one pixel beyond the pane, so those lines fall into the gap, while
    // WS_CLIPCHILDREN keeps the drawing off visible panes.
    for (const RECT& r : rects_) {
        // The rectangles are all zero until the first layout, and such cells draw nothing.
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        ::MoveToEx(dc, r.left, r.top, nullptr);
        ::LineTo(dc, r.right, r.top);
        ::LineTo(dc, r.right, r.bottom);
        ::LineTo(dc, r.left, r.bottom);
        ::LineTo(dc, r.left, r.top);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    ::EndPaint(Handle(), &ps);
    return true;
}

LRESULT CUtilSplitterWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        return 0;  // the panes cannot be resized
    case WM_SETCURSOR:
        // wParam names the window under the pointer. Only the splitter's own area gets the arrow
        // here, so the panes can keep their own cursors.
        if (reinterpret_cast<HWND>(wp) == Handle()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return Window::WindowProc(msg, wp, lp);
}
