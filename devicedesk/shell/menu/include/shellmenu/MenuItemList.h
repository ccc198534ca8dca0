#pragma once
// The tree menu's shown items in menu order, as the panes and the batch save reach them.
// The list owns its items.
#include "pageframework/MenuItemFunctions.h"
#include "shellmenu/CMenuItem.h"

#include <memory>
#include <vector>

class CMenuItemList : public IMenuItemFunctions {
public:
    int ItemCount() const override { return static_cast<int>(items_.size()); }
    PFN_FORMVIEWDLL_CallFunction ItemCallFunction(int index) const override;

    CMenuItem* At(int index) const;
    // The first item with this ITEMID, or null; its position in `index` when given.
    CMenuItem* FindById(int itemId, int* index = nullptr) const;
    int IndexOf(const CMenuItem* item) const;

    void Append(std::unique_ptr<CMenuItem> item) { items_.push_back(std::move(item)); }
    void RemoveAt(int index);
    std::vector<std::unique_ptr<CMenuItem>>& Items() { return items_; }
    const std::vector<std::unique_ptr<CMenuItem>>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<CMenuItem>> items_;
};
