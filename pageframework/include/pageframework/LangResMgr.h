#pragma once
// The texts of one section prefix of a language file: common strings and messages, the
// prefix's strings, messages, control captions, combo-box items and list-view columns.
// OpenLanguageFile picks the file (the preferred language or a fallback),
// LoadLanguageSections reads the prefix's sections, and the Apply/Fill/Setup operations put
// the texts on a window's controls.
//
// The file is "<folder>\<id as %04X>.DAT", an INI file read with the profile functions. In a
// value "||" separates parts; \n, \t and \s stand for CR LF, tab and space; a text that is
// exactly [CMN_STR_n] or [CMN_MSG_n] takes that common entry.
#include "pageframework/LangInfo.h"

#include <windows.h>
#include <cstdint>
#include <map>
#include <string>

enum LangTable : int {
    LANG_CMN_STR = 0,  // common strings (CMN_STR)
    LANG_CMN_MSG,      // common messages (CMN_MSG)
    LANG_CAP,          // control captions (P_CAP)
    LANG_STR,          // strings (P_STR)
    LANG_MSG,          // messages (P_MSG)
    LANG_LSTCTRL,      // list-view columns (P_LSTCTRL)
    LANG_CMB,          // combo-box items (P_CMB)
};

class CLangResMgr {
public:
    CLangResMgr() = default;
    virtual ~CLangResMgr() = default;

    // Opening and loading are virtual so that a manager filled by another module's code
    // (the host's localize manager filling a plug-in's tables) still runs its own module's
    // code and allocates from its own module.

    // Empties every table and picks the file: 2 the preferred language's, 1 the fallback's,
    // -1 neither (or an empty folder).
    virtual int OpenLanguageFile(const wchar_t* folder, uint32_t preferredLangId, uint32_t fallbackLangId);
    // Reads the prefix's sections into the tables: 0, -3 for an empty prefix, -2 when no
    // file is open. A section that is missing is skipped; whether the file held any of the
    // prefix's own sections says FoundPrefixSections.
    virtual int LoadLanguageSections(const wchar_t* prefix);
    // The last LoadLanguageSections found at least one of the prefix's sections with lines in
    // it. False for a file that is empty, is no language file, does not open (another
    // program holds it) or lacks the prefix.
    bool FoundPrefixSections() const { return prefixFound_; }

    // Text `number` of a text table (strings, messages or captions): 0, or -3 when absent
    // (`out` is then empty).
    int GetLangString(LangTable table, int number, std::wstring& out) const;
    // Convenience: the text, empty when absent.
    std::wstring GetLangString(LangTable table, int number) const;
    // Message `number` and those following it while they exist, each ending in CR LF.
    std::wstring GetMultiLineMessage(int number) const;
    // The combo item of a control by its position in file order (the first is 1), or by
    // its item data; empty when absent.
    std::wstring GetComboItemText(int controlId, int position) const;
    std::wstring GetComboTextByData(int controlId, int itemData) const;

    void ApplyCaptions(HWND window) const;
    void FillComboBoxes(HWND window) const;
    void SetupListColumns(HWND window) const;

    uint32_t LangId() const { return langId_; }
    bool IsOpened() const { return opened_; }
    const std::wstring& Folder() const { return folder_; }
    const std::wstring& FileName() const { return fileName_; }
    // Full path of the file in use (empty before an open succeeded).
    std::wstring FilePath() const;

    const std::map<int, CLangInfoBase>& Captions() const { return captions_; }
    const std::multimap<int, CComboBoxResInfo>& ComboItems() const { return combos_; }
    const std::multimap<int, CListCtrlResInfo>& ListColumns() const { return columns_; }

    // "%s\\%04X.DAT" of a folder and a language id.
    static std::wstring LanguageFilePath(const std::wstring& folder, uint32_t langId);

private:
    void Clear();
    // False when the section is missing or empty.
    bool LoadSection(const std::wstring& section, LangTable table);
    void LoadLine(const std::wstring& line, LangTable table);
    std::wstring ResolveText(const std::wstring& text) const;
    const std::map<int, std::wstring>* TextTable(LangTable table) const;

    std::wstring folder_;
    std::wstring fileName_;
    uint32_t langId_ = 1033;
    bool opened_ = false;
    bool prefixFound_ = false;
    std::map<int, std::wstring> commonStrings_;
    std::map<int, std::wstring> commonMessages_;
    std::map<int, CLangInfoBase> captions_;
    std::map<int, std::wstring> strings_;
    std::map<int, std::wstring> messages_;
    std::multimap<int, CListCtrlResInfo> columns_;
    std::multimap<int, CComboBoxResInfo> combos_;
};
