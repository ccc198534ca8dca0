// The model files that ship beside the program: every file loads with its base models and
// answers every item that the program and its pages read.
#include "CModelInfoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring BinFolder()
{
    std::string path = std::string("Z:") + VQ_BIN_DIR + "/";
    std::wstring wide(path.begin(), path.end());
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

// Serves both as the exact list expected from the enumeration and as the models to read through,
// so an edition added on disk has to be added here as well.
const char* const kEditions[] = {"VQ-K710-HX", "VQ-K710-LN", "VQ-K310-HX", "VQ-K700-HX", "VQ-K300-HX"};

// PrintableArea(6, 1) gives 0x00010106, the 80mm area in emulation mode.
ModelItemId PrintableArea(uint32_t paper, uint32_t emulation) { return 0x100 | paper | (emulation << 16); }
ModelItemId Column(uint32_t paper, uint32_t emulation, uint32_t font)
{
    // Column(2, 1, 1) gives 0x01010202: 58mm, emulation mode, font B.
    return 0x200 | paper | (emulation << 16) | (font << 24);
}
// Counter(1, 22) gives 0x16010401; 22 is 0x16 in the top byte.
ModelItemId Counter(uint32_t unit, uint32_t number) { return 0x400 | unit | (1u << 16) | (number << 24); }

class ShippedModels : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no model is loaded until the test
    // loads one.
    void SetUp() override { db.SetModelFolder(BinFolder()); }
    CModelInfoManager db;
};

} // namespace

TEST_F(ShippedModels, TheListHoldsTheEditionsAndHidesTheBase)
{
    std::vector<std::string> models;
    ASSERT_TRUE(db.EnumerateModels(models));
    std::sort(models.begin(), models.end());
    std::vector<std::string> expected(std::begin(kEditions), std::end(kEditions));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, models);
    // The family model is hidden from the list but can still be selected, as the next test does.
    EXPECT_FALSE(db.IsModelAvailable(L"VQ-K710"));
    EXPECT_TRUE(db.IsModelAvailable(L"VQ-K710-HX"));
}

TEST_F(ShippedModels, TheInstalledModelLoads)
{
    // AppInfo.ini names the family model; start-up selects it.
    ASSERT_TRUE(db.SelectModel(L"VQ-K710"));
    // One file only: this model has no base of its own.
    EXPECT_EQ(1u, db.LoadedCount());
    char name[256];
    EXPECT_TRUE(db.GetItemText(ITEM_MODEL_NAME, name, sizeof name, nullptr, 0));
    EXPECT_STREQ("VQ-K710", name);
}

TEST_F(ShippedModels, EveryEditionAnswersEveryItemTheProgramReads)
{
    for (const char* model : kEditions) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(db.LoadModel(model));
        // The edition itself and one base model.
        EXPECT_EQ(2u, db.LoadedCount());

        wchar_t wide[256];
        ASSERT_TRUE(db.GetItemTextW(ITEM_MODEL_NAME, wide, 256, nullptr, 0));
        // The name must be the edition's own; one inherited from the base would show that the
        // edition's file lacks it.
        EXPECT_EQ(std::wstring(model, model + std::strlen(model)), wide);

        int value = -1;
        char option[260];
        EXPECT_TRUE(db.GetItemInt(0x00010001, &value, nullptr, 0));           // DLE DC4 name query
        EXPECT_TRUE(db.IsItemSupported(ITEM_GROUP_DEVICE_INFO));
        EXPECT_TRUE(db.GetItemInt(0xF0020300, &value, option, sizeof option)); // check command
        EXPECT_TRUE(db.GetItemInt(ITEM_DPI, &value, nullptr, 0));
        EXPECT_EQ(180, value);
        EXPECT_TRUE(db.GetItemInt(0x106, &value, nullptr, 0));
        EXPECT_GT(value, 0);
        EXPECT_TRUE(db.GetItemInt(ITEM_DEVICE_ID, &value, nullptr, 0));
        EXPECT_TRUE(db.GetItemInt(ITEM_NV_GRAPHICS, &value, nullptr, 0));
        EXPECT_TRUE(db.GetItemInt(0x00010004, &value, nullptr, 0));
        EXPECT_TRUE(db.IsItemSupported(ITEM_SUPPORT));

        // Font and printable-area prints: every destination's paper, both modes, both fonts.
        for (uint32_t paper : {2u, 6u, 3u, 100u, 101u, 102u}) {
            // Paper 3 has no width name and so goes through the default width, while 100 to 102
            // are slip, validation and endorsement.
            for (uint32_t emulation : {0u, 1u}) {
                EXPECT_TRUE(db.GetItemInt(PrintableArea(paper, emulation), &value, nullptr, 0)) << paper;
                EXPECT_GT(value, 0);
                for (uint32_t font : {0u, 1u}) {
                    EXPECT_TRUE(db.GetItemInt(Column(paper, emulation, font), &value, nullptr, 0)) << paper;
                    EXPECT_GT(value, 0);
                }
            }
        }
        char text[260];
        // The same item as Column(6, 0, 0), addressed by its key path instead of an id.
        EXPECT_TRUE(db.GetValue("PaperWidth/80mm/Standard/Column/FontA", text, sizeof text, nullptr, 0));
        EXPECT_TRUE(db.GetValue("PaperWidth/Default", text, sizeof text, nullptr, 0));
        EXPECT_STREQ("80mm", text);
        EXPECT_FALSE(db.HasKey("DPI/Multiple"));   // column keys carry no resolution suffix

        EXPECT_TRUE(db.GetValue("DeviceInfo/TypeName", text, 256, nullptr, 0));
        // The size passed is 32 although the buffer is larger, so a text of more than 31
        // characters fails here.
        EXPECT_TRUE(db.GetValue("OperationTest/DeviceTest", text, 32, nullptr, 0));

        for (ModelItemId counter : {Counter(1, 22), Counter(6, 60), Counter(7, 62)})
            EXPECT_TRUE(db.IsItemSupported(counter)) << std::hex << counter;
        std::string flag;
        // These two flags need only be present; their values may differ between editions and are
        // not compared.
        EXPECT_TRUE(db.GetItemString(0xF0010501, flag, nullptr));
        EXPECT_TRUE(db.GetItemString(0xF0010600, flag, nullptr));
        EXPECT_TRUE(db.GetItemInt(0x00010600, &value, nullptr, 0));
    }
}

TEST_F(ShippedModels, EditionsDifferWhereTheDevicesDo)
{
    ASSERT_TRUE(db.LoadModel("VQ-K710-LN"));
    // 0x600 names no item of its own, so the answer rests on the NetworkPrinter Support key.
    EXPECT_TRUE(db.IsItemSupported(0x600));
    ASSERT_TRUE(db.LoadModel("VQ-K710-HX"));
    EXPECT_FALSE(db.IsItemSupported(0x600));
    EXPECT_FALSE(db.IsItemSupported(0x501));

    char tests[32];
    ASSERT_TRUE(db.LoadModel("VQ-K700-HX"));
    EXPECT_TRUE(db.GetValue("OperationTest/DeviceTest", tests, sizeof tests, nullptr, 0));
    // Compared as exact text, so a changed order or an added blank fails as well. This edition
    // lacks the 7 that the next one has.
    EXPECT_STREQ("1,8", tests);
    ASSERT_TRUE(db.LoadModel("VQ-K710-HX"));
    EXPECT_TRUE(db.GetValue("OperationTest/DeviceTest", tests, sizeof tests, nullptr, 0));
    EXPECT_STREQ("1,7,8", tests);
}
