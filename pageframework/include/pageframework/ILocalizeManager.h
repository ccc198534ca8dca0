#pragma once
// The host's localize manager, reached by pages through interface request 10: loads a
// section of the current language file (with the English fallback) into a caller's tables.
#include <cstdint>

class CLangResMgr;

class ILocalizeManager {
public:
    // Opens the current language's file (or the fallback's) into `target` and loads
    // `section`; false when no file exists, the section name is empty, loading failed or the
    // file holds none of the section's texts (emptied, damaged or held by another program).
    virtual bool LoadSection(const wchar_t* section, CLangResMgr* target) = 0;
    // The language used by later LoadSection calls.
    virtual void SetLangID(uint32_t langId) = 0;
    virtual uint32_t GetLangID() = 0;
    virtual ~ILocalizeManager() {}
};
