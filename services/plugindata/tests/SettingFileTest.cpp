/*
 * Builds setting files in memory, byte by byte, and holds them against what CPluginDataMgr writes
 * to disk and reads back. The write tests fill the store through Add, raise the save flag, call
 * WriteSettingFile and compare the file with a Join of Header and Block. The read tests go the
 * other way: they put made or damaged bytes on disk and check the result code and the count left
 * in the store. Expected bytes come from the helpers here and not from the store, so an error
 * shared by its reader and writer still shows.
 */
#include "CPluginDataMgr.h"
#include "TempFolder.h"

#include <string>

namespace {

// Copies in the machine's byte order, which on Windows puts the low byte first. The vector must
// already reach offset + 4, as nothing is grown or checked.
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

// A block as a page writes it: header, then body bytes counting up from seed.
std::vector<uint8_t> Block(uint32_t id, uint32_t size, uint8_t seed)
{
    // The vector starts zeroed and the body starts at 32, so header bytes 16 to 31 stay 0. A size
    // of 32 gives a header without a body.
    std::vector<uint8_t> block(size);
    // Values wrap at 256: with seed 1, byte 32 holds 33 and byte 255 holds 0. Different seeds let
    // a comparison tell two blocks apart.
    for (uint32_t i = 32; i < size; ++i)
        block[i] = (uint8_t)(seed + i);
    Put32(block, 0, 0x00444E50);
    Put32(block, 4, id);
    Put32(block, 8, 0x10000);
    // The size counts the 32 header bytes too, so the next block starts exactly this far on.
    Put32(block, 12, size);
    return block;
}

// The file header as the layout gives it.
std::vector<uint8_t> Header(uint32_t blocks, const std::wstring& utility, const std::string& model)
{
    // 16 bytes of numbers, 32 for the utility name, 32 for the text at 48 and 56 for the model
    // make 136. Whatever a short name leaves over stays 0.
    std::vector<uint8_t> header(136, 0);
    header[0] = 'P'; header[1] = 'S'; header[2] = 'D'; header[3] = 0;
    Put32(header, 4, 0x10000);
    Put32(header, 8, 0x10000);
    Put32(header, 12, blocks);
    // Two bytes per unit, low byte first: 'V' (0x56) becomes 56 00 at offsets 16 and 17. The limit
    // of 16 units keeps the name out of the field at 48.
    for (size_t i = 0; i < utility.size() && i < 16; ++i) {
        header[16 + 2 * i] = (uint8_t)(utility[i] & 0xFF);
        header[17 + 2 * i] = (uint8_t)(utility[i] >> 8);
    }
    std::memcpy(&header[48], "KORVA", 5);
    // A model of 56 characters or more fills the field to its last byte, leaving no terminating
    // NUL.
    std::memcpy(&header[80], model.data(), model.size() < 56 ? model.size() : 56);
    return header;
}

// Fixture with one store and one target path per test. GoogleTest makes a new object for each
// test, so no blocks or flags carry over.
class SettingFile : public TempFolder {
protected:
    void SetUp() override
    {
        // Must come first, because folder is empty until the base has set it.
        TempFolder::SetUp();
        // PORT_0 is not created here, so a successful write also shows that the store makes the
        // folder.
        path = folder + L"\\PORT_0\\VQ-K710-HX_Setting.DAT";
        store.SetUtilityName(L"VQ-K710 Utility");
    }
    // Registers the id, second field and size taken from the block's own header, then sets the
    // data. A failed ASSERT leaves only this helper; the test goes on.
    void Add(const std::vector<uint8_t>& block)
    {
        PluginDataInfo info = {Get32(block, 4), Get32(block, 8), (uint32_t)block.size()};
        ASSERT_EQ(PDM_OK, store.AddDataFromInfo(&info));
        // The block is const, and the copy gives SetData a writable pointer.
        std::vector<uint8_t> copy = block;
        ASSERT_EQ(PDM_OK, store.SetData(info.id, copy.data(), (uint32_t)copy.size()));
    }
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    std::vector<uint8_t> Stored(uint32_t id, uint32_t size)
    {
        std::vector<uint8_t> out(size);
        EXPECT_EQ(PDM_OK, store.GetData(id, out.data(), size));
        return out;
    }
    static std::vector<uint8_t> Join(std::vector<std::vector<uint8_t>> parts)
    {
        std::vector<uint8_t> all;
        for (auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    // Writes to a file other than path, replacing the one from the last call, so a loop can use it
    // again and again.
    int ReadFresh(const std::vector<uint8_t>& bytes)
    {
        WriteBytes(folder + L"\\made.DAT", bytes);
        return store.ReadSettingFile(folder + L"\\made.DAT");
    }

    CPluginDataMgr store;
    std::wstring path;
};

} // namespace

TEST_F(SettingFile, NothingIsWrittenWithoutTheSaveFlag)
{
    Add(Block(0x10001, 1172, 1));
    EXPECT_EQ(0, store.WriteSettingFile(path, 0x10000, 0x10000, "VQ-K710-HX"));
    EXPECT_FALSE(Exists(path));
    // Without the flag not even the folder appears, so the flag has to be looked at before
    // anything is created.
    EXPECT_FALSE(Exists(folder + L"\\PORT_0"));
}

TEST_F(SettingFile, WrittenFileFollowsTheLayoutByteForByte)
{
    // The ids are deliberately out of numeric order and the sizes differ: the file must keep the
    // order of adding. Its length is 136 + 1172 + 196 + 304 = 1808 bytes.
    const auto a = Block(0x10001, 1172, 1);
    const auto b = Block(0x1000B, 196, 7);
    const auto c = Block(0x10005, 304, 9);
    Add(a);
    Add(b);
    Add(c);
    store.SetSaveFlag(1);
    ASSERT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "VQ-K710-HX"));
    EXPECT_EQ(Join({Header(3, L"VQ-K710 Utility", "VQ-K710-HX"), a, b, c}), ReadBytes(path));
    EXPECT_FALSE(Exists(path + L".new"));

