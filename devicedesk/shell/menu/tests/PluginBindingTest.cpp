// Reading a menu file with plug-ins: which items are kept, which plug-ins are asked what,
// the registration of their data blocks, and finalising them.
#include "CPluginDataMgr.h"
#include "shellmenu/MenuBuilder.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class PluginBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_ = folder_.File(L"calls.log");
        ::SetEnvironmentVariableW(L"FAKE_PLUGIN_LOG", log_.c_str());
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"FAKE_PLUGIN_LOG", nullptr); }

    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_.c_str());
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    bool Called(const std::string& line) const
    {
        for (const std::string& l : Calls())
            if (l == line)
                return true;
        return false;
    }

    std::wstring WriteMenu(const std::string& text) { return folder_.WriteFile(L"MENUITEM.DAT", text); }

    testkit::TempFolder folder_;
    std::wstring log_;
};

const char kMenu[] =
    "[SETTINGS]\r\nMENU_ITEM_WIDTH=180\r\n"
    "[MENUITEM_1]\r\nITEMID=1\r\nSELECTING=0\r\n"
    "[MENUITEM_2]\r\nITEMID=2\r\nSELECTING=1\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=FakePageA.dll\r\n"
    "[OTHER]\r\nKEY=1\r\n"
    "[MENUITEM_3]\r\nITEMID=3\r\nSELECTING=1\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=FakeUnavailable.dll\r\n"
    "[MENUITEM_4]\r\nITEMID=4\r\nSELECTING=1\r\nUSE_DLL_NAME=FakeNoDepend.dll\r\n"
    "[MENUITEM_5]\r\nITEMID=5\r\nSELECTING=1\r\nUSE_DLL_NAME=FakeInitFails.dll\r\n"
    "[MENUITEM_6]\r\nITEMID=6\r\nSELECTING=1\r\nUSE_DLL_NAME=FakeNamed.dll\r\nMENU_NAME_KEY=KEY6\r\n"
    "[MENUITEM_7]\r\nITEMID=7\r\nSELECTING=1\r\nUSE_DLL_NAME=Missing.dll\r\n"
    "[MENUITEM_8]\r\nITEMID=0\r\nSELECTING=1\r\n"
    "[MENUITEM_9]\r\nITEMID=9\r\nSELECTING=1\r\nUSE_DLL_NAME=FakePageB.dll\r\n";

}  // namespace

TEST_F(PluginBinding, ItemsThatLoadInitialiseAndAreAvailableAreShown)
{
    std::wstring path = WriteMenu(kMenu);
    MenuSettings settings = ReadMenuSettings(path);
    EXPECT_EQ(180, settings.itemWidth);
    CMenuItemList shown, unavailable;
    MenuBuildContext context;
    std::vector<int> progress;
    context.progress = [&](int p) { progress.push_back(p); };
    ReadMenuItems(path, settings, context, shown, unavailable);

    std::vector<int> ids;
    for (auto& item : shown.Items())
        ids.push_back(item->itemId);
    EXPECT_EQ((std::vector<int>{1, 2, 6, 9}), ids);
    ASSERT_EQ(1, unavailable.ItemCount());
    EXPECT_EQ(3, unavailable.At(0)->itemId);
    EXPECT_TRUE(unavailable.At(0)->dll.IsLoaded());
    EXPECT_EQ(L"Named by FakeNamed", shown.At(2)->name);
    EXPECT_EQ(100, progress.back());
    EXPECT_EQ(11u, progress.size());  // every section counts

    EXPECT_TRUE(Called("FakePageA CallFunction 6"));
    EXPECT_TRUE(Called("FakeInitFails Initialize 0"));
    // Dropped after a failed initialisation: no Finalize. Missing GetDependPluginData: not loaded.
    EXPECT_FALSE(Called("FakeInitFails Finalize 0"));
    EXPECT_FALSE(Called("FakeInitFails CallFunction 6"));
    EXPECT_FALSE(Called("FakeNoDepend Initialize 0"));

    FinalizeMenuItems(shown, unavailable);
    EXPECT_TRUE(Called("FakePageA Finalize 0"));
    EXPECT_TRUE(Called("FakeUnavailable Finalize 0"));
    EXPECT_EQ(0, shown.ItemCount());
    EXPECT_EQ(0, unavailable.ItemCount());
}

