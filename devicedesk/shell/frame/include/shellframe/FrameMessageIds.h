#pragma once
// The main frame's message table beside what the page framework declares.
#include "pageframework/FrameMessages.h"

#define WM_UTIL_STATUS_REFRESH        0x4C8   // posted on to the status pane
#define WM_UTIL_STATUS_REREAD         0x4CA
#define WM_UTIL_STATUS_MONITOR_OFF    0x4CB
#define WM_UTIL_STATUS_MONITOR_ON     0x4CE
#define WM_UTIL_GET_STATUS_WORD       0x4D2   // lParam: uint32_t* that receives the detail word
#define WM_UTIL_MENU_ITEM_FUNCTION    0x5F4   // wParam: item id in bits 8-15, function in bits 0-7; lParam: buffer
#define WM_UTIL_BATCH_SAVE_DONE       0x7E9
#define WM_UTIL_BATCH_SAVE_PREPARE    0x7EA
#define WM_UTIL_GET_MENU_ITEMS        0x7EB   // lParam: void** that receives the item list
#define WM_UTIL_SET_MODIFIED          0xBD1   // lParam: change flags
#define WM_UTIL_CLEAR_MODIFIED        0xBD2
#define WM_UTIL_IS_MODIFIED           0xBD3