    // A second manager, so that the data can only have come from the file.
    CPluginDataMgr back;
    ASSERT_EQ(PDM_OK, back.ReadSettingFile(path));
    ASSERT_EQ(3, back.GetCount());
    EXPECT_EQ(0, back.FindIndex(0x10001));
    // 0x10005 was added last and has index 2, although its id is lower than that of the block at
    // index 1.
    EXPECT_EQ(2, back.FindIndex(0x10005));
    std::vector<uint8_t> out(1172);
    back.GetData(0x10001, out.data(), 1172);
    EXPECT_EQ(a, out);
}

TEST_F(SettingFile, LongUtilityAndModelNamesAreCutToTheirFields)
{
    const auto a = Block(0x10001, 40, 3);
    Add(a);
    store.SetSaveFlag(1);
    const std::wstring utility = L"A utility name longer than sixteen units";
    // 14 characters more than the field holds; uncut, they would run past byte 136 into the first
    // block.
    const std::string model(70, 'M');
    store.SetUtilityName(utility);
    ASSERT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, model));
    std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(Join({Header(1, utility.substr(0, 16), model.substr(0, 56)), a}), bytes);
    // Unit 15 lies at 16 + 30 = 46. This checks the byte itself, without leaning on Header, which
    // cuts names as well.
    EXPECT_EQ('l', bytes[16 + 2 * 15]);    // "A utility name l": 16 units, no NUL
}

TEST_F(SettingFile, ShorterDataWriteOnlyTheRecordedSize)
{
    Add(Block(0x10001, 1172, 1));
    auto shorter = Block(0x10001, 100, 5);
    ASSERT_EQ(PDM_OK, store.SetData(0x10001, shorter.data(), 100));
    store.SetSaveFlag(1);
    // Different numbers show which argument lands at offset 4 and which at 8; with 0x10000 for
    // both, a swap would go unnoticed.
    ASSERT_EQ(1, store.WriteSettingFile(path, 1, 2, ""));
    std::vector<uint8_t> header = Header(1, L"VQ-K710 Utility", "");
    Put32(header, 4, 1);
    Put32(header, 8, 2);
    // 136 + 100 bytes: the size last set counts, not the 1172 registered at first.
    EXPECT_EQ(Join({header, shorter}), ReadBytes(path));
}

