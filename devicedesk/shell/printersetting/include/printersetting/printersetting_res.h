#pragma once
// Resource ids of the printer-setting page (linked into the program with
// shell_printersetting_resources).
#define IDD_PRINTER_SETTING_VIEW 101
