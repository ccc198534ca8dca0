#pragma once
// A report list whose cells are edited in place: plain, read-only, editable text or a
// drop-down choice per cell. The parent receives LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT with
// the row, the column and the text.
#include "FixedHeader.h"
#include "winkit/ListView.h"

#include <string>
#include <vector>

namespace stripetuner {

class CInPlaceEdit;
class CInPlaceCombo;

enum CellKind { kCellPlain = 0, kCellReadOnly = 1, kCellEdit = 2, kCellChoice = 3 };

struct CellDesc {
    int kind = kCellPlain;
    int limit = 0;                    // kinds 1 and 2: text limit
    DWORD extraStyle = 0;             // kinds 1 and 2
    std::wstring text;                // kind 2: the cell's text (at most limit characters)
    std::vector<std::wstring> items;  // kind 3
    int chosen = 0;                   // kind 3
};

// The control id of the in-place editors.
const int kInPlaceId = 111;

class CEditListCtrl : public winkit::ListView {
public:
    ~CEditListCtrl() override;

    // Inserts a row with its cell descriptors (the first cell is the item's own text); the new
    // row's index or -1.
    int InsertRow(int item, const std::vector<CellDesc>& cells);
    CellDesc* GetCell(int row, int column);
    // Opens the editor of a cell as a click would; false when the cell opens none.
    bool EditCell(int row, int column);
    bool HasOpenEditor() const { return m_editor != nullptr; }
    HWND OpenEditor() const;

    // Called by the editors.
    void EditorEnded();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflectedNotify(NMHDR* header, LRESULT* result) override;

private:
    bool HitTest(POINT pt, int& row, int& column);
    bool CellRect(int row, int column, RECT& rect);
    void DrawGrid();

    struct Row {
        int index;
        std::vector<CellDesc> cells;
    };
    std::vector<Row> m_rows;
    winkit::Window* m_editor = nullptr;
    CFixedHeader m_header;
};

}  // namespace stripetuner
