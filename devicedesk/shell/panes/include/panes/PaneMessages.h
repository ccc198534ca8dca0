#pragma once
// Window messages of the status pane that only the pane itself sends or takes; the ones the
// main frame relays to it and the batch-save pane's are the page framework's.
#include "pageframework/FrameMessages.h"

#define WM_UTIL_STATUS_4CC          0x4CC   // no effect; result 1
#define WM_UTIL_STATUS_BATTERY      0x4CD   // wParam: the battery word
#define WM_UTIL_STATUS_CHANGED      0x4CF   // posted by the status callback; wParam the signal
#define WM_UTIL_DETAIL_CHANGED      0x4D0   // posted by the status callback
#define WM_UTIL_STATUS_REOPENED     0x4D3   // posted by the pane's port reopen; wParam its outcome
