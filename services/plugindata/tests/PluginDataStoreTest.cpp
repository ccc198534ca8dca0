#include "CPluginDataMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

PluginDataRecord Record(uint32_t id, uint32_t size) { return {id, PLUGIN_DATA_VERSION, 0, size}; }

uint32_t U32(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t v;
    std::memcpy(&v, &bytes[offset], 4);
    return v;
}

} // namespace

TEST(PluginDataStore, AddDataRefusesBlocksWithoutRoomForABody)
{
    CPluginDataMgr store;
    for (uint32_t size : {0u, 1u, 31u, 32u, 0x80000000u, 0xFFFFFFFFu}) {
        PluginDataRecord r = Record(0x10001, size);
        EXPECT_EQ(PDM_E_BAD_SIZE, store.AddData(&r)) << size;
    }
    EXPECT_EQ(0, store.GetCount());
    EXPECT_EQ(-1, store.FindIndex(0x10001));
    EXPECT_EQ(PDM_E_BAD_SIZE, store.AddData(nullptr));
}

TEST(PluginDataStore, NewBlockIsItsHeaderAndZeros)
{
    CPluginDataMgr store;
    PluginDataRecord r = Record(0x10005, 33);
    ASSERT_EQ(PDM_OK, store.AddData(&r));
    EXPECT_EQ(1, store.GetCount());

    std::vector<uint8_t> block(40, 0xEE);
    ASSERT_EQ(PDM_OK, store.GetData(0x10005, block.data(), (uint32_t)block.size()));
    const uint8_t header[16] = {'P', 'N', 'D', 0, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(header, block.data(), 16));
    for (size_t i = 16; i < block.size(); ++i)
        EXPECT_EQ(0, block[i]) << i;
}

TEST(PluginDataStore, GetDataZeroFillsAndCopiesAtMostTheBlock)
{
    CPluginDataMgr store;
    std::vector<uint8_t> buffer(64, 0xEE);
    EXPECT_EQ(PDM_E_UNKNOWN_ID, store.GetData(0x10001, buffer.data(), 64));
    EXPECT_EQ(std::vector<uint8_t>(64, 0), buffer);

    PluginDataInfo info = {0x1000B, PLUGIN_DATA_VERSION, 48};
    ASSERT_EQ(PDM_OK, store.AddDataFromInfo(&info));
    std::vector<uint8_t> data(48, 0xAB);
    ASSERT_EQ(PDM_OK, store.SetData(0x1000B, data.data(), 48));
    std::fill(buffer.begin(), buffer.end(), 0xEE);
    EXPECT_EQ(PDM_OK, store.GetData(0x1000B, buffer.data(), 64));
    EXPECT_EQ(0xAB, buffer[47]);
    EXPECT_EQ(0, buffer[48]);
    EXPECT_EQ(48u, U32(buffer, 12));

    std::vector<uint8_t> small(8, 0xEE);
    EXPECT_EQ(PDM_OK, store.GetData(0x1000B, small.data(), 8));
    EXPECT_EQ(std::vector<uint8_t>(8, 0xAB), small);
    EXPECT_EQ(PDM_E_BAD_SIZE, store.GetData(0x1000B, nullptr, 8));
}

TEST(PluginDataStore, SetDataRecordsItsSizeAndShorterDataShrinkTheBlock)
{
    CPluginDataMgr store;
    PluginDataRecord r = Record(0x10001, 1172);
    ASSERT_EQ(PDM_OK, store.AddData(&r));
    std::vector<uint8_t> full(1172, 0x11);
    ASSERT_EQ(PDM_OK, store.SetData(0x10001, full.data(), 1172));

    std::vector<uint8_t> data(100, 0x22);
    EXPECT_EQ(PDM_OK, store.SetData(0x10001, data.data(), 100));
    EXPECT_EQ(100u, U32(data, 12));                  // the caller's block is changed

    std::vector<uint8_t> out(1172, 0xEE);
    EXPECT_EQ(PDM_OK, store.GetData(0x10001, out.data(), 1172));
    EXPECT_EQ(0x22, out[99]);
    EXPECT_EQ(std::vector<uint8_t>(1072, 0), std::vector<uint8_t>(out.begin() + 100, out.end()));

    std::vector<uint8_t> bigger(2000, 0x33);           // a longer block grows the image
    EXPECT_EQ(PDM_OK, store.SetData(0x10001, bigger.data(), 2000));
    std::vector<uint8_t> back(2000);
    store.GetData(0x10001, back.data(), 2000);
    EXPECT_EQ(0x33, back[1999]);
    EXPECT_EQ(PDM_E_UNKNOWN_ID, store.SetData(0x10002, data.data(), 100));
}

TEST(PluginDataStore, SetDataSmallerThanAHeaderChangesNothing)
{
    CPluginDataMgr store;
    PluginDataRecord r = Record(0x1000D, 304);
    ASSERT_EQ(PDM_OK, store.AddData(&r));
    std::vector<uint8_t> data(304, 0x44);
    ASSERT_EQ(PDM_OK, store.SetData(0x1000D, data.data(), 304));

    std::vector<uint8_t> tiny(31, 0x55);
    for (uint32_t size : {0u, 4u, 31u}) {
        EXPECT_EQ(PDM_E_BAD_SIZE, store.SetData(0x1000D, tiny.data(), size)) << size;
        EXPECT_EQ(0x55, tiny[12]);                    // the caller's block untouched too
    }
    EXPECT_EQ(PDM_E_BAD_SIZE, store.SetData(0x1000D, nullptr, 304));
    std::vector<uint8_t> out(304);
    store.GetData(0x1000D, out.data(), 304);
    EXPECT_EQ(data, out);                             // as the last SetData left it
}

