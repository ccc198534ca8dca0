/*
 * Numbers the page, its two dialogs and their controls, so that templates and code can name the
 * same item. The page's controls count from 5001, the printable-area dialog's from 6001 and the
 * MICR dialog's from 7001, while a few of each lie in the 8000s.
 */
#pragma once
// Resource ids of the device-settings plug-in.

// The device-settings page.
#define IDD_DEVICE_SETTINGS          13
#define IDC_CLEANING_LABEL           5001
#define IDC_CLEANING_TIME            5002  // its up-down button is made with id 5003
// Shares 5003 with the up-down button of the cleaning time. GetDlgItem returns the first match in
// z-order, and the time edit puts its button at the bottom, so a lookup finds this label.
#define IDC_AUTO_LINE_FEED_LABEL     5003
#define IDC_AUTO_LINE_FEED           5004
#define IDC_LINE_POWER_LABEL         5005
#define IDC_LINE_POWER               5006
#define IDC_REMOTE_WAKEUP_LABEL      5007
#define IDC_REMOTE_WAKEUP            5008
#define IDC_POWER_SAVING_LABEL       5009
#define IDC_PRINTABLE_AREA_GROUP     5011
// The validation and slip blocks run in the same order, six apart: top value 5014 and 5020, button
// 5017 and 5023.
#define IDC_VALIDATION_GROUP         5012
#define IDC_VALIDATION_TOP_LABEL     5013
#define IDC_VALIDATION_TOP           5014
#define IDC_VALIDATION_LEFT_LABEL    5015
#define IDC_VALIDATION_LEFT          5016
#define IDC_VALIDATION_BUTTON        5017
#define IDC_SLIP_GROUP               5018
#define IDC_SLIP_TOP_LABEL           5019
#define IDC_SLIP_TOP                 5020
#define IDC_SLIP_LEFT_LABEL          5021
#define IDC_SLIP_LEFT                5022
#define IDC_SLIP_BUTTON              5023
#define IDC_MICR_GROUP               5024
#define IDC_NO_MICR_LABEL            5025
#define IDC_NO_MICR_TEXT             5026
#define IDC_MICR_POSITION_LABEL      5027
#define IDC_MICR_POSITION_TEXT       5028
#define IDC_MICR_BUTTON              5029
// This row continues in the 8000s although its label is 5009, so a loop over the 5000s would miss
// it.
#define IDC_POWER_SAVING             8040
#define IDC_POWER_SAVING_SPIN        8041
#define IDC_POWER_SAVING_UNIT        8042
#define IDC_START_POSITION_LABEL     8043
#define IDC_START_POSITION           8044

// The printable-area dialog.
#define IDD_PRINTABLE_AREA           6000
#define IDC_AREA_NAME                6001
// The left margin's row repeats the top one five higher: edit 6003 and 6008, up-down 6004 and
// 6009.
#define IDC_AREA_TOP_LABEL           6002
#define IDC_AREA_TOP                 6003
#define IDC_AREA_TOP_SPIN            6004
#define IDC_AREA_TOP_UNIT            6005
#define IDC_AREA_TOP_MM              6006
#define IDC_AREA_LEFT_LABEL          6007
#define IDC_AREA_LEFT                6008
#define IDC_AREA_LEFT_SPIN           6009
#define IDC_AREA_LEFT_UNIT           6010
#define IDC_AREA_LEFT_MM             6011
#define IDC_AREA_PREVIEW             6012
// Here the value comes before its label, the reverse of the page's 8043 and 8044.
#define IDC_AREA_START_POSITION      8045
#define IDC_AREA_START_POSITION_LABEL 8046

// The MICR dialog.
#define IDD_MICR_SETTINGS            7000
#define IDC_MICR_DLG_GROUP           7001
#define IDC_MICR_DLG_NO_MICR         7002
#define IDC_MICR_DLG_PREVIEW         7003
#define IDC_MICR_DLG_POSITION_LABEL  7004
#define IDC_MICR_DLG_POSITION        7005
#define IDC_MICR_DLG_POSITION_SPIN   7006
#define IDC_MICR_DLG_PREVIEW_CAPTION 7007  // a caption of the language section only
#define IDC_MICR_DLG_UNIT            8038