TEST_F(PluginBinding, DataBlocksAreRegisteredOnceWithTheirDefaults)
{
    std::wstring path = WriteMenu(kMenu);
    CMenuItemList shown, unavailable;
    ReadMenuItems(path, ReadMenuSettings(path), MenuBuildContext(), shown, unavailable);

    CPluginDataMgr store;
    PluginDataRecord existing = {0x1007A, 0x10000, 0, 100};  // FakeNamed's id is already held
    ASSERT_EQ(0, store.AddData(&existing));
    RegisterPluginData(shown, &store);

    EXPECT_NE(-1, store.FindIndex(0x10077));
    EXPECT_NE(-1, store.FindIndex(0x10078));
    EXPECT_NE(-1, store.FindIndex(0x10099));  // FakePageB depends on it
    EXPECT_TRUE(Called("FakePageA SetDefaltDataToPluginDataMgr 65655"));
    EXPECT_TRUE(Called("FakePageB SetDefaltDataToPluginDataMgr 65689"));
    EXPECT_FALSE(Called("FakeNamed SetDefaltDataToPluginDataMgr 65658"));
    EXPECT_EQ(-1, store.FindIndex(0x10079));  // the unavailable plug-in is not registered
    FinalizeMenuItems(shown, unavailable);
}

TEST_F(PluginBinding, OptionalExportsAreFoundOnlyUnderTheirPlainNames)
{
    CMenuDLLProc decorated;
    ASSERT_EQ(0, decorated.Load(L"FakeDecorated.dll"));
    EXPECT_EQ(nullptr, decorated.CheckMenuState);
    EXPECT_NE(nullptr, decorated.CallFunction);
    EXPECT_EQ(-7, decorated.GetMenuName(nullptr, 0, nullptr, 0, nullptr));

    CMenuDLLProc missing;
    EXPECT_EQ(-1, missing.Load(L"FakeNoDepend.dll"));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(nullptr, missing.Module());
    EXPECT_EQ(nullptr, missing.Initialize);
    EXPECT_EQ(-1, missing.GetMenuName(nullptr, 0, nullptr, 0, nullptr));
}

namespace {

// A menu as the shipped ones are laid out: headings named by STRING, pages with their library
// before their STRING.
const char kWholeMenu[] =
    "[SETTINGS]\r\nMENU_ITEM_WIDTH=180\r\n\r\n"
    "[MENUITEM_1]\r\nITEMID=1\r\nSELECTING=0\r\nSTRING=MENU_ITEM_STR_1\r\nFONT_BOLD=1\r\n\r\n"
    "[MENUITEM_2]\r\nITEMID=2\r\nSELECTING=1\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=FakePageA.dll\r\nSTRING=MENU_ITEM_STR_2\r\n\r\n"
    "[MENUITEM_3]\r\nITEMID=3\r\nSELECTING=0\r\nSTRING=MENU_ITEM_STR_3\r\nFONT_BOLD=1\r\n\r\n"
    "[MENUITEM_4]\r\nITEMID=4\r\nSELECTING=1\r\nPARENTITEMID=3\r\nUSE_DLL_NAME=FakeUnavailable.dll\r\nSTRING=MENU_ITEM_STR_4\r\n\r\n"
    "[MENUITEM_9]\r\nITEMID=9\r\nSELECTING=1\r\nPARENTITEMID=3\r\nUSE_DLL_NAME=FakePageB.dll\r\nSTRING=MENU_ITEM_STR_9\r\n";

}  // namespace

