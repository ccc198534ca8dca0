#pragma once
// Resource ids of the configurator's small dialogs (res/ReaderDialogs.rc).
#define IDD_TIMED_MESSAGE 196
#define IDD_SETTINGS_REPORT 204
#define IDD_CONNECTING 221
#define IDC_MESSAGE_TEXT 1238
#define IDC_REPORT_EDIT 1238
#define IDC_CONNECTING_TEXT 1293
