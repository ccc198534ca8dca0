// The store's files are replaced whole or not at all; a file that is not replaced is as it was.
#include "CPluginDataMgr.h"
#include "FileReplace.h"
#include "TempFolder.h"

#include <cstring>
#include <string>

namespace {

class FileReplace : public TempFolder {
protected:
    void TearDown() override
    {
        filereplace::SetMoveForTests(nullptr);
        // A read-only file would stay behind.
        for (const std::wstring& file : readOnly)
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        TempFolder::TearDown();
    }
    void MakeReadOnly(const std::wstring& file)
    {
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
        readOnly.push_back(file);
    }
    static bool IsReadOnly(const std::wstring& file)
    {
        const DWORD attributes = GetFileAttributesW(file.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    }
    std::vector<std::wstring> readOnly;
};

// Fails the rename that puts the new file in place; every other rename is done.
std::wstring g_target;
int FailTheFinalRename(const wchar_t* from, const wchar_t* to, unsigned long flags)
{
    if (g_target == to && std::wstring(from) == g_target + L".new")
        return FALSE;
    return MoveFileExW(from, to, flags);
}

// Fails every rename to the target: the new file cannot take its place, nor can the old one go
// back.
int FailEveryRenameToTheTarget(const wchar_t* from, const wchar_t* to, unsigned long flags)
{
    if (g_target == to)
        return FALSE;
    return MoveFileExW(from, to, flags);
}

// The program ends (a kill, a lost power) just before the new file takes the old one's place.
struct Killed {};
int KillBeforeTheFinalRename(const wchar_t* from, const wchar_t* to, unsigned long flags)
{
    if (g_target == to && std::wstring(from) == g_target + L".new")
        throw Killed();
    return MoveFileExW(from, to, flags);
}

const uint32_t kBlockId = 0x10005;

// A store with one block set, to be written with the save flag.
void FillStore(CPluginDataMgr& store)
{
    PluginDataInfo info = {kBlockId, 0x10000, 40};
    ASSERT_EQ(PDM_OK, store.AddDataFromInfo(&info));
    uint8_t block[40] = {'P', 'N', 'D', 0};
    std::memcpy(block + 4, &kBlockId, 4);
    block[39] = 0x5A;
    ASSERT_EQ(PDM_OK, store.SetData(kBlockId, block, sizeof block));
    store.SetSaveFlag(1);
}

} // namespace

TEST_F(FileReplace, WhenTheNewFileCannotTakeItsPlaceTheOldOneIsStillThere)
{
    const std::wstring path = folder + L"\\file.DAT";
    for (bool keepOld : {false, true}) {
        SCOPED_TRACE(keepOld ? "old file moved aside first" : "old file replaced");
        WriteBytes(path, {1, 2, 3});
        g_target = path;
        filereplace::SetMoveForTests(&FailTheFinalRename);
        FileWriteFailure why = FileWriteFailure::None;
        EXPECT_FALSE(WriteFileWhole(path, {4, 5}, keepOld, &why));
        EXPECT_EQ(FileWriteFailure::NotWritten, why);
        EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), ReadBytes(path));
        EXPECT_FALSE(Exists(path + L".old"));
        EXPECT_FALSE(Exists(path + L".new"));

        filereplace::SetMoveForTests(nullptr);
        EXPECT_TRUE(WriteFileWhole(path, {4, 5}, keepOld, &why));
        EXPECT_EQ(FileWriteFailure::None, why);
        EXPECT_EQ((std::vector<uint8_t>{4, 5}), ReadBytes(path));
        EXPECT_EQ(keepOld, Exists(path + L".old"));
        DeleteFileW((path + L".old").c_str());
    }
}

// The printer list and the setting file made read-only by the user stay read-only and as they
// were; the store says why it wrote nothing.
TEST_F(FileReplace, AReadOnlyListOrSettingFileStaysAsItIs)
{
    CPluginDataMgr store;
    store.AddPrinter(folder, L"A", L"USB001");
    const std::wstring list = folder + L"\\PrinterSetting.INI";
    const std::string text = "[INFO]\r\nCOUNT=0\r\n";
    WriteBytes(list, std::vector<uint8_t>(text.begin(), text.end()));
    MakeReadOnly(list);
    EXPECT_EQ(0, store.WritePrinterList(folder));
    EXPECT_EQ(FileWriteFailure::ReadOnly, store.PrinterListWriteFailure());
    EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.end()), ReadBytes(list));
    EXPECT_TRUE(IsReadOnly(list));

    const std::wstring path = store.GetSettingFilePath(L"A", L"USB001");
    CreateDirectoryW((folder + L"\\PORT_0").c_str(), nullptr);
    WriteBytes(path, {9});
    MakeReadOnly(path);
    store.SetSaveFlag(1);
    EXPECT_EQ(0, store.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    EXPECT_EQ(FileWriteFailure::ReadOnly, store.SettingFileWriteFailure());
    EXPECT_EQ(std::vector<uint8_t>{9}, ReadBytes(path));
    EXPECT_TRUE(IsReadOnly(path));
    EXPECT_FALSE(Exists(path + L".new"));

    // Made writable again, both are written, and the store has nothing to report.
    SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(1, store.WritePrinterList(folder));
    EXPECT_EQ(FileWriteFailure::None, store.PrinterListWriteFailure());
    EXPECT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    EXPECT_EQ(FileWriteFailure::None, store.SettingFileWriteFailure());
}

