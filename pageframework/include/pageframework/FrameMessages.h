#pragma once
// Window messages between pages, the main frame and the communication-state dialog.
#include "services/IRequestApp.h"  // WM_UTIL_REQUEST_INTERFACE

// To the main frame.
#define WM_UTIL_COMMDLG_CREATE    0x464   // wParam: the dialog's parent (HWND, 0 the frame); result the dialog's HWND, 0 when one exists
#define WM_UTIL_COMMDLG_RUN       0x465   // wParam: CommJobWaitInfo*; lParam: the window to disable (HWND); result -1 without a dialog, else 0
#define WM_UTIL_GET_COMM_STATE    0x4C9   // wParam: int32* that receives the communication state
#define WM_UTIL_IS_READY          0x4D1   // lParam: address of a byte, set to 1 when a job may start
#define WM_UTIL_ENABLE_SAVE       0xBD4   // wParam: 1 enables the batch-save button, 0 disables it

// To the communication-state dialog.
#define WM_UTIL_COMMDLG_START     0x466   // start the show and poll timers
#define WM_UTIL_COMMDLG_PROGRESS  0x467   // wParam: progress 0 to 100; result 0, or -1 for a value below the last
