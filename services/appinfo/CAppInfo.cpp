/*
 * Answers questions about the program from AppInfo.ini and makes its working folders. The
 * constructor fixes folder 0 and the ini path from the program's path, and later reads go through
 * that path. The text getters share ReadKey, while ReadString fills a buffer of the caller.
 * Folders 1 to 3 are empty until CreateWorkFolders has run, so it must come before a GetFolder
 * call that needs them.
 */
#include "CAppInfo.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

namespace {

// Counts wchar_t units including the terminating zero, so a text read through it has at most 259
// characters.
const size_t kTextUnits = 260;

std::wstring FolderOf(const std::wstring& file)
{
    size_t slash = file.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        // A bare drive ("C:name") keeps its drive; a bare name has no folder.
        return (file.size() >= 2 && file[1] == L':') ? file.substr(0, 2) : std::wstring();
    }
    // The slash itself is kept: for "D:\x.exe" it is at index 2, and three characters give "D:\",
    // the root and not the drive's current folder.
    return file.substr(0, slash + 1);
}

std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

bool EnsureFolder(const std::wstring& path)
{
    // An existing entry settles the answer: a folder will do, but a file of that name means
    // failure.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // CreateDirectoryW makes one level, so the parent must exist. The error check accepts a folder
    // that another process made since the test above.
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace

CAppInfo::CAppInfo() : CAppInfo(ProgramPath()) {}

CAppInfo::CAppInfo(const std::wstring& programPath)
{
    m_folder[0] = FolderOf(programPath);
    m_iniPath = m_folder[0] + L"AppInfo.ini";
}

// Every call reads into a buffer of its own: pages and jobs call these from several threads.
std::wstring CAppInfo::ReadKey(const wchar_t* section, const wchar_t* key)
{
    wchar_t buffer[kTextUnits] = {};
    GetPrivateProfileStringW(section, key, L"", buffer, kTextUnits, m_iniPath.c_str());
    return buffer;
}

std::wstring CAppInfo::UtilityName() { return ReadKey(L"common", L"UtilityName"); }
std::wstring CAppInfo::UtilityVersion() { return ReadKey(L"common", L"UtilityVersion"); }
std::wstring CAppInfo::ModelName() { return ReadKey(L"common", L"ModelName"); }
std::wstring CAppInfo::AutoSaveTLGFile() { return ReadKey(L"common", L"AutoSaveTLGFile"); }
std::wstring CAppInfo::DriverName() { return ReadKey(L"Driver", L"Name"); }

// The pointer belongs to m_folder: it lasts as long as this object and until CreateWorkFolders
// assigns that folder again.
const wchar_t* CAppInfo::GetFolder(uint32_t number)
{
    return number <= 3 ? m_folder[number].c_str() : nullptr;
}

bool CAppInfo::ReadString(const wchar_t* section, const wchar_t* key, wchar_t* buffer, uint32_t count)
{
    if (!section || !key || !buffer || count == 0)
        return false;
    // Clears the whole buffer, so that no old characters remain behind a short value.
    std::memset(buffer, 0, count * sizeof(wchar_t));
    GetPrivateProfileStringW(section, key, L"", buffer, count, m_iniPath.c_str());
    return true;
}

// <application-data folder>\KORVA\<data-folder name>, each level made when missing.
bool CAppInfo::MakeDataFolder(int csidl, std::wstring& folder)
{
    wchar_t root[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, root)))
        return false;
    std::wstring path = std::wstring(root) + L"\\KORVA";
    if (!EnsureFolder(path))
        return false;
    wchar_t name[kTextUnits] = {};
    // A missing file or key gives the default name VQUTL.
    GetPrivateProfileStringW(L"path", L"VQUTLFolderName", L"VQUTL", name, kTextUnits, m_iniPath.c_str());
    path += L"\\";
    path += name;
    if (!EnsureFolder(path))
        return false;
    // Set last, so a failure leaves the caller's string as it was.
    folder = path;
    return true;
}

bool CAppInfo::CreateWorkFolders()
{
    std::wstring common;
    if (!MakeDataFolder(CSIDL_COMMON_APPDATA, common))
        return true;
    m_folder[1] = common;
    // TMP lies inside folder 1, which therefore has to exist first.
    std::wstring temp = common + L"\\TMP";
    if (!EnsureFolder(temp))
        return true;
    m_folder[2] = temp;
    std::wstring user;
    if (MakeDataFolder(CSIDL_APPDATA, user))
        m_folder[3] = user;
    return true;
}
