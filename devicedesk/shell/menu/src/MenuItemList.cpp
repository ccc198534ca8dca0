/*
 * Finds menu items by position, id or address and removes them by position, answering nullptr or
 * -1 for a miss. The list keeps ownership, so a pointer it hands out dangles once RemoveAt erases
 * that item.
 */
#include "shellmenu/MenuItemList.h"

PFN_FORMVIEWDLL_CallFunction CMenuItemList::ItemCallFunction(int index) const
{
    CMenuItem* item = At(index);
    if (!item || !item->dll.IsLoaded())
        return nullptr;
    return item->dll.CallFunction;
}

CMenuItem* CMenuItemList::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

CMenuItem* CMenuItemList::FindById(int itemId, int* index) const
{
    // With duplicate ids the first item wins; on a miss *index keeps its old value.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->itemId == itemId) {
            if (index)
                *index = static_cast<int>(i);
            return items_[i].get();
        }
    }
    return nullptr;
}

int CMenuItemList::IndexOf(const CMenuItem* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

void CMenuItemList::RemoveAt(int index)
{
    // Later items move down one place, so indexes past this one go stale.
    if (index >= 0 && index < static_cast<int>(items_.size()))
        items_.erase(items_.begin() + index);
}
