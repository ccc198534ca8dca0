#pragma once
// Window messages that the main frame relays to its status and batch-save panes, and that the
// batch-save pane sends to the main frame.
#include "pageframework/FrameMessages.h"

#define WM_UTIL_STATUS_REFRESH      0x4C8   // refresh the status pane's texts (posted)
#define WM_UTIL_STATUS_REREAD       0x4CA   // read the printer information again
#define WM_UTIL_STATUS_MONITOR_OFF  0x4CB   // stop showing status changes
#define WM_UTIL_STATUS_4CC          0x4CC   // no effect; result 1
#define WM_UTIL_STATUS_BATTERY      0x4CD   // wParam: the battery word
#define WM_UTIL_STATUS_MONITOR_ON   0x4CE   // show status changes again
#define WM_UTIL_STATUS_CHANGED      0x4CF   // posted by the status callback; wParam the signal
#define WM_UTIL_DETAIL_CHANGED      0x4D0   // posted by the status callback
#define WM_UTIL_GET_STATUS_WORD     0x4D2   // lParam: uint32_t* that receives the detail word

#define WM_UTIL_BATCH_SAVE_DONE     0x7E9   // wParam: the save's result; the current page refreshes
#define WM_UTIL_BATCH_SAVE_PREPARE  0x7EA   // the current page applies its pending edits
#define WM_UTIL_SET_MODIFIED        0xBD1   // lParam: change flags to add; modified := 1
#define WM_UTIL_CLEAR_MODIFIED      0xBD2   // modified and change flags := 0
#define WM_UTIL_IS_MODIFIED         0xBD3   // result: the modified flag
