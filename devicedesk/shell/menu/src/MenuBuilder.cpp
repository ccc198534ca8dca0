/*
 * Turns a menu file into two lists of items, those to show and those whose plug-in reports itself
 * unavailable, and later takes both apart again. ReadMenuItems goes first, since it creates the
 * items and loads and initialises their libraries. ComputeDepths and PruneHeadings both count on a
 * parent standing before its children. FinalizeMenuItems comes last and empties both lists, so no
 * item pointer may be kept beyond it.
 */
#include "shellmenu/MenuBuilder.h"

#include "pageframework/LangResMgr.h"
#include "services/IPluginDataMgr.h"

#include <windows.h>

#include <algorithm>
#include <vector>

// Returns how many items look incomplete in the file. Such an item is counted, yet still goes
// through the later steps and may be shown.
int ReadMenuItems(const std::wstring& path, const MenuSettings& settings, const MenuBuildContext& context,
                  CMenuItemList& shown, CMenuItemList& unavailable, std::vector<std::wstring>* notLoaded)
{
    std::vector<std::wstring> sections = ReadSectionNames(path);
    const size_t n = sections.size();
    int broken = 0;
    size_t lastItem = n;
    for (size_t k = 0; k < n; ++k)
        if (IsItemSection(sections[k]))
            lastItem = k;
    // A file cut inside its last line may have cut the library name of its last item short.
    const bool endsInsideLine = EndsInsideALine(path);
    for (size_t k = 0; k < n; ++k) {
        // Runs for item sections and others alike, so the last call reports 100; with 8 sections
        // the first gives 100 * 1 / 8 = 12.
        if (context.progress)
            context.progress(static_cast<int>((100 * (k + 1)) / n));
        const std::wstring& section = sections[k];
        if (!IsItemSection(section))
            continue;
        std::unique_ptr<CMenuItem> item = ReadItemSection(path, section, settings);

        bool bound = true;
        if (!item->dllName.empty()) {
            bound = false;
            if (item->dll.Load(item->dllName) == 0)
                bound = item->dll.Initialize(context.mainFrame, context.pageArea, context.host) == 0;
        }
        // Damage is tested first, so a library name cut short counts as broken and isn't listed as
        // a library that failed to load. Only the last item gets this treatment, because a cut at
        // the end can't touch earlier ones.
        if (!IsWholeItemSection(path, section) || (!bound && k == lastItem && endsInsideLine))
            ++broken;
        else if (!bound && notLoaded &&
                 std::find_if(notLoaded->begin(), notLoaded->end(), [&](const std::wstring& name) {
                     return ::lstrcmpiW(name.c_str(), item->dllName.c_str()) == 0;
                 }) == notLoaded->end())
            notLoaded->push_back(item->dllName);
        if (bound && !item->IsHeading()) {
            int available = PLUGIN_NOT_LOADED;
            if (item->dll.IsLoaded())
                available = item->dll.CallFunction ? item->dll.CallFunction(6, nullptr) : PLUGIN_NO_FUNCTION;
            // Only this answer sets an item aside, before its name is read. Its library stays
            // initialised until FinalizeMenuItems finalises and frees it.
            if (available == PLUGIN_NOT_AVAILABLE) {
                unavailable.Append(std::move(item));
                continue;
            }
        }

        std::wstring stringKey = ReadItemString(path, section, L"STRING");
        if (!stringKey.empty()) {
            int number = StringKeyNumber(stringKey);
            if (number >= 0 && context.texts)
                item->name = context.texts->GetLangString(LANG_STR, number);
        } else {
            item->name = item->GetMenuName(ReadItemString(path, section, L"MENU_NAME_KEY"));
        }

        if (!item->dllName.empty()) {
            if (item->dll.IsLoaded() && bound)
                shown.Append(std::move(item));
            // else: dropped without a Finalize (it did not initialise), library freed with it
        } else if (item->itemId != 0 || item->parentItemId != 0) {
            shown.Append(std::move(item));
        }
    }
    // A file cut inside the header of an item leaves that item out without a trace in the sections.
    if (EndsInsideSectionHeader(path))
        ++broken;
    return broken;
}

