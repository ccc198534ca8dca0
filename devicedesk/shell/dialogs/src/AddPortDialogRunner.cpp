// The program's add-port dialog behind the printer selection dialog's Add Port button.
#include "dialogs/AddPortDialog.h"
#include "ports/CAddPortDlg.h"

INT_PTR RunProgramAddPortDialog(HWND parent, const wchar_t* caption, IRequestApp* requestApp,
                                IMessageBox* messageBox, PortRecord* newPort)
{
    CAddPortDlg dialog;
    dialog.SetTitle(caption ? caption : L"");
    dialog.SetRequestApp(requestApp);
    dialog.SetMessageBox(messageBox);
    INT_PTR result = dialog.DoModal(parent);
    if (result == IDOK && newPort)
        *newPort = dialog.GetPortRecord();
    return result;
}
