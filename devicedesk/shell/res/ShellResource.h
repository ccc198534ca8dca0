#pragma once
// Resource ids of the Devicedesk program's own windows: the about box, the page-area form,
// the program icon and the pictures of the tree menu and the splash window.
#define IDD_ABOUTBOX            100
#define IDD_UTIL_DUMMY_VIEW     101
#define IDR_MAINFRAME           128
#define IDB_MENU_BACKGROUND     132
#define IDB_MENU_POINTED        133
#define IDB_MENU_SELECTED       134
#define IDB_MENU_SELECTING      136
#define IDB_SPLASH              144   // the printer picture, when the program carries one
#define IDB_HEADING_COLLAPSED   180
#define IDB_HEADING_EXPANDED    181

#define IDC_ABOUT_ICON          1000
#define IDC_ABOUT_NAME          1001
#define IDC_ABOUT_VERSION       1002
#define IDC_ABOUT_RIGHTS1       1003
#define IDC_ABOUT_RIGHTS2       1004

#define ID_APP_ABOUT            0xE140
