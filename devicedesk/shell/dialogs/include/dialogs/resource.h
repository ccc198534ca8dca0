#pragma once
// Resource ids of the shell's printer selection, language and error correspondence dialogs.
#define IDD_PRINTER_SELECT          138
#define IDD_SELECT_LANG             153
#define IDD_ERROR_CORRESPONDENCE    175
#define IDB_PRINTER_PICTURE         144

// Printer selection dialog.
#define IDC_ADD_PORT                1003
#define IDC_DELETE_PORT             1004
#define IDC_PRINTER_HEADING         1018
#define IDC_PRINTER_HINT            1019
#define IDC_PRINTER_LIST            1020
#define IDC_SELECT_LANGUAGE         1026
#define IDC_PRINTER_PICTURE         1027
#define IDC_CURRENT_LANGUAGE        1032

// Language selection dialog.
#define IDC_LANGUAGE_LIST           1000

// Error correspondence dialog.
#define IDC_ERROR_MESSAGE           1036
#define IDC_ERROR_PICTURE           1037
