#pragma once
// Window messages between pages, the main frame and the communication-state dialog.
#include "services/IRequestApp.h"  // WM_UTIL_REQUEST_INTERFACE

// To the main frame (the frame relays the status pane's to it).
#define WM_UTIL_COMMDLG_CREATE      0x464   // wParam: the dialog's parent (HWND, 0 the frame); result the dialog's HWND, 0 when one exists
#define WM_UTIL_COMMDLG_RUN         0x465   // wParam: CommJobWaitInfo*; lParam: the window to disable (HWND); result -1 without a dialog, else 0
#define WM_UTIL_STATUS_REFRESH      0x4C8   // refresh the status pane's texts (posted on)
#define WM_UTIL_GET_COMM_STATE      0x4C9   // wParam: int32* that receives the communication state
#define WM_UTIL_STATUS_REREAD       0x4CA   // read the printer information again (a job)
#define WM_UTIL_STATUS_MONITOR_OFF  0x4CB   // stop showing status changes (the device restarts)
#define WM_UTIL_STATUS_MONITOR_ON   0x4CE   // show status changes again
#define WM_UTIL_IS_READY            0x4D1   // lParam: address of a byte, set to 1 when a job may start
#define WM_UTIL_GET_STATUS_WORD     0x4D2   // lParam: uint32_t* that receives the detail word
#define WM_UTIL_PORT_NOT_OPENED     0x4D4   // a page closed the port and could not open it again (the user is told)
#define WM_UTIL_MENU_ITEM_FUNCTION  0x5F4   // wParam: item id in bits 8-15, function in bits 0-7; lParam: buffer
#define WM_UTIL_BATCH_SAVE_DONE     0x7E9   // wParam: the save's result; the current page refreshes
#define WM_UTIL_BATCH_SAVE_PREPARE  0x7EA   // the current page applies its pending edits
#define WM_UTIL_GET_MENU_ITEMS      0x7EB   // lParam: void** that receives the item list
#define WM_UTIL_SET_MODIFIED        0xBD1   // lParam: change flags to add; modified := 1
#define WM_UTIL_CLEAR_MODIFIED      0xBD2   // modified and change flags := 0
#define WM_UTIL_IS_MODIFIED         0xBD3   // result: the modified flag
#define WM_UTIL_ENABLE_SAVE         0xBD4   // wParam: 1 enables the batch-save button, 0 disables it

// To the communication-state dialog.
#define WM_UTIL_COMMDLG_START       0x466   // start the show and poll timers
#define WM_UTIL_COMMDLG_PROGRESS    0x467   // wParam: progress 0 to 100; result 0, or -1 for a value below the last
