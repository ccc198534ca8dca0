/*
 * Numbers for two dialogs (7101, 7102) and one label (7111).
 */
#pragma once
#define IDD_PAGE_TEST 7101
#define IDD_PAGE_SECOND 7102
#define IDC_PAGE_LABEL 7111