// A menu file cut anywhere inside an item is counted as not read whole, wherever the cut leaves
// the item without what makes it (its id, its kind, a heading's name, a page's library); a file
// cut between items reads as the shorter menu it is. A plug-in that a whole item names and that
// does not load or initialise is no cut: it is named apart; one that answers "not available" is
// neither.
TEST_F(PluginBinding, ItemsCutAreCountedAndLibrariesNotLoadedNamed)
{
    const std::string whole = kWholeMenu;
    auto brokenIn = [&](const std::string& text) {
        std::wstring path = WriteMenu(text);
        CMenuItemList shown, unavailable;
        int broken = ReadMenuItems(path, ReadMenuSettings(path), MenuBuildContext(), shown, unavailable);
        FinalizeMenuItems(shown, unavailable);
        return broken;
    };
    EXPECT_EQ(0, brokenIn(whole));

    // Where a cut must be said: from just inside an item's header to the end of a heading's
    // STRING or to the first character of a page's library (a shorter library name may still
    // load, and a page may be named by its plug-in instead of STRING). Where it must not: at the
    // line ends and blank line between two items.
    std::vector<std::pair<size_t, size_t>> mustSay;
    std::vector<std::pair<size_t, size_t>> between;
    for (size_t header = whole.find("[MENUITEM_"); header != std::string::npos;
         header = whole.find("[MENUITEM_", header + 1)) {
        const size_t next = whole.find("[MENUITEM_", header + 1);
        const size_t end = next == std::string::npos ? whole.size() : next;
        const size_t library = whole.find("USE_DLL_NAME=", header);
        if (library != std::string::npos && library < end) {
            mustSay.emplace_back(header + 1, library + 13 + 1);
        } else {
            const size_t string = whole.find("STRING=", header);
            mustSay.emplace_back(header + 1, whole.find("\r\n", string));
        }
        size_t lastLineEnd = end;
        while (lastLineEnd > header && (whole[lastLineEnd - 1] == '\r' || whole[lastLineEnd - 1] == '\n'))
            --lastLineEnd;
        between.emplace_back(lastLineEnd + 2, end);  // after the item's last line end
    }
    int said = 0;
    for (size_t cut = whole.find("[MENUITEM_") + 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes, ending \"" + whole.substr(cut - 12, 12) + "\"");
        const int broken = brokenIn(whole.substr(0, cut));
        for (const auto& zone : mustSay)
            if (cut >= zone.first && cut <= zone.second - 1)
                EXPECT_LT(0, broken);
        for (const auto& zone : between)
            if (cut >= zone.first && cut <= zone.second)
                EXPECT_EQ(0, broken);
        said += broken > 0;
    }
    EXPECT_LT(0, said);

    // Items whose plug-in does not load or initialise, each on its own after the whole menu: the
    // file is whole, and the library is named.
    const struct {
        const char* library;
        bool loads;
    } libraries[] = {
        {"Missing.dll", false},
        {"FakeInitFails.dll", false},
        {"FakeNoDepend.dll", false},  // lacks an export every page has
        {"FakeUnavailable.dll", true},
        {"FakePageA.dll", true},
    };
    for (const auto& c : libraries) {
        SCOPED_TRACE(c.library);
        auto item = [&](const std::string& n) {
            return "\r\n[MENUITEM_" + n + "]\r\nITEMID=" + n + "\r\nSELECTING=1\r\nUSE_DLL_NAME=" + c.library +
                   "\r\nSTRING=MENU_ITEM_STR_7\r\n";
        };
        // Twice, the second time as the last item: each library is named once.
        std::wstring path = WriteMenu(whole + item("7") + item("8"));
        CMenuItemList shown, unavailable;
        std::vector<std::wstring> notLoaded;
        EXPECT_EQ(0, ReadMenuItems(path, ReadMenuSettings(path), MenuBuildContext(), shown, unavailable, &notLoaded));
        FinalizeMenuItems(shown, unavailable);
        const std::string name = c.library;
        EXPECT_EQ(c.loads ? std::vector<std::wstring>() : std::vector<std::wstring>{std::wstring(name.begin(), name.end())},
                  notLoaded);
    }
}