TEST_F(SettingFile, BlockNeverSetStaysOutSoTheFileReadsBack)
{
    const auto a = Block(0x10001, 40, 3);
    Add(a);
    PluginDataInfo registered = {0x10002, 0x10000, 64};   // added, never set
    ASSERT_EQ(PDM_OK, store.AddDataFromInfo(&registered));
    store.SetSaveFlag(1);
    ASSERT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "VQ-K710-HX"));
    // The header says 1, not 2. Counting the unset entry would promise a block that is not there,
    // and the file would be refused as truncated on reading.
    EXPECT_EQ(Join({Header(1, L"VQ-K710 Utility", "VQ-K710-HX"), a}), ReadBytes(path));
    CPluginDataMgr back;
    EXPECT_EQ(PDM_OK, back.ReadSettingFile(path));
    EXPECT_EQ(1, back.GetCount());
}

TEST_F(SettingFile, EmptyStoreWritesAHeaderAlone)
{
    store.SetSaveFlag(1);
    ASSERT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "VQ-K710-HX"));
    EXPECT_EQ(Header(0, L"VQ-K710 Utility", "VQ-K710-HX"), ReadBytes(path));
    // A count of 0 is valid as long as the file ends after the header; the damaged-file test
    // covers a count of 0 with blocks behind it.
    EXPECT_EQ(PDM_OK, store.ReadSettingFile(path));
    EXPECT_EQ(0, store.GetCount());
}

TEST_F(SettingFile, AFailedWriteKeepsTheOldFile)
{
    Add(Block(0x10001, 64, 1));
    store.SetSaveFlag(1);
    ASSERT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "old"));
    const std::vector<uint8_t> old = ReadBytes(path);

    // The extra block and the other model name make a new file differ from the old one, so the
    // comparison below cannot pass by accident.
    Add(Block(0x10002, 64, 2));
    // Another program holds the file open: the new file cannot take its place.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // The handle shares reading only, so Windows refuses to replace or delete the file while it is
    // open.
    EXPECT_EQ(0, store.WriteSettingFile(path, 0x10000, 0x10000, "new"));
    CloseHandle(held);
    EXPECT_EQ(old, ReadBytes(path));
    EXPECT_FALSE(Exists(path + L".new"));

    // A folder that cannot be made: nothing written.
    WriteBytes(folder + L"\\plain", {1});
    // The parent is a one-byte file, so no folder can be created under that name.
    EXPECT_EQ(0, store.WriteSettingFile(folder + L"\\plain\\x_Setting.DAT", 0x10000, 0x10000, "m"));
}

