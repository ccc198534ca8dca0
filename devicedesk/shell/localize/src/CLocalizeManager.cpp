#include "localize/CLocalizeManager.h"

#include "pageframework/LangResMgr.h"

bool CLocalizeManager::LoadSection(const wchar_t* section, CLangResMgr* target)
{
    if (!target)
        return false;
    if (target->OpenLanguageFile(folder_.c_str(), langId_, fallbackLangId_) < 0)
        return false;
    if (!section || !section[0])
        return false;
    // A file that opened but holds none of the section's texts (emptied, damaged, held by
    // another program) is as good as none.
    return target->LoadLanguageSections(section) == 0 && target->FoundPrefixSections();
}
