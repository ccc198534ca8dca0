#pragma once
// Building the menu from a menu file: reading the item sections while loading and
// initialising their plug-ins, leaving out what is not available, pruning headings without
// pages, computing the depths, and registering the plug-ins' data blocks in the store.
#include "shellmenu/MenuFile.h"
#include "shellmenu/MenuItemList.h"

#include <functional>
#include <string>
#include <vector>

class CLangResMgr;
class IPluginDataMgr;
struct HostDataBlock;

struct MenuBuildContext {
    HWND mainFrame = nullptr;
    HWND pageArea = nullptr;
    HostDataBlock* host = nullptr;
    const CLangResMgr* texts = nullptr;              // "MENU_ITEM" strings; null: names stay empty
    std::function<void(int percent)> progress;      // may be empty
};

// Reads every item section of `path` into `shown` and `unavailable` (both in file order). The
// result is the number of item sections that were not whole (IsWholeItemSection), and one more
// for a file that ends inside a section header or inside the library name of its last item: 0
// for a menu file read whole. The libraries of whole items that did not load or initialise go
// to `notLoaded` (each once, in file order) when it is given: the file is whole, the library is
// not.
int ReadMenuItems(const std::wstring& path, const MenuSettings& settings, const MenuBuildContext& context,
                  CMenuItemList& shown, CMenuItemList& unavailable, std::vector<std::wstring>* notLoaded = nullptr);

// Removes every heading that has no page item below it (see the menu file's rules).
void PruneHeadings(CMenuItemList& items);

// Depth of each item: 1 + the depth of its parent (the first item with its PARENTITEMID).
void ComputeDepths(CMenuItemList& items);

// Registers the data blocks of the shown items' plug-ins and of what they depend on.
void RegisterPluginData(CMenuItemList& items, IPluginDataMgr* store);

// Finalises the plug-ins of both lists (shown first), runs `beforeFree` (the host destroys
// what windows of theirs are left), then frees the libraries and deletes the items.
void FinalizeMenuItems(CMenuItemList& shown, CMenuItemList& unavailable,
                       const std::function<void()>& beforeFree = std::function<void()>());