TEST_F(SettingFile, ReadRefusesDamagedFilesAndLeavesTheStoreEmpty)
{
    // In the joined files this block covers bytes 136 to 199, so the second block's header starts
    // at 200 and its size field at 212.
    const auto a = Block(0x10001, 64, 1);
    const auto b = Block(0x1000B, 96, 2);
    const auto header2 = Header(2, L"u", "m");

    std::vector<uint8_t> badMagic = Join({header2, a, b});
    badMagic[2] = 'X';
    std::vector<uint8_t> badBlockMagic = Join({header2, a, b});
    badBlockMagic[136 + 64 + 1] = 'X';
    // A bare header with no body is refused, so a valid block is larger than 32 bytes.
    std::vector<uint8_t> size32 = Join({header2, a, Block(0x1000B, 32, 0)});
    std::vector<uint8_t> size0 = Join({header2, a, b});
    Put32(size0, 136 + 64 + 12, 0);
    std::vector<uint8_t> hugeSize = Join({header2, a, b});
    // In 32-bit arithmetic 200 + 0xFFFFFFF0 wraps to 184, which lies inside the 296-byte file. A
    // bounds check that adds the two would let it through.
    Put32(hugeSize, 136 + 64 + 12, 0xFFFFFFF0u);
    std::vector<uint8_t> countTooHigh = Join({header2, a, b});
    // The reader must stop when the bytes run out and cannot trust this count for sizing memory.
    Put32(countTooHigh, 12, 0xFFFFFFFFu);
    const std::vector<uint8_t> full = Join({header2, a, b});
    std::vector<uint8_t> countTooLow = full;
    Put32(countTooLow, 12, 1);
    std::vector<uint8_t> countZero = full;
    Put32(countZero, 12, 0);

    struct Case { const char* what; std::vector<uint8_t> bytes; int result; };
    // The expected code is SETTING_E_TRUNCATED where the bytes end before what the header, a size
    // or the count promises, and SETTING_E_BAD_DATA where bytes that are present contradict the
    // layout.
    const Case cases[] = {
        {"empty file", {}, SETTING_E_TRUNCATED},
        {"short header", std::vector<uint8_t>(header2.begin(), header2.begin() + 135), SETTING_E_TRUNCATED},
        {"bad file magic", badMagic, SETTING_E_BAD_DATA},
        {"ends inside the second block", std::vector<uint8_t>(full.begin(), full.end() - 1), SETTING_E_TRUNCATED},
        {"ends inside a block header", std::vector<uint8_t>(full.begin(), full.begin() + 136 + 64 + 20), SETTING_E_TRUNCATED},
        {"bad block magic", badBlockMagic, SETTING_E_BAD_DATA},
        {"block of 32 bytes", size32, SETTING_E_BAD_DATA},
        {"block of 0 bytes", size0, SETTING_E_BAD_DATA},
        {"block larger than the file", hugeSize, SETTING_E_TRUNCATED},
        {"more blocks than the file holds", countTooHigh, SETTING_E_TRUNCATED},
        // A count below the blocks that follow, and bytes after the last block.
        {"count of 1 before two blocks", countTooLow, SETTING_E_BAD_DATA},
        {"count of 0 before two blocks", countZero, SETTING_E_BAD_DATA},
        {"a byte after the last block", Join({full, {0}}), SETTING_E_BAD_DATA},
    };
    for (const Case& c : cases) {
        Add(Block(0x10015, 40, 0));              // whatever the store held is dropped too
        EXPECT_EQ(c.result, ReadFresh(c.bytes)) << c.what;
        EXPECT_EQ(0, store.GetCount()) << c.what;
    }
    EXPECT_EQ(SETTING_E_NO_FILE, store.ReadSettingFile(folder + L"\\missing.DAT"));

    // The undamaged file is accepted, which shows that the refusals above come from the damage
    // alone.
    ASSERT_EQ(PDM_OK, ReadFresh(full));
    EXPECT_EQ(2, store.GetCount());
    EXPECT_EQ(b, Stored(0x1000B, 96));
}

TEST_F(SettingFile, BlocksWithTheSameIdEachKeepTheirData)
{
    const auto first = Block(0x10008, 40, 1);
    const auto second = Block(0x10008, 48, 2);
    ASSERT_EQ(PDM_OK, ReadFresh(Join({Header(2, L"u", "m"), first, second})));
    ASSERT_EQ(2, store.GetCount());
    // Lookup by id finds the first of the two.
    EXPECT_EQ(first, Stored(0x10008, 40));
    store.SetSaveFlag(1);
    ASSERT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    // Both blocks come back with their own bytes. A writer that fetched data by id would write the
    // first one twice.
    EXPECT_EQ(Join({Header(2, L"VQ-K710 Utility", "m"), first, second}), ReadBytes(path));
}

