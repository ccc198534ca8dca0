#pragma once
// Function codes of FORMVIEWDLL_CallFunction shared by the host and the plug-ins, and the
// answers they share.
enum : int {
    FN_GET_REPORT_LINE_COUNT = 2,
    FN_GET_REPORT_LINES = 3,
    // FN_IS_AVAILABLE (6) is the page framework's (FormViewCtrl.h).
    FN_BUILD_SETTING_COMMANDS = 20,
    FN_COPY_COMMANDS = 21,
    FN_BUILD_START_POSITION_COMMAND = 23,
    FN_COPY_COMMANDS_2 = 24,
    FN_WRITE_START_POSITION = 33,
    FN_WRITE_SETTINGS = 34,
    FN_HAS_SAVE_DATA = 35,
    // FN_HAS_VALUES_TO_SAVE (36) is the page framework's (MenuItemFunctions.h).
    FN_STORE_PLUGIN_DATA = 48,
    FN_REFRESH = 49,
    FN_APPLY_IF_MODIFIED = 50,
    FN_BEFORE_STORE = 51,
};

enum : int {
    FN_NOT_AVAILABLE = -8000,  // the page is not offered for this device
};