TEST(PluginDataStore, SecondBlockWithTheSameIdIsAppendedAndLookupsFindTheFirst)
{
    CPluginDataMgr store;
    PluginDataRecord a = Record(0x10008, 40);
    PluginDataRecord other = Record(0x10015, 40);
    ASSERT_EQ(PDM_OK, store.AddData(&other));
    ASSERT_EQ(PDM_OK, store.AddData(&a));
    ASSERT_EQ(PDM_OK, store.AddData(&a));
    EXPECT_EQ(3, store.GetCount());
    EXPECT_EQ(1, store.FindIndex(0x10008));
    EXPECT_EQ(0, store.FindIndex(0x10015));
    store.ClearData();
    EXPECT_EQ(0, store.GetCount());
    EXPECT_EQ(-1, store.FindIndex(0x10015));
}

// Edits put into the store by a page are held apart from what the device holds until they are
// saved or thrown away; other changes are not.
TEST(PluginDataStore, EditsThatNeverReachedTheDeviceCanBeThrownAway)
{
    CPluginDataMgr store;
    for (uint32_t id : {0x1000Bu, 0x10002u}) {
        PluginDataRecord r = Record(id, 40);
        ASSERT_EQ(PDM_OK, store.AddData(&r));
    }
    auto set = [&store](uint32_t id, uint8_t value) {
        std::vector<uint8_t> block(40, value);
        PluginDataHeader header = {PLUGIN_DATA_MAGIC, id, PLUGIN_DATA_VERSION, 40, {}};
        std::memcpy(block.data(), &header, sizeof header);
        return store.SetData(id, block.data(), 40);
    };
    auto body = [&store](uint32_t id) {
        std::vector<uint8_t> block(40, 0);
        store.GetData(id, block.data(), 40);
        return block[39];
    };
    ASSERT_EQ(PDM_OK, set(0x1000B, 1));  // read from the device
    ASSERT_EQ(PDM_OK, set(0x10002, 1));

    // Changes that no page called edits are kept as they are.
    store.BeginApplyingEdits();
    ASSERT_EQ(PDM_OK, set(0x10002, 2));
    store.EndApplyingEdits(false);
    EXPECT_FALSE(store.HasUnsavedEdits());

    // Two rounds of edits of one block: the device's values are those before the first.
    for (uint8_t edit : {3, 4}) {
        store.BeginApplyingEdits();
        ASSERT_EQ(PDM_OK, set(0x1000B, edit));
        store.EndApplyingEdits(true);
    }
    EXPECT_TRUE(store.HasUnsavedEdits());
    EXPECT_EQ(4, body(0x1000B));
    store.DiscardUnsavedEdits();
    EXPECT_FALSE(store.HasUnsavedEdits());
    EXPECT_EQ(1, body(0x1000B));
    EXPECT_EQ(2, body(0x10002));

    // Saved edits are the device's values.
    store.BeginApplyingEdits();
    ASSERT_EQ(PDM_OK, set(0x1000B, 5));
    store.EndApplyingEdits(true);
    store.EditsSaved();
    store.DiscardUnsavedEdits();
    EXPECT_EQ(5, body(0x1000B));
}

// A read of the device renews what a block holding edits gives back: the first image a page
// stores while the device is read is the device's. Edits a page keeps over the read (stored
// after it) stay unsaved; a block stored only with the device's values holds none any more; a
// block the read did not reach keeps what it had.
TEST(PluginDataStore, AReadOfTheDeviceRenewsWhatEditsGiveBack)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> readStores;  // the images stored during the read
        bool whole;
        bool editsAfter;
        uint8_t afterDiscard;  // what the block holds once the edits are thrown away
    } cases[] = {
        {"edits kept over the read", {7, 3}, true, true, 7},
        {"only the device's values", {7}, true, false, 7},
        {"the device's values twice", {7, 7}, false, false, 7},
        {"not reached by the read", {}, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPluginDataMgr store;
        PluginDataRecord r = Record(0x1000D, 40);
        ASSERT_EQ(PDM_OK, store.AddData(&r));
        auto set = [&store](uint8_t value) {
            std::vector<uint8_t> block(40, value);
            PluginDataHeader header = {PLUGIN_DATA_MAGIC, 0x1000D, PLUGIN_DATA_VERSION, 40, {}};
            std::memcpy(block.data(), &header, sizeof header);
            return store.SetData(0x1000D, block.data(), 40);
        };
        ASSERT_EQ(PDM_OK, set(1));  // the device's values at the first read
        store.BeginApplyingEdits();
        ASSERT_EQ(PDM_OK, set(3));
        store.EndApplyingEdits(true);

        IUnsavedEdits& edits = store;
        edits.BeginReadingDevice();
        for (uint8_t image : c.readStores)
            ASSERT_EQ(PDM_OK, set(image));
        edits.EndReadingDevice(c.whole);
        EXPECT_EQ(c.whole ? 1 : 0, store.GetSaveFlag());
        EXPECT_EQ(c.editsAfter, store.HasUnsavedEdits());

        store.DiscardUnsavedEdits();
        std::vector<uint8_t> block(40, 0);
        store.GetData(0x1000D, block.data(), 40);
        EXPECT_EQ(c.afterDiscard, block[39]);
    }
}
