#pragma once
// The application information: AppInfo.ini in the program folder and the working folders.
#include "services/IAppInfo.h"

#include <string>

class CAppInfo : public IAppInfo {
public:
    // Folder 0 is the folder of the running program.
    CAppInfo();
    // Folder 0 is the folder of the given program file (drive and directory, trailing backslash).
    explicit CAppInfo(const std::wstring& programPath);

    std::wstring UtilityName() override;
    std::wstring UtilityVersion() override;
    std::wstring ModelName() override;
    std::wstring AutoSaveTLGFile() override;
    const wchar_t* GetFolder(uint32_t number) override;
    bool ReadString(const wchar_t* section, const wchar_t* key, wchar_t* buffer, uint32_t count) override;
    std::wstring DriverName() override;

    // Makes folders 1 to 3 below the common and the user's application-data folders; a folder
    // that cannot be made stays empty with those after it. Always true.
    bool CreateWorkFolders();

private:
    std::wstring ReadKey(const wchar_t* section, const wchar_t* key);
    bool MakeDataFolder(int csidl, std::wstring& folder);

    std::wstring m_folder[4];
    std::wstring m_iniPath;
};
