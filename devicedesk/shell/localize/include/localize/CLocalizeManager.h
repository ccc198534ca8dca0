#pragma once
// The application's localize manager: loads sections of the language file of the current
// language, falling back to English (0409), from the program's language folder.
#include "pageframework/ILocalizeManager.h"

#include <string>

class CLocalizeManager : public ILocalizeManager {
public:
    static const uint32_t kFallbackLangId = 0x409;

    bool LoadSection(const wchar_t* section, CLangResMgr* target) override;
    void SetLangID(uint32_t langId) override { langId_ = langId; }
    uint32_t GetLangID() override { return langId_; }

    // Set by the start-up from the host data block's language folder.
    void SetLanguageFolder(const std::wstring& folder) { folder_ = folder; }
    const std::wstring& LanguageFolder() const { return folder_; }

private:
    std::wstring folder_;
    uint32_t langId_ = 0x409;
    uint32_t fallbackLangId_ = kFallbackLangId;
};
