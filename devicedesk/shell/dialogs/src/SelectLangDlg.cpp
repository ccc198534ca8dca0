/*
 * Lets the user choose a language from a combo box whose entries carry language ids, and writes
 * the choice to the dialog's own host data block as a number and as a code. The folder and current
 * id must be in that block before LoadTexts, and LoadTexts must come before the dialog is shown,
 * because OnInitDialog takes captions and entries from texts_.
 */
#include "dialogs/SelectLangDlg.h"

#include "dialogs/resource.h"

#include <cstring>
#include <cwchar>

CSelectLangDlg::CSelectLangDlg() : Dialog(IDD_SELECT_LANG), host_(new HostDataBlock())
{
    // Until a caller fills the block, the id is 0 and the strings are empty.
    std::memset(host_.get(), 0, sizeof(HostDataBlock));
}

bool CSelectLangDlg::LoadTexts(uint32_t fallback)
{
    if (texts_.OpenLanguageFile(host_->languageFolder, static_cast<uint32_t>(host_->langId), fallback) < 0)
        return false;
    return texts_.LoadLanguageSections(L"SELECT_LANG_DLG") == 0;
}

std::wstring CSelectLangDlg::GetLanguageName(int32_t languageId) const
{
    return texts_.GetComboTextByData(IDC_LANGUAGE_LIST, languageId);
}

std::wstring CSelectLangDlg::LanguageCode(uint32_t languageId)
{
    // Pads to four upper-case hex digits: 0x411 becomes "0411".
    wchar_t code[260] = L"";
    std::swprintf(code, 260, L"%04X", languageId);
    return code;
}

BOOL CSelectLangDlg::OnInitDialog()
{
    Dialog::OnInitDialog();
    texts_.ApplyCaptions(Handle());
    texts_.FillComboBoxes(Handle());
    SetText(texts_.GetLangString(LANG_STR, 0));

    list_.Attach(Item(IDC_LANGUAGE_LIST));
    list_.SetCurSel(-1);
    if (list_.GetCount() > 0) {
        int index = list_.FindItemData(static_cast<LPARAM>(host_->langId));
        // An id missing from the list leaves the selection at -1, and OnOK then keeps the current
        // language.
        if (index != CB_ERR)
            list_.SetCurSel(index);
    }
    return TRUE;
}

void CSelectLangDlg::OnOK()
{
    int selected = list_.GetCurSel();
    // With nothing chosen the current language stays.
    if (selected != CB_ERR) {
        uint32_t value = static_cast<uint32_t>(list_.GetItemData(selected));
        host_->langId = static_cast<int32_t>(value);
        std::wstring code = LanguageCode(value);
        std::wcsncpy(host_->langCode, code.c_str(), 259);
        // wcsncpy writes no terminator when the source fills the whole count.
        host_->langCode[259] = L'\0';
        // Reloads after langId has changed, so GetLanguageName then reads from the newly loaded
        // texts; 1033 is 0x409.
        LoadTexts(1033);
    }
    EndDialog(IDOK);
}
