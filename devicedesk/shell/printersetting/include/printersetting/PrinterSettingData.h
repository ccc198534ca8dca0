#pragma once
// The host's own plug-in data block: the connected printer's identity as the printer-setting
// page read it, shown by the status pane and the device-information page and kept in the
// per-printer setting file. Texts are UTF-16, NUL-terminated.
#include "services/IPluginDataMgr.h"

#include <cstddef>
#include <cstdint>

const uint32_t PRINTER_SETTING_DATA_ID = 0x10001;
const uint32_t PRINTER_SETTING_DATA_SIZE = 1172;
const size_t PRINTER_SETTING_TEXT_UNITS = 90;

#pragma pack(push, 4)
struct PrinterSettingData {
    PluginDataHeader header;
    wchar_t serialNumber[PRINTER_SETTING_TEXT_UNITS];
    wchar_t printerName[PRINTER_SETTING_TEXT_UNITS];     // compared with the port's device name at exit
    wchar_t thirdText[PRINTER_SETTING_TEXT_UNITS];
    wchar_t firmwareVersion[PRINTER_SETTING_TEXT_UNITS];
    wchar_t font[PRINTER_SETTING_TEXT_UNITS];
    int32_t kept[11];
    int32_t informationRead;                             // 1 once the texts were filled
    int32_t kept2;
    int32_t kept3;                                       // 80 by default
    int32_t kept4;                                       // 180 by default
    wchar_t modelName[PRINTER_SETTING_TEXT_UNITS];       // written by the device-information page
};
#pragma pack(pop)

static_assert(sizeof(PrinterSettingData) == PRINTER_SETTING_DATA_SIZE, "PrinterSettingData size");
static_assert(offsetof(PrinterSettingData, serialNumber) == 32, "serialNumber");
static_assert(offsetof(PrinterSettingData, printerName) == 212, "printerName");
static_assert(offsetof(PrinterSettingData, thirdText) == 392, "thirdText");
static_assert(offsetof(PrinterSettingData, firmwareVersion) == 572, "firmwareVersion");
static_assert(offsetof(PrinterSettingData, font) == 752, "font");
static_assert(offsetof(PrinterSettingData, kept) == 932, "kept");
static_assert(offsetof(PrinterSettingData, informationRead) == 976, "informationRead");
static_assert(offsetof(PrinterSettingData, kept2) == 980, "kept2");
static_assert(offsetof(PrinterSettingData, kept3) == 984, "kept3");
static_assert(offsetof(PrinterSettingData, kept4) == 988, "kept4");
static_assert(offsetof(PrinterSettingData, modelName) == 992, "modelName");
