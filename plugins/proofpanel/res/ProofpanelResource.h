#pragma once
// Resource ids of the operation-check library's page and dialogs.

// The operation-check page.
#define IDD_OPERATION_CHECK         8
#define IDC_PRINT_GROUP             10001
#define IDC_DESTINATION_LABEL       6000
#define IDC_DESTINATION             6001
#define IDC_PRINT_TEST_1            6101
#define IDC_PRINT_TEST_2            6102
#define IDC_PRINT_TEST_3            6103
#define IDC_DRIVER_GROUP            10002
#define IDC_DRIVER_LABEL            10003
#define IDC_DRIVER_COMBO            5001
#define IDC_DRIVER_BUTTON           5011
#define IDC_DEVICE_GROUP            10019
#define IDC_DEVICE_TEST_1           6201
#define IDC_DEVICE_TEST_5           6205

// The barcode-reader test dialog.
#define IDD_BARCODE_TEST            10007
#define IDC_BARCODE_STATUS          10101
#define IDC_BARCODE_DATA            10104
#define IDC_BARCODE_CLEAR           10105

// The sheet-insertion wait.
#define IDD_WAITE_INSERTION         101
#define IDC_INSERTION_MESSAGE       1000
#define IDC_INSERTION_CANCEL        1002

// The wait for the scanner test program.
#define IDD_WAIT_SCANNER_PROGRAM    12345
#define IDC_WAIT_SCANNER_MESSAGE    10030
