#pragma once
// The menu files: which file a start mode reads, the menu's layout settings, the title, and
// the keys of one item section. Read with the profile functions.
#include "shellmenu/CMenuItem.h"

#include <memory>
#include <string>
#include <vector>

// [SETTINGS] of a menu file.
struct MenuSettings {
    int levelIndent[5] = {6, 12, 24, 24, 24};
    int itemHeight = -1;
    int itemWidth = -1;
    std::wstring backgroundBitmap;
    std::wstring itemSelectedBitmap;
    std::wstring itemSelectingBitmap;
    int bitmapStretch = 0;
    int bitmapTransparent = 0;
    int fontSize = -1;
    COLORREF textColor = RGB(0, 0, 0);        // any part below 0 in the file: black
    COLORREF selectedTextColor = RGB(0, 0, 0);
};

// [APP_SETTING] of a menu file.
struct MenuTitle {
    std::wstring title;
    int addVersion = 0;
};

// The menu file of a start mode (MENUITEM.DAT for any mode it does not name).
const wchar_t* MenuFileName(int startMode);

MenuSettings ReadMenuSettings(const std::wstring& path);
MenuTitle ReadMenuTitle(const std::wstring& path);
// The names of every section of the file, in file order.
std::vector<std::wstring> ReadSectionNames(const std::wstring& path);
bool IsItemSection(const std::wstring& section);
// Whether the file holds any item section: a missing, empty, damaged or unreadable menu file
// holds none.
bool HasItemSections(const std::wstring& path);
// Whether item section `section` is whole: it gives its ITEMID and SELECTING as numbers, a
// heading (SELECTING 0) its STRING, a page item its USE_DLL_NAME, and a STRING ends in '_' and
// a decimal number. A file cut inside an item leaves that item without one of these.
bool IsWholeItemSection(const std::wstring& path, const std::wstring& section);
// Whether the file's last line is a section header without its closing ']' (a file cut inside
// the header of its next item, which the profile functions leave out without a word).
bool EndsInsideSectionHeader(const std::wstring& path);
// Whether the file's last line has no line end (a file cut inside it; one written whole ends
// each of its lines).
bool EndsInsideALine(const std::wstring& path);
// A new item with the keys of `section`; colours from its own keys or the menu's defaults.
// Its name is left empty (see ItemNameFromString) and its plug-in is not loaded.
std::unique_ptr<CMenuItem> ReadItemSection(const std::wstring& path, const std::wstring& section,
                                           const MenuSettings& settings);
// The STRING key of a section ("" when absent) and its MENU_NAME_KEY.
std::wstring ReadItemString(const std::wstring& path, const std::wstring& section, const wchar_t* key);
// The number that names an item's text: the decimal text after the last '_' of STRING;
// -1 when there is no '_' (the name is then empty).
int StringKeyNumber(const std::wstring& stringKey);
