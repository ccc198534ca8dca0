/*
 * Runs CModelInfoManager against small JSON model files that each test writes into a temporary
 * folder. A test calls Model or Write first, then LoadModel or SelectModel, then reads items by id
 * or by key path and compares the answers. Base models named by "opt" must be on disk before the
 * load, because a missing one makes the load fail. The fixture shares the manager, the folder path
 * and the list of written files between its helpers, and the list is what TearDown uses to empty
 * the folder.
 */
#include "CModelInfoManager.h"
#include "TextConvert.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A model folder of its own, filled by each test with the files it needs.
class ModelFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test name keep runs side by side out of each other's files. The
        // closing backslash is needed because Write appends the file name directly.
        m_folder = std::wstring(temp) + L"models_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                   std::wstring(test, test + std::strlen(test)) + L"\\";
        CreateDirectoryW(m_folder.c_str(), nullptr);
        db.SetModelFolder(m_folder);
    }
    void TearDown() override
    {
        // The files go first: RemoveDirectoryW removes only an empty folder.
        for (const std::wstring& f : m_files)
            DeleteFileW(f.c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    void Write(const std::wstring& name, const std::string& text)
    {
        std::wstring path = m_folder + name;
        // CREATE_ALWAYS replaces a file of the same name, so a test may rewrite a model and load
        // it again.
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        // A failed assertion leaves only this helper; the test that called it runs on, with the
        // failure recorded.
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD written = 0;
        WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
        CloseHandle(h);
        m_files.push_back(path);
    }
    void Model(const std::string& name, const std::string& members)
    {
        // The caller passes the members without the outer braces. The name is UTF-8 and becomes
        // part of the wide file name, so Model("A", ...) writes ModelInfo_A.json.
        Write(L"ModelInfo_" + Utf8ToWide(name) + L".json", "{" + members + "}");
    }
    std::string Item(ModelItemId id)
    {
        std::string value;
        // The marker keeps an item that is absent apart from one whose value is an empty string.
        return db.GetItemString(id, value, nullptr) ? value : "<absent>";
    }

    CModelInfoManager db;
    std::wstring m_folder;
    std::vector<std::wstring> m_files;
};

} // namespace

TEST_F(ModelFolder, DerivedModelOverridesItsBaseItemByItem)
{
    // The "opt" of ModelName names the base model, here B. On other items "opt" is a plain option
    // text.
    Model("A", R"("ModelName":{"val":"Model A","opt":"B"},"DPI":{"val":"203"},)"
               R"("DeviceId":{"opt":"only an option"})");
    Model("B", R"("ModelName":{"val":"Model B"},"DPI":{"val":"180","opt":"base"},"DeviceId":{"val":"42","opt":"b"},)"
               R"("NVSize":{"Graphics":{"val":"384"}})");
    ASSERT_TRUE(db.LoadModel("A"));
    EXPECT_EQ(2u, db.LoadedCount());

    std::string value, option = "stale";
    EXPECT_TRUE(db.GetItemString(ITEM_DPI, value, &option));
    EXPECT_EQ("203", value);
    // A's DPI has a value but no option, and B's option "base" must not fill the gap: value and
    // option come from the same file.
    EXPECT_EQ("", option);                               // never assembled from two files
    EXPECT_TRUE(db.GetItemString(ITEM_DEVICE_ID, value, &option));
    EXPECT_EQ("42", value);                              // A's item has no "val": B's
    EXPECT_EQ("b", option);
    EXPECT_EQ("384", Item(ITEM_NV_GRAPHICS));
    EXPECT_EQ("Model A", Item(ITEM_MODEL_NAME));
    EXPECT_TRUE(db.GetValueString("NVSize/Graphics", value, nullptr));
    EXPECT_EQ("384", value);
    EXPECT_TRUE(db.HasKey("NVSize"));                    // an object counts
    // The last segment may also be a member inside an item, not just the item itself.
    EXPECT_TRUE(db.HasKey("DPI/val"));
    EXPECT_FALSE(db.HasKey("DPI/Multiple"));
}

