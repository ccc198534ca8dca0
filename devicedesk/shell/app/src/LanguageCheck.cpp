#include "shellapp/LanguageCheck.h"

#include "pageframework/LangResMgr.h"

#include <windows.h>

namespace {

const uint32_t kEnglish = 0x409;

}  // namespace

const std::vector<std::wstring>& RequiredLanguageSections()
{
    static const std::vector<std::wstring> sections{
        // The common texts every table resolves its references against (there are no common
        // strings).
        L"CMN_MSG",
        // The program: start-up, main window, tree menu, printer dialog, language dialog, status
        // pane, error remedies, batch-save pane, printer-setting page, add-port dialog.
        L"VQ_UTILITY_APP_MSG", L"MAIN_WINDOW_STR", L"MAIN_WINDOW_MSG", L"MENU_ITEM_STR", L"MENU_ITEM_MSG",
        L"PRT_SELECT_DLG_CAP", L"PRT_SELECT_DLG_LSTCTRL", L"PRT_SELECT_DLG_MSG", L"PRT_SELECT_DLG_STR",
        L"SELECT_LANG_DLG_CAP", L"SELECT_LANG_DLG_CMB", L"SELECT_LANG_DLG_STR", L"PRT_STATUS_CAP",
        L"PRT_STATUS_STR", L"DLG_ERR_CORR_MSG_CMB", L"UTIL_BATCH_SAVE_VIEW_CAP", L"UTIL_BATCH_SAVE_VIEW_MSG",
        L"PRINTER_SETTING_VIEW_MSG", L"ADD_PORT_DLG_CAP", L"ADD_PORT_DLG_CMB", L"ADD_PORT_DLG_MSG",
        L"ADD_PORT_DLG_STR",
        // Browserlink.
        L"BROWSERLINK_DLL_CAP", L"BROWSERLINK_DLL_MSG",
        // Statsboard and its counter details.
        L"STATSBOARD_DLL_CAP", L"STATSBOARD_DLL_MSG", L"PRN_IF_DETAIL_DLG_CAP", L"PRN_IF_DETAIL_DLG_STR",
        L"PRN_IF_MENTE_BASE_DLG_MSG", L"PRN_IF_MENTE_DETAIL_DLG_CAP", L"PRN_MC_CHECK_DLG_CAP",
        L"PRN_MC_CARD_DLG_CAP",
        // Proofpanel.
        L"PROOFPANEL_DLL_CAP", L"PROOFPANEL_DLL_CMB", L"PROOFPANEL_DLL_MSG", L"PROOFPANEL_DLL_STR",
        // Tunepanel and its dialogs.
        L"TUNEPANEL_DLL_CAP", L"TUNEPANEL_DLL_CMB", L"DLG_PRINTABLE_AREA_SETTINGS_CAP",
        L"DLG_PRINTABLE_AREA_SETTINGS_STR", L"DGL_NO_MICR_SETTINGS_CAP", L"DGL_NO_MICR_SETTINGS_CMB",
        L"DGL_NO_MICR_SETTINGS_MSG",
        // Proofpanel's testers.
        L"BC_TEST_DLG_CAP", L"BC_TEST_DLG_MSG", L"PRN_TEST_LOGO_MSG", L"IDD_DLG_WAITE_INSERTION_CAP",
        L"IDD_DLG_WAITE_INSERTION_MSG",
    };
    return sections;
}

std::vector<std::wstring> MissingLanguageSections(const std::wstring& folder, uint32_t langId)
{
    const std::vector<std::wstring>& required = RequiredLanguageSections();
    CLangResMgr file;
    if (file.OpenLanguageFile(folder.c_str(), langId, kEnglish) < 0)
        return required;
    const std::wstring path = file.FilePath();
    std::vector<std::wstring> missing;
    for (const std::wstring& section : required) {
        // One line is enough to tell a section with texts from none.
        wchar_t first[64];
        if (::GetPrivateProfileSectionW(section.c_str(), first, 64, path.c_str()) == 0)
            missing.push_back(section);
    }
    return missing;
}
