// The store's files are replaced whole or not at all; a file that is not replaced is as it was.
#include "CPluginDataMgr.h"
#include "FileReplace.h"
#include "TempFolder.h"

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
