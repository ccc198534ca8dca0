#pragma once
// The base of every dialog and tab page of the program: a solid background colour, with static
// texts drawn transparently on it.
#include "winkit/Dialog.h"
#include "winkit/Gdi.h"

namespace stripetuner {

const COLORREF kPanelColor = 0xD6E6CC;

// Lets a list box with a horizontal scroll bar scroll to the end of its widest line.
void FitListBoxExtent(HWND list);

class CBackgroundDlg : public winkit::Dialog {
public:
    explicit CBackgroundDlg(UINT templateId);

    // Replaces the background brush.
    void SetBackgroundColor(COLORREF color);
    COLORREF BackgroundColor() const { return m_color; }

    // Enables or disables a child window (for EnumChildWindows with the flag in lParam).
    static BOOL CALLBACK EnableAllChildren(HWND child, LPARAM enable);

    // Shows the dialog at the place of a marker window of its parent.
    void PlaceAt(HWND marker);

protected:
    HBRUSH OnCtlColor(UINT msg, HDC dc, HWND control) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // The dialog manager's keys; an arrow key that moves the focus to another radio button of
    // its group also chooses that radio, as a click would.
    bool PreTranslateMessage(MSG* msg) override;

    // Helpers over child controls.
    bool IsChecked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetChecked(int id, bool checked) const {
        SendMessageW(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void EnableItem(int id, bool enable) const { EnableWindow(Item(id), enable ? TRUE : FALSE); }
    // Checks the radio at `position` of the group and unchecks the others.
    void CheckRadioOf(const int* ids, int count, int position) const;

private:
    COLORREF m_color = kPanelColor;
    winkit::Brush m_brush;
};

}  // namespace stripetuner
