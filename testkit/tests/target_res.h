/*
 * Ids of the harness target's dialog; GuiTest repeats 4001 to 4003 as plain numbers.
 */
#pragma once
#define IDD_TARGET        400
#define IDC_TARGET_EDIT   4001
#define IDC_TARGET_LIST   4002
#define IDC_TARGET_FINISH 4003