// A file that is there but could not be read is never replaced as if it had been empty: the
// next write keeps it beside itself, or writes nothing while another program still holds it.
TEST_F(SettingFile, AFileThatCouldNotBeReadIsKeptByTheNextWrite)
{
    const auto logo = Block(0x10002, 4096, 7);
    const auto good = Join({Header(1, L"u", "m"), logo});
    std::vector<uint8_t> wrongCount = good;
    // Two blocks promised, one present: the read runs out of bytes.
    Put32(wrongCount, 12, 2);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool heldThroughout;  // held without sharing by another program from the read to the write
    };
    const Case cases[] = {
        {"wrong block count", wrongCount, false},
        {"held by another program", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager per case, so the unread path remembered in one does not reach the next.
        CPluginDataMgr fresh;
        // WriteBytes creates no folders, and no WriteSettingFile call has made this one yet.
        CreateDirectoryW((folder + L"\\PORT_0").c_str(), nullptr);
        WriteBytes(path, c.bytes);
        // Share mode 0 makes every other attempt to open the file fail until the handle is closed.
        HANDLE held = c.heldThroughout ? CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                       : INVALID_HANDLE_VALUE;
        ASSERT_EQ(c.heldThroughout, held != INVALID_HANDLE_VALUE);
        EXPECT_NE(PDM_OK, fresh.ReadSettingFile(path));
        EXPECT_EQ(path, fresh.UnreadSettingFile());

        // What the device gave back this run, without the logo table.
        const auto device = Block(0x10001, 1172, 3);
        PluginDataInfo info = {0x10001, 0x10000, 1172};
        ASSERT_EQ(PDM_OK, fresh.AddDataFromInfo(&info));
        std::vector<uint8_t> copy = device;
        ASSERT_EQ(PDM_OK, fresh.SetData(0x10001, copy.data(), 1172));
        fresh.SetSaveFlag(1);
        if (c.heldThroughout) {
            EXPECT_EQ(0, fresh.WriteSettingFile(path, 0x10000, 0x10000, "m"));
            // Has to precede ReadBytes, which would otherwise fail to open the file and return
            // nothing.
            CloseHandle(held);
            EXPECT_EQ(c.bytes, ReadBytes(path));
            EXPECT_FALSE(Exists(path + L".old"));
        } else {
            ASSERT_EQ(1, fresh.WriteSettingFile(path, 0x10000, 0x10000, "m"));
            EXPECT_EQ(c.bytes, ReadBytes(path + L".old"));
            // The utility name is empty because SetUp names only the fixture's store, not this
            // one.
            EXPECT_EQ(Join({Header(1, L"", "m"), device}), ReadBytes(path));
            EXPECT_EQ(L"", fresh.UnreadSettingFile());
            // The file written now is the store's own: the next write replaces it.
            ASSERT_EQ(1, fresh.WriteSettingFile(path, 0x10000, 0x10000, "m"));
            EXPECT_FALSE(Exists(path + L".old2"));
        }
        EXPECT_FALSE(Exists(path + L".new"));
        // Clears the ".old" copy of the first case, which would fail the second case's check that
        // none exists.
        RemoveTree(folder + L"\\PORT_0");
    }
}

TEST_F(SettingFile, KeptCopiesAreNeverReplaced)
{
    CreateDirectoryW((folder + L"\\PORT_0").c_str(), nullptr);
    WriteBytes(path + L".old", {1});
    // One byte is less than a header, so the read fails and path is remembered as unread.
    WriteBytes(path, {2});
    EXPECT_EQ(SETTING_E_TRUNCATED, store.ReadSettingFile(path));
    store.SetSaveFlag(1);
    ASSERT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    EXPECT_EQ(std::vector<uint8_t>{1}, ReadBytes(path + L".old"));
    // ".old" is taken, so the copy moves on to the next free name and the earlier one survives.
    EXPECT_EQ(std::vector<uint8_t>{2}, ReadBytes(path + L".old2"));

    // A missing file is no file that could not be read: nothing to keep.
    CPluginDataMgr other;
    const std::wstring missing = folder + L"\\PORT_0\\Other_Setting.DAT";
    EXPECT_EQ(SETTING_E_NO_FILE, other.ReadSettingFile(missing));
    EXPECT_EQ(L"", other.UnreadSettingFile());
}