// A file that could not be read is kept beside itself, up to the last name for a copy; after
// that nothing is written, and the store says why.
TEST_F(FileReplace, WithEveryNameForAKeptCopyTakenNothingIsWritten)
{
    const std::wstring path = folder + L"\\x_Setting.DAT";
    WriteBytes(path, {1});
    for (int n = 1; n <= kMaxKeptCopies; ++n)
        WriteBytes(path + L".old" + (n == 1 ? std::wstring() : std::to_wstring(n)), {2});
    CPluginDataMgr store;
    EXPECT_NE(PDM_OK, store.ReadSettingFile(path));
    store.SetSaveFlag(1);
    EXPECT_EQ(0, store.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    EXPECT_EQ(FileWriteFailure::NoRoomForKeptCopy, store.SettingFileWriteFailure());
    EXPECT_EQ(std::vector<uint8_t>{1}, ReadBytes(path));
    EXPECT_FALSE(Exists(path + L".old100"));
    EXPECT_FALSE(Exists(path + L".new"));

    // One copy removed: the file goes there, and the new one takes its place.
    DeleteFileW((path + L".old50").c_str());
    EXPECT_EQ(1, store.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    EXPECT_EQ(std::vector<uint8_t>{1}, ReadBytes(path + L".old50"));
}

// Should the old file not go back to its place either, the failure says where it is.
TEST_F(FileReplace, WhenTheOldFileCannotGoBackTheFailureSaysWhereItIs)
{
    const std::wstring path = folder + L"\\file.DAT";
    WriteBytes(path, {1, 2, 3});
    g_target = path;
    filereplace::SetMoveForTests(&FailEveryRenameToTheTarget);
    FileWriteFailure why = FileWriteFailure::None;
    std::wstring aside = L"x";
    EXPECT_FALSE(WriteFileWhole(path, {4, 5}, true, &why, &aside));
    EXPECT_EQ(FileWriteFailure::LeftAside, why);
    EXPECT_EQ(path + L".old", aside);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), ReadBytes(aside));
    EXPECT_FALSE(Exists(path + L".new"));

    // Without keeping it beside itself first, the old file never leaves its place.
    WriteBytes(path, {1, 2, 3});
    EXPECT_FALSE(WriteFileWhole(path, {4, 5}, false, &why, &aside));
    EXPECT_EQ(FileWriteFailure::NotWritten, why);
    EXPECT_EQ(L"", aside);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), ReadBytes(path));
}

