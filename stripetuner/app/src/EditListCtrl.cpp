/*
 * A report list whose cells can be edited in place and which draws its own grid. InsertRow records
 * a description for each cell; a click is mapped to a row and column, and EditCell opens a combo
 * or an edit over that cell according to its kind. When editing ends, the editor's result comes
 * back as an end-label-edit notification, which updates both the visible text and the description.
 * m_editor points to the open editor and is null otherwise, so a new click first has to get the
 * old editor to finish.
 */
#include "EditListCtrl.h"

#include "InPlaceCombo.h"
#include "InPlaceEdit.h"

namespace stripetuner {

CEditListCtrl::~CEditListCtrl() {}

// Returns the row the control really used, or -1. The descriptions are kept in order of insertion
// and found by their index field, not by their place in m_rows.
int CEditListCtrl::InsertRow(int item, const std::vector<CellDesc>& cells) {
    std::wstring first = cells.empty() ? std::wstring() : cells[0].text;
    int row = InsertItem(item, first);
    if (row < 0) return -1;
    Row r{row, cells};
    for (size_t c = 0; c < r.cells.size(); ++c) {
        CellDesc& d = r.cells[c];
        if (d.kind == kCellEdit && d.limit > 0 && static_cast<int>(d.text.size()) > d.limit) d.text.resize(d.limit);
        // A choice outside the items falls back to the first, which keeps the lookup below in
        // range.
        if (d.kind == kCellChoice && (d.chosen < 0 || d.chosen >= static_cast<int>(d.items.size()))) d.chosen = 0;
        std::wstring text = d.text;
        if (d.kind == kCellChoice && !d.items.empty()) text = d.items[d.chosen];
        // Column 0 got its text from InsertItem, but a choice cell shows its chosen item instead
        // and must be set here.
        if (c > 0 || d.kind == kCellChoice) SetItemText(row, static_cast<int>(c), text);
    }
    // Rows at or below the new one have moved down: inserting at 1 turns index 1 into 2. This
    // comes before the push, or the new row would be shifted too.
    for (Row& other : m_rows)
        if (other.index >= row) ++other.index;
    m_rows.push_back(r);
    if (!m_header.IsWindow()) {
        HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
        if (header) m_header.Subclass(header);
    }
    return row;
}

CellDesc* CEditListCtrl::GetCell(int row, int column) {
    for (Row& r : m_rows)
        if (r.index == row) return column >= 0 && column < static_cast<int>(r.cells.size()) ? &r.cells[column] : nullptr;
    return nullptr;
}

HWND CEditListCtrl::OpenEditor() const { return m_editor ? m_editor->Handle() : nullptr; }

// Just forgets the pointer; the editor is not deleted here.
void CEditListCtrl::EditorEnded() { m_editor = nullptr; }

bool CEditListCtrl::CellRect(int row, int column, RECT& rect) {
    if (column < 0 || column >= GetColumnCount()) return false;
    RECT item;
    // The message reads the wanted kind of rectangle from this field before overwriting it.
    item.left = LVIR_BOUNDS;
    if (!Send(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item))) return false;
    int left = item.left;
    // The row's left edge already includes horizontal scrolling, so adding the preceding widths
    // gives the cell's place in client coordinates.
    for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
    rect = {left, item.top, left + GetColumnWidth(column), item.bottom};
    return true;
}

