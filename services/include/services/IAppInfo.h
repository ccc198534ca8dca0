#pragma once
// The installation's description (AppInfo.ini beside the program) and the program's four
// working folders. One instance lives for the whole run; callers never free it.
// Slot order is part of the contract with the plug-ins: keep declaration order.
#include <cstdint>
#include <string>

class IAppInfo {
public:
    virtual ~IAppInfo() {}
    virtual std::wstring UtilityName() = 0;
    virtual std::wstring UtilityVersion() = 0;
    virtual std::wstring ModelName() = 0;
    virtual std::wstring AutoSaveTLGFile() = 0;
    // 0 the program folder (with its trailing backslash), 1 the common data folder,
    // 2 its TMP folder, 3 the user's data folder; null above 3, empty until made.
    virtual const wchar_t* GetFolder(uint32_t number) = 0;
    // Any key of AppInfo.ini into a caller's buffer of count units (missing: empty, still true).
    virtual bool ReadString(const wchar_t* section, const wchar_t* key, wchar_t* buffer, uint32_t count) = 0;
    virtual std::wstring DriverName() = 0;
};