namespace {

// Whether the heading at `index` keeps: the first item after `from` that names it as parent
// decides (a page keeps it, a heading repeats the search below itself).
bool HeadingHasPage(const CMenuItemList& items, int index, int from)
{
    const CMenuItem* heading = items.At(index);
    for (int i = from; i < items.ItemCount(); ++i) {
        const CMenuItem* child = items.At(i);
        if (child->parentItemId != heading->itemId)
            continue;
        if (!child->IsHeading())
            return true;
        return HeadingHasPage(items, i, i + 1);
    }
    return false;
}

}  // namespace

// Take heading 1, heading 2 under it and a page under 2: the search for 1 meets 2, goes on below
// it and finds the page, so both stay. Without the page, 1 goes first and then 2.
void PruneHeadings(CMenuItemList& items)
{
    int i = 0;
    while (i < items.ItemCount()) {
        if (items.At(i)->IsHeading() && !HeadingHasPage(items, i, i + 1)) {
            items.RemoveAt(i);
            continue;
        }
        ++i;
    }
}

// One pass is enough only while parents precede children: a top item at depth 0 gives its child 1
// and the grandchild 2. An item whose parent isn't in the list keeps the depth it had.
void ComputeDepths(CMenuItemList& items)
{
    for (int i = 0; i < items.ItemCount(); ++i) {
        CMenuItem* item = items.At(i);
        if (item->parentItemId == 0)
            continue;
        CMenuItem* parent = items.FindById(item->parentItemId);
        if (parent)
            item->depth = 1 + parent->depth;
    }
}

// Own blocks go in before dependencies, so a block that one listed plug-in owns and another needs
// gets its owner's info and defaults; the second pass then finds it and leaves it alone.
void RegisterPluginData(CMenuItemList& items, IPluginDataMgr* store)
{
    if (!store)
        return;
    // Own blocks.
    for (auto& entry : items.Items()) {
        CMenuItem* item = entry.get();
        if (item->dllName.empty())
            continue;
        PluginDataInfo info = {};
        if (item->dll.IsLoaded())
            item->dll.GetPluginInfo(&info);
        if (store->FindIndex(info.id) == -1) {
            PluginDataRecord record = {info.id, info.version, 0, info.size};
            if (store->AddData(&record) == 0 && item->dll.IsLoaded())
                item->dll.SetDefaltDataToPluginDataMgr(info.id);
        }
    }
    // Blocks the plug-ins depend on.
    for (auto& entry : items.Items()) {
        CMenuItem* item = entry.get();
        if (item->dllName.empty() || !item->dll.IsLoaded())
            continue;
        // Asked twice: the call with null yields the count, the second fills a list of that
        // length.
        int count = 0;
        item->dll.GetDependPluginData(nullptr, &count);
        if (count <= 0)
            continue;
        std::vector<PluginDataInfo> list(static_cast<size_t>(count), PluginDataInfo{0, 0, 0});
        item->dll.GetDependPluginData(list.data(), &count);
        if (count > static_cast<int>(list.size()))
            count = static_cast<int>(list.size());  // never read past what we handed over
        for (int i = 0; i < count; ++i) {
            if (store->FindIndex(list[i].id) != -1)
                continue;
            if (store->AddDataFromInfo(&list[i]) == 0)
                item->dll.SetDefaltDataToPluginDataMgr(list[i].id);
        }
    }
}

// Every Finalize runs before beforeFree and every Free after it, so the code of all the libraries
// is still loaded while any of them shuts down.
void FinalizeMenuItems(CMenuItemList& shown, CMenuItemList& unavailable, const std::function<void()>& beforeFree)
{
    for (CMenuItemList* list : {&shown, &unavailable}) {
        for (auto& entry : list->Items())
            if (entry->dll.IsLoaded() && entry->dll.Finalize)
                entry->dll.Finalize();
    }
    if (beforeFree)
        beforeFree();
    for (CMenuItemList* list : {&shown, &unavailable}) {
        for (auto& entry : list->Items())
            entry->dll.Free();
        list->Clear();
    }
}
