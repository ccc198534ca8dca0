// A separate program for the harness's tests: a dialog with a text, a list and a Finish
// button that ends the program with exit code 7.
#include "winkit/Dialog.h"
#include "winkit/ListView.h"
#include "target_res.h"

#include <commctrl.h>

namespace {

class TargetDialog : public winkit::Dialog {
public:
    TargetDialog() : Dialog(IDD_TARGET) {}

protected:
    BOOL OnInitDialog() override
    {
        SetItemText(IDC_TARGET_EDIT, L"ready");
        winkit::ListView list(Item(IDC_TARGET_LIST));
        list.InsertColumn(0, L"Name", 80);
        list.InsertColumn(1, L"Value", 80);
        list.InsertItem(0, L"speed");
        list.SetItemText(0, 1, L"9600");
        list.InsertItem(1, L"parity");
        list.SetItemText(1, 1, L"none");
        return TRUE;
    }
    bool OnCommand(UINT id, UINT code, HWND control) override
    {
        if (id == IDC_TARGET_FINISH) {
            EndDialog(7);
            return true;
        }
        return Dialog::OnCommand(id, code, control);
    }
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    TargetDialog dialog;
    return static_cast<int>(dialog.DoModal(nullptr));
}
