/*
 * Numbers for one dialog (200) and its controls (2001 to 2004).
 */
#pragma once
#define IDD_LANG_TEST 200
#define IDC_LT_LABEL  2001
#define IDC_LT_COMBO  2002
#define IDC_LT_LIST   2003
#define IDC_LT_EDIT   2004
