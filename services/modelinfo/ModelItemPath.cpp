/*
 * Turns a packed numeric item id into the key path of that item in a model file. ItemIdToPath
 * derives a key from the id and switches on it; the cases then read width, mode, font or unit from
 * the other bits through the name functions. An id that names nothing gives false and an empty
 * path.
 */
#include "ModelItemPath.h"

namespace {

// Null for an unknown width makes PaperPath fall back to the default width.
const char* WidthName(uint32_t width)
{
    switch (width) {
    case 2: return "58mm";
    case 4: return "69_5mm";
    case 5: return "76mm";
    case 6: return "80mm";
    case 100: return "Slip";
    case 101: return "Validation";
    case 102: return "Endorsement";
    default: return nullptr;
    }
}

const char* ModeName(uint32_t mode)
{
    return mode == 0 ? "Standard" : mode == 1 ? "Emulation" : nullptr;
}

const char* FontName(uint32_t font)
{
    return font == 0 ? "FontA" : font == 1 ? "FontB" : nullptr;
}

const char* UnitName(uint32_t unit)
{
    static const char* const names[] = {"Recipt", "Slip", "Validation", "Endorsement", "MICR", "Check", "Card"};
    // Units count from 1, so unit 1 is names[0]. The range is checked first because 0 or 8 would
    // read outside the table.
    return unit >= 1 && unit <= 7 ? names[unit - 1] : nullptr;
}

// "PaperWidth/<width>/<mode>" for the printable-area and column groups.
bool PaperPath(ModelItemId id, const std::string& defaultWidth, std::string& path)
{
    // Width is in bits 0 to 7, mode in bits 16 to 23. Width 6 with mode 0 gives
    // "PaperWidth/80mm/Standard"; width 0 takes defaultWidth.
    const char* width = WidthName(id & 0xFF);
    const char* mode = ModeName((id >> 16) & 0xFF);
    if (!mode)
        return false;
    if (!width && defaultWidth.empty())
        return false;
    path = std::string("PaperWidth/") + (width ? width : defaultWidth) + "/" + mode;
    return true;
}

} // namespace

bool ItemIdToPath(ModelItemId id, const std::string& defaultWidth, std::string& path)
{
    path.clear();
    // The key is the first part that is not zero: bits 8 to 15, then bits 0 to 7, then the upper
    // half. The order matters, since a group id carries data in its low byte: 0x0106 has key
    // 0x0100 and low 6.
    uint32_t key = id & 0xFF00;
    if (key == 0)
        key = id & 0xFF;
    if (key == 0)
        key = id >> 16;
    const uint32_t low = id & 0xFF;
    const uint32_t high = id >> 16;

    switch (key) {
    case ITEM_MODEL_NAME:
        path = high == 1 ? "ModelName/DLE_DC4" : "ModelName";
        return true;
    case ITEM_DEVICE_ID:
        path = "DeviceId";
        return true;
    case ITEM_DPI:
        path = "DPI";
        return true;
    case ITEM_NV_GRAPHICS:
        if (high > 1)
            return false;
        path = high == 0 ? "NVSize/Graphics" : "NVSize/Iamge";
        return true;
    case ITEM_GROUP_PRINTABLE_AREA:
        if (!PaperPath(id, defaultWidth, path))
            return false;
        path += "/PrintableArea";
        return true;
    case ITEM_GROUP_COLUMN: {
        // The font is in bits 24 to 31, above the mode that PaperPath reads.
        const char* font = FontName(id >> 24);
        if (!font || !PaperPath(id, defaultWidth, path)) {
            path.clear();
            return false;
        }
        path += std::string("/Column/") + font;
        return true;
    }
    case ITEM_GROUP_DEVICE_INFO:
        if (high == ITEM_FLAG_SUPPORT)
            path = "DeviceInfo/Support";
        else if (high == ITEM_FLAG_CHECK_COMMAND)
            path = "DeviceInfo/CheckCommand";
        return !path.empty();
    case ITEM_GROUP_COUNTER: {
        const char* unit = UnitName(low);
        // Bits 16 to 23 must be 1, and bits 24 to 31 are the counter's number: low 1 with an upper
        // half of 0x0501 gives "MaintenanceCounter/Recipt/5".
        if (!unit || ((id >> 16) & 0xFF) != 1)
            return false;
        path = std::string("MaintenanceCounter/") + unit + "/" + std::to_string(id >> 24);
        return true;
    }
    case ITEM_GROUP_WEB_PRINT:
        if (low != 1)
            return false;
        path = high == ITEM_FLAG_SUPPORT ? "VQ-z/Lumo-Print/HVRN/Support" : "VQ-z/Lumo-Print/HVRN";
        return true;
    case ITEM_GROUP_NETWORK_PRINTER:
        // The support flag's low byte is 1 too: it is asked first.
        if (high == ITEM_FLAG_SUPPORT)
            path = "VQ-z/NetworkPrinter/Support";
        else if (((id >> 16) & 0xFF) == 1)
            path = "VQ-z/NetworkPrinter/Count";
        return !path.empty();
    // An id with nothing but the support flag in its upper half lands here, as its key is taken
    // from id >> 16.
    case ITEM_FLAG_SUPPORT:
        path = "Support";
        return true;
    default:
        return false;
    }
}
