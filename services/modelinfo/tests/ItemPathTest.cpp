/*
 * Checks ItemIdToPath as a plain mapping from a packed id to a key path, with no model file
 * involved. Two small builders pack the fields of an id, and the loops run tables of ids through
 * the function, comparing both its answer and the path. The path starts as "stale" in those loops,
 * so a call that leaves old text behind fails. Widths without a name of their own depend on the
 * defaultWidth argument and are tested apart.
 */
#include "ModelItemPath.h"

#include <gtest/gtest.h>

namespace {

ModelItemId Paper(ModelItemId key, uint32_t width, uint32_t mode, uint32_t font = 0)
{
    // Width goes into the low byte, mode starts at bit 16 and font at bit 24: Paper(0x200, 4, 1,
    // 1) gives 0x01010204.
    return key | width | (mode << 16) | (font << 24);
}

ModelItemId Counter(uint32_t unit, uint32_t number)
{
    // The number fills the top byte and bits 16-23 hold 1, so unit 1 with number 22 has 0x1601 as
    // its upper half.
    return ITEM_GROUP_COUNTER | unit | (1u << 16) | (number << 24);
}

} // namespace

TEST(ItemIdToPath, NamesTheKeyPathOfEveryItem)
{
    struct Case { ModelItemId id; const char* path; };
    const Case cases[] = {
        {ITEM_MODEL_NAME, "ModelName"},
        {0x00010001, "ModelName/DLE_DC4"},
        {0x00010000, "ModelName/DLE_DC4"},
        {0xF0010001, "ModelName"},
        {ITEM_DEVICE_ID, "DeviceId"},
        {ITEM_DPI, "DPI"},
        {0xF0010003, "DPI"},
        {0x00030000, "DPI"},
        {ITEM_NV_GRAPHICS, "NVSize/Graphics"},
        {0x00010004, "NVSize/Iamge"},
        {0x106, "PaperWidth/80mm/Standard/PrintableArea"},
        {Paper(0x100, 2, 1), "PaperWidth/58mm/Emulation/PrintableArea"},
        {Paper(0x100, 5, 0), "PaperWidth/76mm/Standard/PrintableArea"},
        {Paper(0x100, 100, 0), "PaperWidth/Slip/Standard/PrintableArea"},
        {Paper(0x100, 101, 1), "PaperWidth/Validation/Emulation/PrintableArea"},
        {Paper(0x100, 102, 0), "PaperWidth/Endorsement/Standard/PrintableArea"},
        {0xF0010106, "PaperWidth/80mm/Emulation/PrintableArea"},
        {Paper(0x200, 4, 1, 1), "PaperWidth/69_5mm/Emulation/Column/FontB"},
        {Paper(0x200, 6, 0, 0), "PaperWidth/80mm/Standard/Column/FontA"},
        {0xF0020300, "DeviceInfo/CheckCommand"},
        {0xF0010300, "DeviceInfo/Support"},
        {Counter(1, 22), "MaintenanceCounter/Recipt/22"},
        {Counter(2, 0), "MaintenanceCounter/Slip/0"},
        {Counter(5, 7), "MaintenanceCounter/MICR/7"},
        {Counter(6, 60), "MaintenanceCounter/Check/60"},
        {Counter(7, 62), "MaintenanceCounter/Card/62"},
        {0x501, "VQ-z/Lumo-Print/HVRN"},
        {0xF0010501, "VQ-z/Lumo-Print/HVRN/Support"},
        {0x00010600, "VQ-z/NetworkPrinter/Count"},
        {0xF0010600, "VQ-z/NetworkPrinter/Support"},
        {ITEM_SUPPORT, "Support"},
    };
    for (const Case& c : cases) {
        std::string path = "stale";
        EXPECT_TRUE(ItemIdToPath(c.id, "", path)) << std::hex << c.id;
        EXPECT_EQ(c.path, path) << std::hex << c.id;
    }
}

TEST(ItemIdToPath, IdsThatNameNoItem)
{
    const ModelItemId ids[] = {
        0, 5, 0xFF, 0x700, 0xFF00, 0xF0020000,
        0x00020004,                  // graphics variant 2
        Paper(0x100, 6, 2),          // mode 2
        Paper(0x200, 6, 0, 2),       // font 2
        0x300, 0x00010300,           // device-information group without a flag
        ITEM_GROUP_COUNTER | 1,      // counter without bits 16-23 = 1
        Counter(0, 22), Counter(8, 22),
        0x500, 0x502,
        0x600, 0x00020600,
    };
    for (ModelItemId id : ids) {
        std::string path = "stale";
        // A usable default width is passed, so a refusal comes from the id itself and not from a
        // missing default.
        EXPECT_FALSE(ItemIdToPath(id, "80mm", path)) << std::hex << id;
        EXPECT_EQ("", path) << std::hex << id;
    }
}

TEST(ItemIdToPath, WidthWithoutANameTakesTheModelDefault)
{
    std::string path;
    EXPECT_TRUE(ItemIdToPath(Paper(0x100, 3, 0), "80mm", path));
    EXPECT_EQ("PaperWidth/80mm/Standard/PrintableArea", path);
    // Only the width segment comes from the default, taken as it stands; mode and font are still
    // read from the id.
    EXPECT_TRUE(ItemIdToPath(Paper(0x200, 7, 1, 1), "82_5mm", path));
    EXPECT_EQ("PaperWidth/82_5mm/Emulation/Column/FontB", path);
    EXPECT_FALSE(ItemIdToPath(Paper(0x100, 3, 0), "", path));
}
