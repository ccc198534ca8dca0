#pragma once
// One node of the tree menu: a heading (SELECTING 0) or a page item, read from a section of
// the menu file, with the binding of its plug-in library.
#include "shellmenu/CMenuDLLProc.h"

#include <windows.h>
#include <string>

class CMenuItem {
public:
    CMenuItem() = default;
    virtual ~CMenuItem() = default;

    // The plug-in's menu name for `key`: asks for the length first, then for the text;
    // empty when not loaded or when either answer is not as expected.
    std::wstring GetMenuName(const std::wstring& key);
    std::wstring GetItemName() const { return name; }
    std::wstring GetDllName() const { return dllName; }
    bool IsHeading() const { return selecting == 0; }

    int itemId = 0;
    std::wstring name;
    int selecting = 0;
    int parentItemId = 0;
    std::wstring dllName;
    int fontBold = 0;
    int fontSize = 0;
    int depth = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF selectedTextColor = RGB(0, 0, 0);
    CMenuDLLProc dll;
    bool selected = false;

private:
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;
};
