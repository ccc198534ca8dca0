/*
 * Reads the menu description through the Windows profile functions, which take the path on every
 * call, so no file stays open between reads. Those functions don't tell a cut file from a whole
 * one, so a second group of checks looks for missing keys and at the raw bytes of the file's end.
 * Missing input gives fallbacks, empty text or false rather than an error.
 */
#include "shellmenu/MenuFile.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// The fallback applies to a missing key; text that isn't a number comes back as 0. The cast turns
// the unsigned result back into a negative one such as -1.
int ReadInt(const std::wstring& path, const wchar_t* section, const wchar_t* key, int fallback)
{
    return static_cast<int>(::GetPrivateProfileIntW(section, key, fallback, path.c_str()));
}

// A missing key and an empty one look alike here. Values beyond 1023 characters are cut to fit.
std::wstring ReadText(const std::wstring& path, const wchar_t* section, const wchar_t* key)
{
    wchar_t buffer[1024] = L"";
    ::GetPrivateProfileStringW(section, key, L"", buffer, 1024, path.c_str());
    return buffer;
}

// A colour of three keys; any part below 0 gives `fallback`.
COLORREF ReadColor(const std::wstring& path, const wchar_t* section, const std::wstring& prefix, COLORREF fallback)
{
    int r = ReadInt(path, section, (prefix + L"_R").c_str(), -1);
    int g = ReadInt(path, section, (prefix + L"_G").c_str(), -1);
    int b = ReadInt(path, section, (prefix + L"_B").c_str(), -1);
    if (r < 0 || g < 0 || b < 0)
        return fallback;
    // The mask keeps the low byte, so 300 becomes 44.
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

}  // namespace

// Gives a name without a folder. The profile functions look for such a name in the Windows
// directory, so a folder belongs in front before the readers get it.
const wchar_t* MenuFileName(int startMode)
{
    switch (startMode) {
    case 1: return L"MENUITEM_LOGO.DAT";
    case 2: return L"MENUITEM_PRNCTRL.DAT";
    case 3: return L"MENUITEM_REMOTE.DAT";
    case 4: return L"MENUITEM_SAVEFILE.DAT";
    case 5: return L"MENUITEM_COUPON.DAT";
    case 6: return L"MENUITEM_SAVEFILE.DAT";
    case 100: return L"MENUITEM_WDR_5.DAT";
    case 110: return L"MENUITEM_WDR_5_LOGO.DAT";
    default: return L"MENUITEM.DAT";
    }
}

MenuSettings ReadMenuSettings(const std::wstring& path)
{
    MenuSettings s;
    const wchar_t* sec = L"SETTINGS";
    static const int defaults[5] = {6, 12, 24, 24, 24};
    for (int i = 0; i < 5; ++i) {
        wchar_t key[32];
        std::swprintf(key, 32, L"LEVEL%d_INDENT", i + 1);
        s.levelIndent[i] = ReadInt(path, sec, key, defaults[i]);
    }
    s.itemHeight = ReadInt(path, sec, L"MENU_ITEM_HEIGHT", -1);
    s.itemWidth = ReadInt(path, sec, L"MENU_ITEM_WIDTH", -1);
    s.backgroundBitmap = ReadText(path, sec, L"BACKGROUND_BITMAP");
    s.itemSelectedBitmap = ReadText(path, sec, L"ITEM_SELECTED_BITMAP");
    s.itemSelectingBitmap = ReadText(path, sec, L"ITEM_SELECTING_BITMAP");
    s.bitmapStretch = ReadInt(path, sec, L"ITEM_BITMAP_STRETCH", 0);
    s.bitmapTransparent = ReadInt(path, sec, L"ITEM_BITMAP_BK_TRANSPARENT", 0);
    s.fontSize = ReadInt(path, sec, L"DEFALT_FONT_SIZE", -1);
    s.textColor = ReadColor(path, sec, L"DEFALT_FONT_COLOR", RGB(0, 0, 0));
    s.selectedTextColor = ReadColor(path, sec, L"SELECT_FONT_COLOR", RGB(0, 0, 0));
    return s;
}

MenuTitle ReadMenuTitle(const std::wstring& path)
{
    MenuTitle t;
    t.title = ReadText(path, L"APP_SETTING", L"TITLE");
    t.addVersion = ReadInt(path, L"APP_SETTING", L"TITLE_ADD_VERSION", 0);
    return t;
}

std::vector<std::wstring> ReadSectionNames(const std::wstring& path)
{
    // A list that doesn't fit comes back as size minus 2, so with 520 characters a result of 518
    // makes the buffer grow to 780 and the call repeat; 517 is accepted.
    std::vector<wchar_t> buffer(520);
    for (;;) {
        DWORD got = ::GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
        if (got + 2 < buffer.size())
            break;
        buffer.assign(buffer.size() + 260, L'\0');
    }
    std::vector<std::wstring> names;
    // A null follows each name and an empty name ends the list, so a missing file yields no names.
    for (const wchar_t* p = buffer.data(); *p; p += std::wcslen(p) + 1)
        names.emplace_back(p);
    return names;
}

bool IsItemSection(const std::wstring& section)
{
    return section.compare(0, 9, L"MENUITEM_") == 0;
}

bool HasItemSections(const std::wstring& path)
{
    const std::vector<std::wstring> sections = ReadSectionNames(path);
    return std::any_of(sections.begin(), sections.end(), IsItemSection);
}

