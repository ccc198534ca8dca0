#pragma once
// Messages the operation-check page sends to the main frame beside the framework's.
#define WM_UTIL_STATUS_MONITOR_OFF  0x4CB   // pause the status monitoring (the device restarts)
#define WM_UTIL_STATUS_MONITOR_ON   0x4CE   // resume it