TEST_F(ModelFolder, BaseChainThatLoopsEndsAtTheLoadedModel)
{
    Model("A", R"("ModelName":{"val":"A","opt":"B"},"DPI":{"val":"1"})");
    Model("B", R"("ModelName":{"val":"B","opt":"A"},"DeviceId":{"val":"2"})");
    ASSERT_TRUE(db.LoadModel("A"));
    // A names B and B names A again; each file is counted once and the load still succeeds.
    EXPECT_EQ(2u, db.LoadedCount());
    EXPECT_EQ("1", Item(ITEM_DPI));
    EXPECT_EQ("2", Item(ITEM_DEVICE_ID));
    // An item that neither file holds must end the search too, rather than send it round the loop.
    EXPECT_EQ("<absent>", Item(ITEM_NV_GRAPHICS));
    EXPECT_FALSE(db.HasKey("Nothing"));
}

TEST_F(ModelFolder, MissingBaseFailsTheLoadAndEveryRead)
{
    Model("B", R"("ModelName":{"val":"B"},"DPI":{"val":"180"})");
    // B is loaded first so that the failed load of A has something to discard: afterwards DPI must
    // read neither B's "180" nor A's "203".
    ASSERT_TRUE(db.LoadModel("B"));
    Model("A", R"("ModelName":{"val":"A","opt":"C"},"DPI":{"val":"203"})");
    EXPECT_FALSE(db.LoadModel("A"));
    EXPECT_EQ(0u, db.LoadedCount());
    EXPECT_EQ("<absent>", Item(ITEM_DPI));
    EXPECT_FALSE(db.HasKey("DPI"));
    char buffer[8];
    EXPECT_FALSE(db.GetItemText(ITEM_DPI, buffer, sizeof buffer, nullptr, 0));
    EXPECT_FALSE(db.LoadModel(""));
    EXPECT_FALSE(db.SelectModel(L""));
}

TEST_F(ModelFolder, SelectModelConvertsTheWideName)
{
    // The bytes C3 84 are the UTF-8 form of U+00C4, so this file name matches the wide name
    // selected below.
    Model("VQ-\xC3\x84", R"("ModelName":{"val":"wide"})");
    EXPECT_TRUE(db.SelectModel(L"VQ-\u00C4"));
    EXPECT_EQ("wide", Item(ITEM_MODEL_NAME));
}

TEST_F(ModelFolder, NamesThatCouldLeaveTheModelFolderDoNotLoad)
{
    // X exists and loads under its plain name, as the end of the test shows, so the refusals
    // before it are due to how the name is spelled.
    Model("X", R"("ModelName":{"val":"X"})");
    CreateDirectoryW((m_folder + L"sub").c_str(), nullptr);
    Write(L"sub\\ModelInfo_Y.json", R"({"ModelName":{"val":"Y"}})");
    for (const char* name : {"..\\X", "../X", "sub\\..\\X", "C:X", "a..b", "\\X", "/X", "\xFF"})
        EXPECT_FALSE(db.LoadModel(name)) << name;
    // The raw string keeps both backslashes and JSON reads them as one, so the base name is ..\X.
    Model("Z", R"("ModelName":{"val":"Z","opt":"..\\X"})");
    EXPECT_FALSE(db.LoadModel("Z"));                     // a base name is checked too
    EXPECT_TRUE(db.LoadModel("X"));
    RemoveDirectoryW((m_folder + L"sub").c_str());
    m_files.insert(m_files.begin(), m_folder + L"sub\\ModelInfo_Y.json");
}

