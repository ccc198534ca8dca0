// The menu files: the file of each start mode, item names, pruning of headings and depths.
#include "shellmenu/MenuBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of a test menu: selecting 0 makes a heading and 1 a page, and parent names another row's
// id, 0 in the rows at the top level. Row order matters, because it becomes the list order.
struct Node {
    int id;
    int selecting;
    int parent;
};

CMenuItemList MakeList(const std::vector<Node>& nodes)
{
    CMenuItemList list;
    for (const Node& n : nodes) {
        auto item = std::make_unique<CMenuItem>();
        item->itemId = n.id;
        item->selecting = n.selecting;
        item->parentItemId = n.parent;
        list.Append(std::move(item));
    }
    return list;
}

std::vector<int> Ids(const CMenuItemList& list)
{
    std::vector<int> ids;
    for (auto& item : list.Items())
        ids.push_back(item->itemId);
    return ids;
}

}  // namespace

TEST(MenuFile, FileOfEachStartMode)
{
    struct Case {
        int mode;
        const wchar_t* file;
    } cases[] = {
        {0, L"MENUITEM.DAT"},          {1, L"MENUITEM_LOGO.DAT"},     {2, L"MENUITEM_PRNCTRL.DAT"},
        {3, L"MENUITEM_REMOTE.DAT"},   {4, L"MENUITEM_SAVEFILE.DAT"}, {5, L"MENUITEM_COUPON.DAT"},
        {6, L"MENUITEM_SAVEFILE.DAT"}, {7, L"MENUITEM.DAT"},          {100, L"MENUITEM_WDR_5.DAT"},
        {110, L"MENUITEM_WDR_5_LOGO.DAT"}, {-1, L"MENUITEM.DAT"},
    };
    // Modes 7 and -1 check the fallback: both give the plain MENUITEM.DAT, as mode 0 does.
    for (const Case& c : cases)
        EXPECT_STREQ(c.file, MenuFileName(c.mode)) << c.mode;
}

TEST(MenuFile, NumberOfTheStringKey)
{
    // The key holds several underscores, so the number is what follows the last one; a key without
    // any gives -1.
    EXPECT_EQ(5, StringKeyNumber(L"MENU_ITEM_STR_5"));
    EXPECT_EQ(12, StringKeyNumber(L"X_12"));
    EXPECT_EQ(-1, StringKeyNumber(L"NOUNDERSCORE"));
}

TEST(MenuTree, HeadingsWithoutPagesArePruned)
{
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        std::vector<int> kept;
    } cases[] = {
        {"heading with a page", {{1, 0, 0}, {2, 1, 1}}, {1, 2}},
        {"heading without children", {{1, 0, 0}, {2, 1, 0}}, {2}},
        {"child before its heading does not count", {{2, 1, 1}, {1, 0, 0}}, {2}},
        {"first child an empty heading, a later page", {{1, 0, 0}, {3, 0, 1}, {2, 1, 1}}, {2}},
        {"nested heading with a page", {{1, 0, 0}, {3, 0, 1}, {4, 1, 3}}, {1, 3, 4}},
        {"two empty headings in a row", {{1, 0, 0}, {5, 0, 0}, {2, 1, 0}}, {2}},
    };
    for (auto& c : cases) {
        CMenuItemList list = MakeList(c.nodes);
        // Pruning works on the list in place. In the fourth case heading 1 is followed by empty
        // heading 3 and then page 2: both headings go, although page 2 names 1 as its parent, and
        // the page itself stays. In the nested case page 4 keeps heading 3, which in turn keeps
        // heading 1.
        PruneHeadings(list);
        EXPECT_EQ(c.kept, Ids(list)) << c.what;
    }
}

TEST(MenuTree, DepthFollowsTheFirstItemOfTheParentId)
{
    CMenuItemList list = MakeList({{1, 0, 0}, {2, 1, 1}, {3, 0, 1}, {4, 1, 3}, {5, 1, 42}, {6, 1, 4}});
    ComputeDepths(list);
    std::vector<int> depths;
    for (auto& item : list.Items())
        depths.push_back(item->depth);
    // Each depth is the parent's plus one: 3 lies under 1 (depth 1), 4 under 3 (2) and 6 under 4
    // (3). Item 5 names parent 42, which is not in the list, and so counts as top level with 0.
    EXPECT_EQ((std::vector<int>{0, 1, 1, 2, 0, 3}), depths);
}
