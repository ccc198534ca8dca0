/*
 * Loads the texts of one language from an INI-style file and hands them to windows.
 * OpenLanguageFile picks the file and must succeed before LoadLanguageSections, which reads the
 * common sections first and then those of one prefix. Each section goes line by line through
 * LoadLine into a table keyed by the number that ends the entry's key. The getters look texts up
 * in these tables, while ApplyCaptions, FillComboBoxes and SetupListColumns push them into the
 * child controls of a window.
 */
#include "pageframework/LangResMgr.h"

#include <commctrl.h>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// Parallel to kSuffixTable: the suffix at an index names the section that fills the table at the
// same index. LoadLanguageSections walks both with a fixed count of five, so a new kind needs an
// entry in each and a new count.
const wchar_t* const kSectionSuffix[] = {L"CAP", L"CMB", L"LSTCTRL", L"MSG", L"STR"};
const LangTable kSuffixTable[] = {LANG_CAP, LANG_CMB, LANG_LSTCTRL, LANG_MSG, LANG_STR};

bool FileExists(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Adjacent separators give an empty part, so later parts keep their position: "Name||||5" split at
// "||" gives "Name", "" and "5". The result has at least one part, even for an empty text.
std::vector<std::wstring> Split(const std::wstring& text, const std::wstring& separator)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::wstring::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// A number as the language files write it: decimal, or hexadecimal when it holds 0x.
// False when it holds no digits to read.
bool ParseNumber(const std::wstring& text, long* value)
{
    // The base is passed explicitly, so a leading zero does not mean octal: "010" is 10 and "0x10"
    // is 16.
    bool hex = text.find(L"0x") != std::wstring::npos || text.find(L"0X") != std::wstring::npos;
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    *value = std::wcstol(begin, &end, hex ? 16 : 10);
    // wcstol leaves end at the start when it converts nothing. Characters after the digits are
    // ignored, so "12ab" reads as 12.
    return end != begin;
}

// A number part: empty (or unreadable) counts as -1.
int32_t NumberPart(const std::vector<std::wstring>& parts, size_t index)
{
    long value = -1;
    if (index >= parts.size() || parts[index].empty() || !ParseNumber(parts[index], &value))
        return -1;
    return static_cast<int32_t>(value);
}

// Turns \n into CR LF, \t into a tab and \s into a blank. A backslash before any other character,
// or at the end, stays as it is. A doubled backslash is not an escape either: in \\n the first one
// stays and the rest becomes CR LF.
std::wstring ReplaceEscapes(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size()) {
            wchar_t next = text[i + 1];
            if (next == L'n') {
                out += L"\r\n";
                ++i;
                continue;
            }
            if (next == L't') {
                out += L'\t';
                ++i;
                continue;
            }
            if (next == L's') {
                out += L' ';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::wstring Trim(const std::wstring& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::iswspace(text[begin]))
        ++begin;
    while (end > begin && std::iswspace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

// The id is written as at least four upper-case hexadecimal digits: 1041 (0x411) gives 0411.DAT.
std::wstring CLangResMgr::LanguageFilePath(const std::wstring& folder, uint32_t langId)
{
    wchar_t path[MAX_PATH * 2];
    std::swprintf(path, MAX_PATH * 2, L"%ls\\%04X.DAT", folder.c_str(), langId);
    return path;
}

std::wstring CLangResMgr::FilePath() const
{
    if (!opened_)
        return std::wstring();
    return folder_ + L"\\" + fileName_;
}

// The folder, file name and language id keep their old values; FilePath hides the first two while
// opened_ is false.
void CLangResMgr::Clear()
{
    commonStrings_.clear();
    commonMessages_.clear();
    captions_.clear();
    strings_.clear();
    messages_.clear();
    columns_.clear();
    combos_.clear();
    opened_ = false;
    prefixFound_ = false;
}

// Returns 2 for the preferred language, 1 for the fallback and -1 when neither file exists or no
// folder is given. The tables are emptied first, so a failed call also drops the texts loaded
// before. No text is read yet.
int CLangResMgr::OpenLanguageFile(const wchar_t* folder, uint32_t preferredLangId, uint32_t fallbackLangId)
{
    Clear();
    std::wstring dir = folder ? folder : L"";
    if (dir.empty())
        return -1;
    int result;
    uint32_t found;
    if (FileExists(LanguageFilePath(dir, preferredLangId))) {
        result = 2;
        found = preferredLangId;
    } else if (FileExists(LanguageFilePath(dir, fallbackLangId))) {
        result = 1;
        found = fallbackLangId;
    } else {
        return -1;
    }
    wchar_t name[32];
    std::swprintf(name, 32, L"%04X.DAT", found);
    langId_ = found;
    folder_ = dir;
    fileName_ = name;
    opened_ = true;
    return result;
}

// Returns 0 once the sections have been tried, even if none was there; prefixFound_ tells whether
// any section of the prefix had content. Nothing is cleared here, so a call with another prefix
// adds to the tables.
int CLangResMgr::LoadLanguageSections(const wchar_t* prefix)
{
    if (!prefix || !prefix[0])
        return -3;
    if (!opened_)
        return -2;
    // The common entries must be in place before the prefix's sections: ResolveText copies their
    // text while a line is loaded, not when it is looked up.
    LoadSection(L"CMN_STR", LANG_CMN_STR);
    LoadSection(L"CMN_MSG", LANG_CMN_MSG);
    bool found = false;
    // LoadSection stands left of the || so that it runs for every suffix; the other way round, the
    // first section found would stop the rest from loading.
    for (size_t i = 0; i < 5; ++i)
        found = LoadSection(std::wstring(prefix) + L"_" + kSectionSuffix[i], kSuffixTable[i]) || found;
    prefixFound_ = found;
    return 0;
}

bool CLangResMgr::LoadSection(const std::wstring& section, LangTable table)
{
    std::wstring path = FilePath();
    std::vector<wchar_t> buffer(1024);
    DWORD got;
    for (;;) {
        got = ::GetPrivateProfileSectionW(section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                          path.c_str());
        // When the buffer is too small the call returns its size minus two. With 1024 characters
        // that is 1022, and 1022 + 2 is not below 1024, so the buffer grows to 2048 and the
        // section is read again.
        if (got + 2 < buffer.size())
            break;
        buffer.resize(buffer.size() + 1024);
    }
    if (got == 0)
        return false;  // missing or empty (or a file that does not open)
    // The section arrives as zero-terminated lines one after another, with one more zero behind
    // the last.
    const wchar_t* line = buffer.data();
    const wchar_t* end = buffer.data() + got;
    while (line < end && *line) {
        std::wstring text(line);
        LoadLine(text, table);
        line += text.size() + 1;
    }
    return true;
}

// The common text is returned as stored, because LoadLine has already replaced its escapes. A
// reference to a number that was not loaded gives an empty text, while one whose number cannot be
// read is treated as ordinary text.
std::wstring CLangResMgr::ResolveText(const std::wstring& text) const
{
    // A whole text [CMN_STR_n] or [CMN_MSG_n] stands for that common entry.
    if (text.size() > 2 && text.front() == L'[' && text.back() == L']') {
        std::vector<std::wstring> parts = Split(text.substr(1, text.size() - 2), L"_");
        if (parts.size() == 3 && parts[0] == L"CMN" && (parts[1] == L"STR" || parts[1] == L"MSG")) {
            long number;
            if (ParseNumber(parts[2], &number)) {
                const auto& common = parts[1] == L"STR" ? commonStrings_ : commonMessages_;
                auto it = common.find(static_cast<int>(number));
                return it == common.end() ? std::wstring() : it->second;
            }
        }
    }
    return ReplaceEscapes(text);
}

// Takes a line such as NAME_1001=Save||2 apart into the key, the text "Save" and the number 2, and
// files it under 1001. A line that lacks a required part or a readable number is skipped without
// notice.
void CLangResMgr::LoadLine(const std::wstring& line, LangTable table)
{
    size_t equals = line.find(L'=');
    if (equals == std::wstring::npos)
        return;
    std::wstring key = Trim(line.substr(0, equals));
    std::wstring value = line.substr(equals + 1);
    if (value.empty())
        return;
    std::vector<std::wstring> parts = Split(value, L"||");
    // With the key in front, index 1 is the text and the numbers start at index 2 in every table.
    parts.insert(parts.begin(), key);

    // The counts include the key. Parts beyond them are optional and become -1 through NumberPart,
    // such as the sixth part of a list column.
    size_t needed = 2;  // the key and a text
    if (table == LANG_CMB)
        needed = 3;
    else if (table == LANG_LSTCTRL)
        needed = 5;
    if (parts.size() < needed)
        return;

    // The id is what follows the last underscore, so the name before it may hold underscores
    // itself.
    size_t underscore = key.rfind(L'_');
    if (underscore == std::wstring::npos || underscore + 1 >= key.size())
        return;
    long number;
    if (!ParseNumber(key.substr(underscore + 1), &number))
        return;
    int id = static_cast<int>(number);

    bool common = table == LANG_CMN_STR || table == LANG_CMN_MSG;
    // Common texts do not go through ResolveText, so a reference inside a common section stays
    // literal text.
    std::wstring text = common ? ReplaceEscapes(parts[1]) : ResolveText(parts[1]);

    switch (table) {
    // For texts and captions a repeated id replaces the earlier entry.
    case LANG_CMN_STR: commonStrings_[id] = text; break;
    case LANG_CMN_MSG: commonMessages_[id] = text; break;
    case LANG_STR: strings_[id] = text; break;
    case LANG_MSG: messages_[id] = text; break;
    case LANG_CAP: captions_[id] = CLangInfoBase(key, id, text, NumberPart(parts, 2)); break;
    case LANG_CMB:
        // Entries with the same id are kept side by side: a combo box has one line per item, and
        // GetComboItemText counts them in the order they were loaded.
        combos_.emplace(id, CComboBoxResInfo(key, id, text, NumberPart(parts, 2), NumberPart(parts, 3)));
        break;
    case LANG_LSTCTRL:
        columns_.emplace(id, CListCtrlResInfo(key, id, text, NumberPart(parts, 2), NumberPart(parts, 3),
                                              NumberPart(parts, 4), NumberPart(parts, 5)));
        break;
    }
}

// Captions, combo items and list columns hold more than a text, so they have no plain text table
// and give null.
const std::map<int, std::wstring>* CLangResMgr::TextTable(LangTable table) const
{
    switch (table) {
    case LANG_CMN_STR: return &commonStrings_;
    case LANG_CMN_MSG: return &commonMessages_;
    case LANG_STR: return &strings_;
    case LANG_MSG: return &messages_;
    default: return nullptr;
    }
}

// Returns 0 when the entry exists and -3 otherwise, with out left empty. Combo and list tables end
// in -3 for any number.
int CLangResMgr::GetLangString(LangTable table, int number, std::wstring& out) const
{
    out.clear();
    if (table == LANG_CAP) {
        auto it = captions_.find(number);
        if (it == captions_.end())
            return -3;
        out = it->second.text;
        return 0;
    }
    const std::map<int, std::wstring>* texts = TextTable(table);
    if (!texts)
        return -3;
    auto it = texts->find(number);
    if (it == texts->end())
        return -3;
    out = it->second;
    return 0;
}

// A missing entry and an entry with an empty text look the same here; the overload with a result
// code tells them apart.
std::wstring CLangResMgr::GetLangString(LangTable table, int number) const
{
    std::wstring text;
    GetLangString(table, number, text);
    return text;
}

// Joins the messages from number on until the first gap: with 100, 101 and 103 loaded, 100 gives
// two lines. This relies on the map being sorted by number. Each line ends in CR LF, the last one
// too.
std::wstring CLangResMgr::GetMultiLineMessage(int number) const
{
    std::wstring text;
    for (auto it = messages_.find(number); it != messages_.end() && it->first == number; ++it, ++number)
        text += it->second + L"\r\n";
    return text;
}

// Positions count from 1; one below 1 or past the last item gives an empty text.
std::wstring CLangResMgr::GetComboItemText(int controlId, int position) const
{
    if (position < 1)
        return std::wstring();
    auto range = combos_.equal_range(controlId);
    int at = 1;
    for (auto it = range.first; it != range.second; ++it, ++at)
        if (at == position)
            return it->second.text;
    return std::wstring();
}

// If several items carry the same data, the first one loaded wins.
std::wstring CLangResMgr::GetComboTextByData(int controlId, int itemData) const
{
    auto range = combos_.equal_range(controlId);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.itemData == itemData)
            return it->second.text;
    return std::wstring();
}

void CLangResMgr::ApplyCaptions(HWND window) const
{
    if (!window)
        return;
    for (const auto& entry : captions_) {
        HWND control = ::GetDlgItem(window, entry.first);
        if (control)
            ::SetWindowTextW(control, entry.second.text.c_str());
    }
}

// Items are added to what the box already holds; it is not emptied first.
void CLangResMgr::FillComboBoxes(HWND window) const
{
    for (const auto& entry : combos_) {
        const CComboBoxResInfo& item = entry.second;
        if (!item.IsControlOfType(window))
            continue;
        HWND combo = ::GetDlgItem(window, item.controlId);
        LRESULT index = ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
        // The data goes to the index the box returned, since a sorted box may not put the item
        // last. Errors are negative and leave no item to attach data to.
        if (index >= 0)
            ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), item.itemData);
    }
}

// Updates a column that exists and inserts one that does not, so it can run on a list that is
// already set up.
void CLangResMgr::SetupListColumns(HWND window) const
{
    for (const auto& entry : columns_) {
        const CListCtrlResInfo& column = entry.second;
        if (!column.IsControlOfType(window))
            continue;
        HWND list = ::GetDlgItem(window, column.controlId);
        int align = column.alignment == 1 ? LVCFMT_CENTER : column.alignment == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        wchar_t buffer[260] = L"";
        LVCOLUMNW existing = {};
        existing.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_IMAGE | LVCF_ORDER;
        existing.pszText = buffer;
        existing.cchTextMax = 260;
        // The column structure takes a pointer to writable text, hence a copy of the const entry.
        std::wstring text = column.text;
        if (!::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column.columnIndex),
                            reinterpret_cast<LPARAM>(&existing))) {
            LVCOLUMNW insert = {};
            insert.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
            insert.fmt = align;
            insert.cx = column.width;
            insert.pszText = &text[0];
            ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column.columnIndex),
                           reinterpret_cast<LPARAM>(&insert));
        } else {
            LVCOLUMNW change = {};
            change.mask = LVCF_FMT | LVCF_TEXT;
            // Only the justification bits are replaced; other format flags of the existing column
            // survive.
            change.fmt = (existing.fmt & ~LVCFMT_JUSTIFYMASK) | align;
            change.pszText = &text[0];
            // A width of -1 leaves the column as wide as it is.
            if (column.width != -1) {
                change.mask |= LVCF_WIDTH;
                change.cx = column.width;
            }
            ::SendMessageW(list, LVM_SETCOLUMNW, static_cast<WPARAM>(column.columnIndex),
                           reinterpret_cast<LPARAM>(&change));
        }
    }
}
