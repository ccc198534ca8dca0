/*
 * Tests CAppInfo against real files and folders. The fixture gives each test a temporary program
 * folder, WriteIni fills its AppInfo.ini, and a CAppInfo built from Program() reads it back. The
 * folder tests also create entries below the machine's real application-data folders, so they need
 * the right to write there. Tests without the fixture check just the folder numbers and the path
 * splitting.
 */
#include "CAppInfo.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>

namespace {

// A program folder of its own with an AppInfo.ini written from the given text.
class AppInfoFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep parallel runs and neighbouring tests apart. The name is
        // widened character by character, which suits the ASCII of C++ identifiers.
        m_folder = std::wstring(temp) + L"appinfo_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                   std::wstring(info->name(), info->name() + std::strlen(info->name())) + L"\\";
        CreateDirectoryW(m_folder.c_str(), nullptr);
    }
    void TearDown() override
    {
        // The ini goes first, because RemoveDirectoryW removes empty folders only. In tests that
        // wrote no ini the delete fails without harm.
        DeleteFileW((m_folder + L"AppInfo.ini").c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    void WriteIni(const char* text)
    {
        // CREATE_ALWAYS empties an existing file, so a second WriteIni replaces the earlier keys
        // instead of adding to them.
        HANDLE h = CreateFileW((m_folder + L"AppInfo.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        // A failed assertion leaves WriteIni but not the test that called it.
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD written = 0;
        WriteFile(h, text, (DWORD)std::strlen(text), &written, nullptr);
        CloseHandle(h);
    }
    // The program file is never created: CAppInfo takes the folder from the path's text alone.
    std::wstring Program() const { return m_folder + L"Devicedesk.exe"; }

    std::wstring m_folder;
};

// Asks the system for the same root that MakeDataFolder uses, so the expected paths hold on any
// machine and for any user.
std::wstring Special(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

bool IsFolder(const std::wstring& path)
{
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

TEST_F(AppInfoFolder, ReadsEveryDescriptionKeyAnewOnEachCall)
{
    WriteIni("[common]\r\nUtilityName=VQ-K710 Utility\r\nUtilityVersion=1.00\r\nModelName=VQ-K710\r\n"
             "AutoSaveTLGFile=yes\r\n[Driver]\r\nName=KORVA VQ-K710 Receipt\r\n");
    CAppInfo app(Program());
    EXPECT_EQ(L"VQ-K710 Utility", app.UtilityName());
    EXPECT_EQ(L"1.00", app.UtilityVersion());
    EXPECT_EQ(L"VQ-K710", app.ModelName());
    EXPECT_EQ(L"yes", app.AutoSaveTLGFile());
    EXPECT_EQ(L"KORVA VQ-K710 Receipt", app.DriverName());

    // The same object must see the new file. ModelName is gone from it, so an empty answer shows
    // that no earlier value was kept.
    WriteIni("[common]\r\nUtilityName=Other\r\n");
    EXPECT_EQ(L"Other", app.UtilityName());
    EXPECT_EQ(L"", app.ModelName());
}

TEST_F(AppInfoFolder, MissingFileGivesEmptyTexts)
{
    CAppInfo app(Program());
    EXPECT_EQ(L"", app.UtilityName());
    EXPECT_EQ(L"", app.DriverName());
}

TEST_F(AppInfoFolder, LongValueIsCutTo259Characters)
{
    // 300 characters exceed the 260-unit buffer of ReadKey, which keeps 259 and the terminating
    // zero.
    std::string text = "[common]\r\nUtilityName=" + std::string(300, 'x') + "\r\n";
    WriteIni(text.c_str());
    CAppInfo app(Program());
    EXPECT_EQ(std::wstring(259, L'x'), app.UtilityName());
}

TEST_F(AppInfoFolder, ReadStringChecksItsArgumentsAndFillsTheBuffer)
{
    WriteIni("[Port]\r\nPortList=0,1,2,3,4\r\n");
    CAppInfo app(Program());
    wchar_t buffer[8];
    EXPECT_FALSE(app.ReadString(nullptr, L"PortList", buffer, 8));
    EXPECT_FALSE(app.ReadString(L"Port", nullptr, buffer, 8));
    EXPECT_FALSE(app.ReadString(L"Port", L"PortList", nullptr, 8));
    EXPECT_FALSE(app.ReadString(L"Port", L"PortList", buffer, 0));

    // The value has nine characters; a buffer of 8 takes seven of them, "0,1,2,3", and the zero.
    EXPECT_TRUE(app.ReadString(L"Port", L"PortList", buffer, 8));
    EXPECT_STREQ(L"0,1,2,3", buffer);              // at most count-1 characters

    // Fills the buffer with a visible character first, so the loop below proves that ReadString
    // cleared all eight units and not just the first.
    wmemset(buffer, L'#', 8);
    EXPECT_TRUE(app.ReadString(L"Port", L"DefaultPort", buffer, 8));
    for (wchar_t c : buffer)
        EXPECT_EQ(L'\0', c);                       // missing key: true and all zero
}

TEST(AppInfo, FolderZeroIsTheProgramFolderWithItsBackslash)
{
    EXPECT_EQ(L"C:\\App\\", std::wstring(CAppInfo(L"C:\\App\\Devicedesk.exe").GetFolder(0)));
    // A program in the root of a drive must keep the backslash, since "D:" alone would mean the
    // current folder of that drive.
    EXPECT_EQ(L"D:\\", std::wstring(CAppInfo(L"D:\\Devicedesk.exe").GetFolder(0)));

    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring own = CAppInfo().GetFolder(0);
    // The test program's own name is not fixed, so the folder is compared with the beginning of
    // its full path.
    EXPECT_EQ(std::wstring(self).substr(0, own.size()), own);
    EXPECT_EQ(L'\\', own.back());
}

TEST(AppInfo, FoldersBeyondThreeAreNullAndUnmadeFoldersEmpty)
{
    CAppInfo app(L"C:\\App\\Devicedesk.exe");
    EXPECT_EQ(nullptr, app.GetFolder(4));
    // The largest number catches a comparison made with signed values, where it would count as -1
    // and pass the limit.
    EXPECT_EQ(nullptr, app.GetFolder(0xFFFFFFFF));
    EXPECT_STREQ(L"", app.GetFolder(1));
    EXPECT_STREQ(L"", app.GetFolder(2));
    EXPECT_STREQ(L"", app.GetFolder(3));
}

TEST_F(AppInfoFolder, WorkFoldersDefaultToVqutl)
{
    // No ini is written here, so the folder name comes from the default in MakeDataFolder.
    CAppInfo app(Program());
    EXPECT_TRUE(app.CreateWorkFolders());
    EXPECT_EQ(Special(CSIDL_COMMON_APPDATA) + L"\\KORVA\\VQUTL", app.GetFolder(1));
    EXPECT_EQ(Special(CSIDL_COMMON_APPDATA) + L"\\KORVA\\VQUTL\\TMP", app.GetFolder(2));
    EXPECT_EQ(Special(CSIDL_APPDATA) + L"\\KORVA\\VQUTL", app.GetFolder(3));
    for (uint32_t n = 1; n <= 3; ++n)
        EXPECT_TRUE(IsFolder(app.GetFolder(n))) << n;
}

TEST_F(AppInfoFolder, WorkFoldersTakeTheDataFolderName)
{
    // The process id gives a name of its own, so the folders removed at the end are those of this
    // run.
    std::string name = "Custom" + std::to_string(GetCurrentProcessId());
    WriteIni(("[path]\r\nVQUTLFolderName=" + name + "\r\n").c_str());
    CAppInfo app(Program());
    app.CreateWorkFolders();
    std::wstring wname(name.begin(), name.end());
    EXPECT_EQ(Special(CSIDL_COMMON_APPDATA) + L"\\KORVA\\" + wname, app.GetFolder(1));
    EXPECT_EQ(Special(CSIDL_COMMON_APPDATA) + L"\\KORVA\\" + wname + L"\\TMP", app.GetFolder(2));
    EXPECT_EQ(Special(CSIDL_APPDATA) + L"\\KORVA\\" + wname, app.GetFolder(3));
    // TMP must go before its parent, which has to be empty to be removed. The KORVA level stays,
    // as other data may lie there.
    RemoveDirectoryW(app.GetFolder(2));
    RemoveDirectoryW(app.GetFolder(1));
    RemoveDirectoryW(app.GetFolder(3));
}

// A plain file with the data folder's name makes EnsureFolder fail on the common folder.
// CreateWorkFolders then returns before it tries TMP or the user's folder, so all three stay
// empty.
TEST_F(AppInfoFolder, FolderThatCannotBeMadeLeavesItAndTheLaterOnesEmpty)
{
    std::wstring name = L"Blocked" + std::to_wstring(GetCurrentProcessId());
    std::wstring korva = Special(CSIDL_COMMON_APPDATA) + L"\\KORVA";
    // The blocking file needs its parent. The result is not checked because KORVA may already
    // exist; the assertion on the file below catches a real failure.
    CreateDirectoryW(korva.c_str(), nullptr);
    std::wstring blocker = korva + L"\\" + name;
    HANDLE h = CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    WriteIni(("[path]\r\nVQUTLFolderName=" + std::string(name.begin(), name.end()) + "\r\n").c_str());

    CAppInfo app(Program());
    EXPECT_TRUE(app.CreateWorkFolders());
    EXPECT_STREQ(L"", app.GetFolder(1));
    EXPECT_STREQ(L"", app.GetFolder(2));
    EXPECT_STREQ(L"", app.GetFolder(3));
    // Removes the blocking file from the shared KORVA folder, which the fixture's TearDown does
    // not touch.
    DeleteFileW(blocker.c_str());
}