TEST_F(ModelFolder, BufferReadsCopyOnlyWhatFitsWithItsNul)
{
    Model("M", R"("ModelName":{"val":"1234567","opt":"Base"},"DPI":{"val":"12345678","opt":"x"},)"
               R"("Support":{"val":"1"})");
    // M names Base in its option, so this file has to exist for M to load at all.
    Model("Base", R"("ModelName":{"val":"base"})");
    ASSERT_TRUE(db.LoadModel("M"));

    char value[8];
    char option[4];
    // The fill character makes bytes that a call did not write visible in the comparisons.
    std::memset(value, '#', sizeof value);
    // Seven characters and the NUL take exactly the eight bytes given.
    EXPECT_TRUE(db.GetItemText(ITEM_MODEL_NAME, value, sizeof value, nullptr, 0));
    EXPECT_STREQ("1234567", value);

    std::memset(value, '#', sizeof value);
    EXPECT_FALSE(db.GetItemText(ITEM_DPI, value, sizeof value, nullptr, 0));
    // Eight characters would need nine bytes. All eight bytes are compared, since a string
    // comparison would stop at the first NUL and miss leftovers behind it.
    EXPECT_EQ(std::string(8, '\0'), std::string(value, 8));

    std::memset(option, '#', sizeof option);
    EXPECT_FALSE(db.GetItemText(ITEM_MODEL_NAME, value, sizeof value, option, 4));  // "Base" needs 5
    EXPECT_STREQ("1234567", value);                      // the value that fits stays
    EXPECT_EQ(std::string(4, '\0'), std::string(option, 4));

    EXPECT_FALSE(db.GetItemText(ITEM_MODEL_NAME, nullptr, 8, nullptr, 0));
    value[0] = '#';
    EXPECT_FALSE(db.GetItemText(ITEM_MODEL_NAME, value, 0, nullptr, 0));
    EXPECT_EQ('#', value[0]);                            // zero size: nothing written

    // The same option that failed with 4 bytes fits with 5, and the read by key path follows the
    // same rules as the read by id.
    EXPECT_TRUE(db.GetValue("ModelName", value, sizeof value, option, 5));
    EXPECT_STREQ("1234567", value);
    EXPECT_FALSE(db.GetValue("Nothing", value, sizeof value, nullptr, 0));
    // A key that is not found empties the buffer, so the earlier "1234567" does not survive.
    EXPECT_STREQ("", value);

    wchar_t wide[8];
    wchar_t wideOption[5];
    // Sizes here are counts of wide characters, not bytes: 8 for the value and 5 for "Base", each
    // with its NUL.
    EXPECT_TRUE(db.GetItemTextW(ITEM_MODEL_NAME, wide, 8, wideOption, 5));
    EXPECT_STREQ(L"1234567", wide);
    EXPECT_STREQ(L"Base", wideOption);
    EXPECT_FALSE(db.GetItemTextW(ITEM_DPI, wide, 8, nullptr, 0));
    EXPECT_STREQ(L"", wide);
}

TEST_F(ModelFolder, WideBufferCountsCharactersAfterConversion)
{
    // Seven characters, fourteen UTF-8 bytes.
    Model("W", R"("ModelName":{"val":"\u00C4\u00C4\u00C4\u00C4\u00C4\u00C4\u00C4"})");
    ASSERT_TRUE(db.LoadModel("W"));
    wchar_t wide[8];
    // Seven wide characters and the NUL fill the buffer exactly.
    EXPECT_TRUE(db.GetItemTextW(ITEM_MODEL_NAME, wide, 8, nullptr, 0));
    EXPECT_EQ(7u, std::wcslen(wide));
    char narrow[8];
    // The same value needs fifteen bytes as UTF-8 with its NUL, so eight are too few.
    EXPECT_FALSE(db.GetItemText(ITEM_MODEL_NAME, narrow, 8, nullptr, 0));
}