namespace {

// The key's text, or false when the section lacks the key or gives it empty.
bool ReadGiven(const std::wstring& path, const std::wstring& section, const wchar_t* key, std::wstring& text)
{
    text = ReadText(path, section.c_str(), key);
    return !text.empty();
}

bool IsDecimal(const std::wstring& text)
{
    // Takes one leading minus, so -12 passes, while a lone minus, an empty text and +5 fail.
    size_t digits = text.compare(0, 1, L"-") == 0 ? 1 : 0;
    return text.size() > digits && text.find_first_not_of(L"0123456789", digits) == std::wstring::npos;
}

}  // namespace

// Works on the text of the keys, because ReadInt would turn a missing or garbled SELECTING into 0
// and a damaged page would pass for a heading. A heading must have STRING; a page may do without
// it, but needs a library.
bool IsWholeItemSection(const std::wstring& path, const std::wstring& section)
{
    std::wstring id, selecting, string, library;
    if (!ReadGiven(path, section, L"ITEMID", id) || !IsDecimal(id) ||
        !ReadGiven(path, section, L"SELECTING", selecting) || !IsDecimal(selecting))
        return false;
    const bool heading = std::wcstol(selecting.c_str(), nullptr, 10) == 0;
    if (ReadGiven(path, section, L"STRING", string)) {
        const size_t underscore = string.rfind(L'_');
        if (underscore == std::wstring::npos || !IsDecimal(string.substr(underscore + 1)))
            return false;
    } else if (heading) {
        return false;
    }
    return heading || ReadGiven(path, section, L"USE_DLL_NAME", library);
}

namespace {

// The last bytes of the file (its ASCII marks only, for a UTF-16 file): enough for its last line.
std::vector<unsigned char> ReadTail(const std::wstring& path)
{
    const LONGLONG kTail = 1024;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    LARGE_INTEGER size = {};
    unsigned char bom[2] = {};
    DWORD got = 0;
    std::vector<unsigned char> tail;
    if (::GetFileSizeEx(file, &size) && ::ReadFile(file, bom, 2, &got, nullptr)) {
        const bool wide = got == 2 && bom[0] == 0xFF && bom[1] == 0xFE;
        LONGLONG from = size.QuadPart > kTail ? size.QuadPart - kTail : 0;
        // Keeps the start on a whole UTF-16 unit: a file of 3000 bytes is read from 1976, one of
        // 3001 bytes from 1978 instead of 1977.
        if (wide && from % 2 != 0)
            ++from;
        LARGE_INTEGER at = {};
        at.QuadPart = from;
        tail.resize(static_cast<size_t>(size.QuadPart - from));
        if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
            !::ReadFile(file, tail.data(), static_cast<DWORD>(tail.size()), &got, nullptr))
            got = 0;
        tail.resize(got);
        if (wide) {
            std::vector<unsigned char> narrow;
            // Without the x, U+015B, whose low byte is 0x5B, would pass for an opening bracket. An
            // odd last byte is left out.
            for (size_t i = 0; i + 1 < tail.size(); i += 2)
                narrow.push_back(tail[i + 1] == 0 ? tail[i] : 'x');  // only the ASCII marks count
            tail.swap(narrow);
        }
    }
    ::CloseHandle(file);
    return tail;
}

}  // namespace

bool EndsInsideSectionHeader(const std::wstring& path)
{
    const std::vector<unsigned char> tail = ReadTail(path);
    // Steps back to the start of the last line. A file ending in [MENUITEM_3 gives true, one
    // ending in [MENUITEM_3] false, and after a final line break nothing is left to test.
    size_t line = tail.size();
    while (line > 0 && tail[line - 1] != '\n')
        --line;
    while (line < tail.size() && (tail[line] == ' ' || tail[line] == '\t'))
        ++line;
    return line < tail.size() && tail[line] == '[' &&
           std::find(tail.begin() + static_cast<std::ptrdiff_t>(line), tail.end(), ']') == tail.end();
}

// True as well for a complete file whose last line has no line break, so ReadMenuItems takes it as
// damage only together with a library that doesn't bind.
bool EndsInsideALine(const std::wstring& path)
{
    const std::vector<unsigned char> tail = ReadTail(path);
    return !tail.empty() && tail.back() != '\n' && tail.back() != '\r';
}

// Copies plain values only: the library isn't loaded here, and the name is left to ReadMenuItems,
// which may have to ask the plug-in for it. Colours the item lacks come from the menu's settings.
std::unique_ptr<CMenuItem> ReadItemSection(const std::wstring& path, const std::wstring& section,
                                           const MenuSettings& settings)
{
    auto item = std::make_unique<CMenuItem>();
    const wchar_t* sec = section.c_str();
    item->itemId = ReadInt(path, sec, L"ITEMID", 0);
    item->selecting = ReadInt(path, sec, L"SELECTING", 0);
    item->parentItemId = ReadInt(path, sec, L"PARENTITEMID", 0);
    item->dllName = ReadText(path, sec, L"USE_DLL_NAME");
    item->fontBold = ReadInt(path, sec, L"FONT_BOLD", 0);
    item->fontSize = ReadInt(path, sec, L"FONT_SIZE", 0);
    item->textColor = ReadColor(path, sec, L"FONT_COLOR", settings.textColor);
    item->selectedTextColor = ReadColor(path, sec, L"SELECT_FONT_COLOR", settings.selectedTextColor);
    return item;
}

std::wstring ReadItemString(const std::wstring& path, const std::wstring& section, const wchar_t* key)
{
    return ReadText(path, section.c_str(), key);
}

// MENU_ITEM_7 gives 7. No underscore gives -1, which ReadMenuItems doesn't look up, while an
// underscore with no digits after it gives 0.
int StringKeyNumber(const std::wstring& stringKey)
{
    size_t underscore = stringKey.rfind(L'_');
    if (underscore == std::wstring::npos)
        return -1;
    return static_cast<int>(std::wcstol(stringKey.c_str() + underscore + 1, nullptr, 10));
}