bool CEditListCtrl::HitTest(POINT pt, int& row, int& column) {
    if ((GetWindowLongW(Handle(), GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return false;
    int top = static_cast<int>(Send(LVM_GETTOPINDEX));
    int bottom = top + static_cast<int>(Send(LVM_GETCOUNTPERPAGE));
    if (bottom > GetItemCount()) bottom = GetItemCount();
    for (int r = top; r < bottom; ++r) {
        RECT item;
        item.left = LVIR_BOUNDS;
        if (!Send(LVM_GETITEMRECT, r, reinterpret_cast<LPARAM>(&item))) continue;
        if (pt.y < item.top || pt.y >= item.bottom) continue;
        int left = item.left;
        for (int c = 0; c < GetColumnCount(); ++c) {
            int w = GetColumnWidth(c);
            // The right edge belongs to the next column, so a point on a border matches one cell.
            if (pt.x >= left && pt.x < left + w) {
                row = r;
                column = c;
                return true;
            }
            left += w;
        }
    }
    return false;
}

bool CEditListCtrl::EditCell(int row, int column) {
    CellDesc* cell = GetCell(row, column);
    if (!cell || cell->kind == kCellPlain) return false;
    if (cell->kind == kCellChoice && cell->items.empty()) return false;
    // Vertical scrolling comes first, because it changes the rectangle read next.
    Send(LVM_ENSUREVISIBLE, row, FALSE);
    RECT rect;
    if (!CellRect(row, column, rect)) return false;
    int width = rect.right - rect.left;
    if (width < (cell->kind == kCellChoice ? 10 : 5)) return false;
    RECT client = ClientRect();
    // Brings the cell's left edge to the client's: a cell starting at -40 scrolls by -40. The
    // rectangle is read again because the scroll moved it.
    if (rect.left < client.left || rect.left > client.right) {
        int dx = rect.left - client.left;
        Send(LVM_SCROLL, dx, 0);
        CellRect(row, column, rect);
    }
    if (rect.right > client.right) rect.right = client.right;
    if (cell->kind == kCellChoice) {
        int rowHeight = rect.bottom - rect.top;
        // A combo box's height includes its dropped-down list, hence six row heights: 120 for rows
        // of 20.
        RECT combo = {rect.left + 4, rect.top, rect.right - 3, rect.top + rowHeight * 6};
        auto* editor = new CInPlaceCombo(row, column, cell->items, cell->chosen);
        m_editor = editor;
        if (!editor->Open(Handle(), combo, rowHeight, width)) {
            // An editor that failed to open is deleted here, and the pointer is cleared so that
            // later clicks do not address it.
            m_editor = nullptr;
            delete editor;
            return false;
        }
        return true;
    }
    LVCOLUMNW col = {};
    col.mask = LVCF_FMT;
    GetColumn(column, &col);
    // The edit takes over the column's alignment, so the text does not jump when editing starts.
    DWORD align = (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? ES_RIGHT
                  : (col.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? ES_CENTER
                                                                    : ES_LEFT;
    DWORD style = align | cell->extraStyle | (cell->kind == kCellReadOnly ? ES_READONLY : 0);
    std::wstring text = GetItemText(row, column);
    // The list's text may have been changed without the description; it is taken over here unless
    // it exceeds the limit. A limit of 0 or less means none.
    if (cell->kind == kCellEdit && (cell->limit <= 0 || static_cast<int>(text.size()) <= cell->limit))
        cell->text = text;
    RECT edit = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom};
    auto* editor = new CInPlaceEdit(row, column, text);
    m_editor = editor;
    if (!editor->Open(Handle(), edit, style, cell->limit)) {
        m_editor = nullptr;
        delete editor;
        return false;
    }
    return true;
}

bool CEditListCtrl::OnReflectedNotify(NMHDR* header, LRESULT* result) {
    if (header->code == LVN_ENDLABELEDITW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        CellDesc* cell = GetCell(info->item.iItem, info->item.iSubItem);
        // A null text leaves the cell as it was; for choices, the new index comes in lParam.
        if (info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
        if (cell) {
            if (cell->kind == kCellChoice) cell->chosen = static_cast<int>(info->item.lParam);
            else if (info->item.pszText) cell->text = info->item.pszText;
        }
        EditorEnded();
    }
    return false;  // the parent sees it too
}

void CEditListCtrl::DrawGrid() {
    if ((GetWindowLongW(Handle(), GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return;
    HDC dc = GetDC(Handle());
    RECT client = ClientRect();
    RECT headerRect = {0, 0, 0, 0};
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    if (header) GetWindowRect(header, &headerRect);
    int headerHeight = headerRect.bottom - headerRect.top;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    HGDIOBJ old = SelectObject(dc, pen);
    // Starts left of the window by the scrolled distance: scrolled by 30, a first column 100 wide
    // gets its line at x = 69.
    int x = -GetScrollPos(Handle(), SB_HORZ);
    for (int c = 0; c < GetColumnCount(); ++c) {
        x += GetColumnWidth(c);
        MoveToEx(dc, x - 1, headerHeight, nullptr);
        LineTo(dc, x - 1, client.bottom);
        if (x > client.right) break;
    }
    RECT item = {LVIR_BOUNDS, 0, 0, 0};
    int rowHeight = 0;
    if (GetItemCount() > 0 && Send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item))) rowHeight = item.bottom - item.top;
    if (rowHeight > 0) {
        int rows = static_cast<int>(Send(LVM_GETCOUNTPERPAGE));
        // Counts the rows that fit on the page, not the items, so the grid continues below the
        // last item.
        for (int i = 1; i <= rows; ++i) {
            int y = headerHeight + i * rowHeight;
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, client.right, y);
        }
    }
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(Handle(), dc);
}

LRESULT CEditListCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN: {
        if (m_editor) {
            // Prompts the open editor to finish. If it is still there afterwards, the click is
            // dropped, so two editors are not open at once.
            SendMessageW(m_editor->Handle(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(Handle()), 0);
            if (m_editor) return 0;
        }
        // The cast to short keeps coordinates left of or above the client area negative.
        POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        int row, column;
        if (!HitTest(pt, row, column)) {
            SetFocus(Handle());
            return 0;
        }
        EditCell(row, column);
        return 0;
    }
    case WM_LBUTTONUP:
        // The button press was not passed to the base class, so the release is withheld as well.
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Takes the focus from an open editor before the cells move away beneath it.
        SetFocus(Handle());
        break;
    case WM_PAINT: {
        // The list paints first; a grid drawn earlier would be painted over.
        LRESULT r = Window::WindowProc(msg, wp, lp);
        DrawGrid();
        return r;
    }
    }
    return Window::WindowProc(msg, wp, lp);
}

}  // namespace stripetuner