TEST_F(ModelFolder, ItemIntReadsADecimalNumber)
{
    Model("N", R"("ModelName":{"val":"N","DLE_DC4":{"val":"  -12abc","opt":"98"}},"DPI":{"val":"x"},)"
               R"("DeviceInfo":{"CheckCommand":{"val":"3","opt":"long option"}})");
    ASSERT_TRUE(db.LoadModel("N"));
    int value = 77;
    char option[4];
    EXPECT_TRUE(db.GetItemInt(0x00010001, &value, option, sizeof option));
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // -12abc" gives -12.
    EXPECT_EQ(-12, value);
    EXPECT_STREQ("98", option);
    EXPECT_TRUE(db.GetItemInt(ITEM_DPI, &value, nullptr, 0));
    // Text without any digits still counts as found and gives 0, so the result alone does not
    // prove that a number was there.
    EXPECT_EQ(0, value);
    value = 77;
    EXPECT_FALSE(db.GetItemInt(ITEM_DEVICE_ID, &value, option, sizeof option));
    EXPECT_EQ(77, value);                                // not found: unchanged
    EXPECT_FALSE(db.GetItemInt(0xF0020300, &value, option, sizeof option));
    // The call fails, yet the number has been stored: a false result does not mean that the value
    // was left untouched.
    EXPECT_EQ(3, value);                                 // the option does not fit
    EXPECT_STREQ("", option);
}

TEST_F(ModelFolder, NumberValuesReadAsAbsent)
{
    // 203 stands without quotes here; only a string counts as a value, and base K has no DPI to
    // offer instead.
    Model("J", R"("ModelName":{"val":"J","opt":"K"},"DPI":{"val":203})");
    Model("K", R"("ModelName":{"val":"K"})");
    ASSERT_TRUE(db.LoadModel("J"));
    EXPECT_EQ("<absent>", Item(ITEM_DPI));
}

TEST_F(ModelFolder, WidthWithoutANameFollowsTheDefaultOfEachFile)
{
    Model("P", R"("ModelName":{"val":"P","opt":"Q"},"PaperWidth":{"Default":{"val":"80mm"},)"
               R"("80mm":{"Standard":{"PrintableArea":{"val":"512"}}}})");
    Model("Q", R"("ModelName":{"val":"Q"},"PaperWidth":{"60mm":{"Standard":{"PrintableArea":{"val":"420"}}},)"
               R"("Default":{"val":"60mm"}})");
    ASSERT_TRUE(db.LoadModel("P"));
    // 0x103 is the printable area for width 3, which has no name. P's default turns it into
    // PaperWidth/80mm/Standard/PrintableArea, hence 512.
    EXPECT_EQ("512", Item(0x103));
    ASSERT_TRUE(db.LoadModel("Q"));
    // Q's default is 60mm, so the same id now reads 420. The default stands after the widths in
    // this file, so its position does not matter.
    EXPECT_EQ("420", Item(0x103));

    Model("R", R"("ModelName":{"val":"R","opt":"Q"},"PaperWidth":{"80mm":{"Standard":{"PrintableArea":{"val":"512"}}}})");
    ASSERT_TRUE(db.LoadModel("R"));
    // R's own 80mm entry is passed over: the id has no path in R, and in Q it takes Q's 60mm.
    EXPECT_EQ("420", Item(0x103));                       // R has no default: found in Q
}

