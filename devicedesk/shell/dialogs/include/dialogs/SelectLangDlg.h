#pragma once
// The user chooses the program's language: a drop-down list of the languages that the
// language section "SELECT_LANG_DLG" lists (each entry of control 1000 pairs a name with its
// language id as item data). After OK the owner reads the chosen id and its four-digit code
// from the dialog's copy of the host data block.
#include "pageframework/LangResMgr.h"
#include "services/HostDataBlock.h"
#include "winkit/ComboBox.h"
#include "winkit/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CSelectLangDlg : public winkit::Dialog {
public:
    CSelectLangDlg();

    // The owner fills the copy (language id, code and folder) and opens and loads the texts
    // before the dialog is first shown.
    HostDataBlock& Host() { return *host_; }
    const HostDataBlock& Host() const { return *host_; }
    CLangResMgr& Texts() { return texts_; }

    // Opens the language file of the copy's language (fallback `fallback`) from the copy's
    // language folder and loads "SELECT_LANG_DLG"; true when loaded.
    bool LoadTexts(uint32_t fallback);

    // The name of a language: the entry of control 1000 whose item data is `languageId`;
    // empty when there is none.
    std::wstring GetLanguageName(int32_t languageId) const;

    // "%04X" of a language id (at most 259 characters).
    static std::wstring LanguageCode(uint32_t languageId);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CLangResMgr texts_;
    std::unique_ptr<HostDataBlock> host_;
    winkit::ComboBox list_;
};