// A write that ends between its renames leaves the file missing: the next read takes the whole
// new file back into its place and says so, for the setting file and the printer list alike.
TEST_F(FileReplace, AWriteCutBetweenItsRenamesIsTakenBackByTheNextRead)
{
    {
        SCOPED_TRACE("setting file");
        const std::wstring path = folder + L"\\x_Setting.DAT";
        // A file that could not be read is kept beside itself before the new one takes its place.
        WriteBytes(path, {1, 2, 3});
        CPluginDataMgr writer;
        ASSERT_NE(PDM_OK, writer.ReadSettingFile(path));
        FillStore(writer);
        g_target = path;
        filereplace::SetMoveForTests(&KillBeforeTheFinalRename);
        EXPECT_THROW(writer.WriteSettingFile(path, 0x10000, 0x10000, "m"), Killed);
        filereplace::SetMoveForTests(nullptr);
        ASSERT_FALSE(Exists(path));
        const std::vector<uint8_t> written = ReadBytes(path + L".new");

        CPluginDataMgr reader;
        EXPECT_EQ(PDM_OK, reader.ReadSettingFile(path));
        EXPECT_EQ(path + L".new", reader.RestoredSettingFile());
        EXPECT_EQ(0, reader.FindIndex(kBlockId));
        EXPECT_EQ(written, ReadBytes(path));
        EXPECT_FALSE(Exists(path + L".new"));
        EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), ReadBytes(path + L".old"));
        // Read again, the file is there: nothing more is taken.
        CPluginDataMgr again;
        EXPECT_EQ(PDM_OK, again.ReadSettingFile(path));
        EXPECT_EQ(L"", again.RestoredSettingFile());
    }
    {
        SCOPED_TRACE("printer list");
        const std::wstring list = folder + L"\\PrinterSetting.INI";
        // A damaged list is kept beside itself before the new one takes its place.
        const std::string cut = "[INFO]\r\nCOUNT=2\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n[PORT_1]";
        WriteBytes(list, std::vector<uint8_t>(cut.begin(), cut.end()));
        CPluginDataMgr writer;
        ASSERT_EQ(PRINTER_LIST_DAMAGED, writer.ReadPrinterList(folder, folder));
        writer.AddPrinter(folder, L"B", L"USB002");
        g_target = list;
        filereplace::SetMoveForTests(&KillBeforeTheFinalRename);
        EXPECT_THROW(writer.WritePrinterList(folder), Killed);
        filereplace::SetMoveForTests(nullptr);
        ASSERT_FALSE(Exists(list));

        CPluginDataMgr reader;
        EXPECT_EQ(2, reader.ReadPrinterList(folder, folder));
        EXPECT_EQ(list + L".new", reader.RestoredPrinterList());
        EXPECT_LE(0, reader.FindPrinter(L"A", L"USB001"));
        EXPECT_LE(0, reader.FindPrinter(L"B", L"USB002"));
        EXPECT_EQ(std::vector<uint8_t>(cut.begin(), cut.end()), ReadBytes(list + L".old"));
    }
}

// A new file that is not whole (the program ended while it was written) takes no place.
TEST_F(FileReplace, ANewFileThatIsNotWholeIsNotTaken)
{
    const std::wstring path = folder + L"\\x_Setting.DAT";
    WriteBytes(path + L".new", {'P', 'S', 'D', 0, 1});
    CPluginDataMgr reader;
    EXPECT_EQ(SETTING_E_NO_FILE, reader.ReadSettingFile(path));
    EXPECT_EQ(L"", reader.RestoredSettingFile());
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(path + L".new"));
}

// A folder where a setting file is looked for is no unreadable file: it is never moved aside
// nor written over, and what it holds stays.
TEST_F(FileReplace, AFolderInTheFilesPlaceIsNeverMovedNorReplaced)
{
    const std::wstring path = folder + L"\\scratch";
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    WriteBytes(path + L"\\notes.txt", {7});
    CPluginDataMgr store;
    EXPECT_NE(PDM_OK, store.ReadSettingFile(path));
    EXPECT_EQ(L"", store.UnreadSettingFile());
    FillStore(store);
    EXPECT_EQ(0, store.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    EXPECT_EQ(FileWriteFailure::IsFolder, store.SettingFileWriteFailure());
    EXPECT_EQ(L"", KeepBeside(path));
    EXPECT_EQ(std::vector<uint8_t>{7}, ReadBytes(path + L"\\notes.txt"));
    EXPECT_FALSE(Exists(path + L".old"));
    EXPECT_FALSE(Exists(path + L".new"));
}

// A missing file with only kept copies beside it was not left so by a write: no copy, however
// whole, takes its place, and each stays as it is.
TEST_F(FileReplace, KeptCopiesAloneNeverTakeTheMissingFilesPlace)
{
    const std::wstring path = folder + L"\\x_Setting.DAT";
    CPluginDataMgr writer;
    FillStore(writer);
    ASSERT_EQ(1, writer.WriteSettingFile(path, 0x10000, 0x10000, "m"));
    const std::vector<uint8_t> whole = ReadBytes(path);
    ASSERT_TRUE(MoveFileW(path.c_str(), (path + L".old").c_str()));
    WriteBytes(path + L".old2", whole);

    CPluginDataMgr reader;
    EXPECT_EQ(SETTING_E_NO_FILE, reader.ReadSettingFile(path));
    EXPECT_EQ(L"", reader.RestoredSettingFile());
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(whole, ReadBytes(path + L".old"));
    EXPECT_EQ(whole, ReadBytes(path + L".old2"));

    const std::wstring list = folder + L"\\PrinterSetting.INI";
    const std::string text = "[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=USB001\r\nDir=PORT_0\r\n";
    WriteBytes(list + L".old", std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(0, reader.ReadPrinterList(folder, folder));
    EXPECT_EQ(L"", reader.RestoredPrinterList());
    EXPECT_FALSE(Exists(list));
}