TEST_F(ModelFolder, ItemSupportAsksTheSupportKeyFirst)
{
    struct Case { const char* deviceInfo; bool supported; };
    const Case cases[] = {
        {R"("DeviceInfo":{"Support":{"val":"1"}})", true},
        {R"("DeviceInfo":{"Support":{"val":"0"}})", false},
        {R"("DeviceInfo":{"Support":{"val":"yes"}})", false},
        {R"("DeviceInfo":{"CheckCommand":{"val":"1"}})", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a model of its own, S0 to S3, so no answer can come from the file of an
        // earlier case.
        std::string name = "S" + std::to_string(n++);
        Model(name, R"("ModelName":{"val":"S"},)" + std::string(c.deviceInfo));
        ASSERT_TRUE(db.LoadModel(name));
        // Only the exact text "1" counts as supported. In the last case CheckCommand is "1" but
        // there is no Support key, and the group id names no item that could answer instead.
        EXPECT_EQ(c.supported, db.IsItemSupported(ITEM_GROUP_DEVICE_INFO)) << c.deviceInfo;
    }

    Model("T", R"("ModelName":{"val":"T"},"DPI":{"val":"180"},"Support":{"val":"1"},)"
               R"("PaperWidth":{"80mm":{"Standard":{"PrintableArea":{"val":"512"}},"Emulation":{"PrintableArea":{"val":"1"}}}},)"
               R"("VQ-z":{"Lumo-Print":{"HVRN":{"val":"0"}},"NetworkPrinter":{"Support":{"val":"0"},"Count":{"val":"2"}}})");
    ASSERT_TRUE(db.LoadModel("T"));
    EXPECT_FALSE(db.IsItemSupported(ITEM_DPI));          // the item itself, "180" is not "1"
    EXPECT_FALSE(db.IsItemSupported(ITEM_DEVICE_ID));
    // Its own value is "0", yet it counts as supported: without a Support key, existence is
    // enough.
    EXPECT_TRUE(db.IsItemSupported(0x501));              // no Support key: the item exists
    EXPECT_TRUE(db.IsItemSupported(0x106));              // its Emulation variant is "1"
    EXPECT_TRUE(db.IsItemSupported(0));                  // top-level Support
    // The Count of "2" does not help, because the Support key beside it decides.
    EXPECT_FALSE(db.IsItemSupported(0x00010600));        // NetworkPrinter/Support "0"
}

TEST_F(ModelFolder, EnumerationListsModelFilesThatAreNotHidden)
{
    Model("Shown", R"("ModelName":{"val":"Shown"})");
    Model("Also", R"("ModelName":{"val":"Also"},"Support":{"val":"1"})");
    Model("Hidden", R"("ModelName":{"val":"Hidden"},"Support":{"val":"0"})");
    Model("Broken", R"("ModelName":)");
    Model("Derived", R"("ModelName":{"val":"Derived","opt":"Missing"})");
    Write(L"modelinfo_Lower.json", R"({"ModelName":{"val":"x"}})");
    Write(L"ModelInfo_Upper.JSON", R"({"ModelName":{"val":"x"}})");
    Write(L"ModelInfo_Twice.json.bak", R"({"ModelName":{"val":"x"}})");
    Write(L"Other.json", R"({"ModelName":{"val":"x"}})");

    // The old entry must disappear: the list is replaced, not extended.
    std::vector<std::string> models{"stale"};
    ASSERT_TRUE(db.EnumerateModels(models));
    // Sorted first, so the test does not rely on the order in which the files are found.
    std::sort(models.begin(), models.end());
    // Derived is listed although its base is missing, so the list does not depend on the base
    // chain. Broken does not parse and Hidden has a top-level Support of "0". Prefix and extension
    // must match in case, which leaves out Lower and Upper.
    EXPECT_EQ((std::vector<std::string>{"Also", "Derived", "Shown"}), models);

    EXPECT_TRUE(db.IsModelAvailable(L"Shown"));
    EXPECT_FALSE(db.IsModelAvailable(L"shown"));
    EXPECT_FALSE(db.IsModelAvailable(L"Hidden"));
    EXPECT_FALSE(db.IsModelAvailable(L"Lower"));
    EXPECT_FALSE(db.IsModelAvailable(nullptr));
    EXPECT_TRUE(db.LoadModel("Hidden"));                 // hidden, yet it loads
}

TEST_F(ModelFolder, EnumerationOfAMissingFolderFails)
{
    // Only the manager is pointed at a folder that was not created; m_folder stays as it was, so
    // TearDown still removes the right one.
    db.SetModelFolder(m_folder + L"none\\");
    std::vector<std::string> models{"stale"};
    EXPECT_FALSE(db.EnumerateModels(models));
    // A failed call empties the list too, so a caller cannot take old names for current ones.
    EXPECT_TRUE(models.empty());
    EXPECT_FALSE(db.IsModelAvailable(L"Shown"));
}
