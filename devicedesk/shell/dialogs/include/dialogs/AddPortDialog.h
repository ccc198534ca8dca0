#pragma once
// How the printer selection dialog reaches the add-port dialog, which lives with the port
// pages: the program installs a runner at start (SetAddPortDialogRunner). Without one the
// Add Port button adds nothing.
#include <windows.h>

struct PortRecord;
class IRequestApp;
class IMessageBox;

// Runs the add-port dialog modally with `parent`, `caption` and the services; on IDOK fills
// `newPort` with the port to add. Returns IDOK or IDCANCEL.
typedef INT_PTR (*AddPortDialogRunner)(HWND parent, const wchar_t* caption, IRequestApp* requestApp,
                                       IMessageBox* messageBox, PortRecord* newPort);

void SetAddPortDialogRunner(AddPortDialogRunner runner);
AddPortDialogRunner GetAddPortDialogRunner();
