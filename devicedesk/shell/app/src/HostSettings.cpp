/*
 * Fills a HostDataBlock from INI settings: one function copies switches, the other builds a list
 * of up to five interface numbers and a default. Both read through ReadInt, where a missing key
 * yields the caller's fallback instead of an error. The interface list comes from the settings
 * file if its first slot gets a value, else from appInfo's port list, else from the language file.
 */
#include "shellapp/HostSettings.h"

#include "pageframework/LangResMgr.h"
#include "services/IAppInfo.h"

#include <cstdio>
#include <cwchar>

namespace {

int ReadInt(const std::wstring& path, const wchar_t* section, const wchar_t* key, int fallback)
{
    return static_cast<int>(::GetPrivateProfileIntW(section, key, fallback, path.c_str()));
}

}  // namespace

void ReadSettingSwitches(const std::wstring& path, int startMode, HostDataBlock& host)
{
    host.enableFontA = ReadInt(path, L"Font", L"EnableFontA", 0);
    host.enableFontB = ReadInt(path, L"Font", L"EnableFontB", 0);
    host.enableFlexibleFont = ReadInt(path, L"Font", L"EnableFlexibleFont", 0);
    host.enableIfSelect = ReadInt(path, L"IFSetting", L"EnableIFSelect", 0);
    host.enableBtSearch = ReadInt(path, L"IFSetting", L"EnableBTSearch", 0);
    host.autoKeycodeNumbering = ReadInt(path, L"Logo", L"AutoKeycodeNumbering", 0);
    // Mode 4 turns both on without consulting the file, so ARP=0 and WM=0 there have no effect.
    if (startMode == 4) {
        host.supportWM = 1;
        host.supportARP = 1;
    } else {
        host.supportARP = ReadInt(path, L"Support", L"ARP", 0);
        host.supportWM = ReadInt(path, L"Support", L"WM", 0);
    }
}

void ReadSupportedInterfaces(const std::wstring& path, IAppInfo* appInfo, const std::wstring& languageFolder,
                             uint32_t langId, HostDataBlock& host)
{
    for (int& entry : host.supportedInterfaces)
        entry = -1;
    host.defaultInterface = 2;
    // Keys count from 1, slots from 0. The first missing key or -1 ends the list: 3, 4, -1, 5 is
    // stored as 3, 4, -1, -1, -1.
    for (int n = 1; n <= 5; ++n) {
        wchar_t key[32];
        std::swprintf(key, 32, L"CommIFType_%d", n);
        int value = ReadInt(path, L"SupportCommIF", key, -1);
        if (value == -1)
            break;
        host.supportedInterfaces[n - 1] = value;
    }
    host.defaultInterface = ReadInt(path, L"SupportCommIF", L"DefaultIFType", -1);
    // With no interface set in the file, the code below replaces the default just read as well as
    // the list.
    if (host.supportedInterfaces[0] != -1)
        return;

    CLangResMgr texts;
    bool haveTexts = texts.OpenLanguageFile(languageFolder.c_str(), langId, 0x409) >= 0 &&
                     texts.LoadLanguageSections(L"PORT_ADD_DLG") == 0;
    wchar_t list[260] = L"";
    if (appInfo)
        appInfo->ReadString(L"Port", L"PortList", list, 260);
    std::wstring listText = list;
    if (listText.empty() && haveTexts)
        listText = texts.GetLangString(LANG_MSG, 100);
    int v[5] = {-1, -1, -1, -1, -1};
    // Parsing stops at the first item that is not a number and leaves the rest at -1: "5,4" gives
    // 5, 4, -1, -1, -1.
    std::swscanf(listText.c_str(), L"%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4]);
    for (int i = 0; i < 5; ++i)
        host.supportedInterfaces[i] = v[i];

    wchar_t fallback[260] = L"";
    if (appInfo)
        appInfo->ReadString(L"Port", L"DefaultPort", fallback, 260);
    std::wstring defaultText = fallback;
    if (defaultText.empty() && haveTexts)
        defaultText = texts.GetLangString(LANG_MSG, 101);
    // Empty or non-numeric text gives 0 here, not -1.
    host.defaultInterface = static_cast<int>(std::wcstol(defaultText.c_str(), nullptr, 10));
}
