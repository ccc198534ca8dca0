#pragma once
// Resource ids of the main window's status and batch-save panes.
#define IDD_UTIL_STATUS_VIEW        135
#define IDD_UTIL_BATCH_SAVE_VIEW    7010

// Batch-save pane.
#define IDC_BATCH_SAVE              1026

// Status pane.
#define IDC_STATUS_PICTURE          1017
#define IDC_STATUS_PRINTER          1021
#define IDC_STATUS_PORT             1022
#define IDC_STATUS_LABEL            1025
#define IDC_STATUS_BATTERY          1033
#define IDC_STATUS_DETAIL           1039
#define IDC_STATUS_STATE            1040
