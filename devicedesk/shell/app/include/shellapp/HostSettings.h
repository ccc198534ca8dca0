#pragma once
// The switches of SETTING.INI that start-up copies into the host data block, and the list
// of port interfaces offered (SETTING.INI, else AppInfo.ini, else the language file).
#include "services/HostDataBlock.h"

#include <string>

class IAppInfo;

// [Font], [IFSetting], [Logo] and [Support]; in start mode 4 WM and ARP are 1 instead.
void ReadSettingSwitches(const std::wstring& settingPath, int startMode, HostDataBlock& host);

// supportedInterfaces and defaultInterface.
void ReadSupportedInterfaces(const std::wstring& settingPath, IAppInfo* appInfo, const std::wstring& languageFolder,
                             uint32_t langId, HostDataBlock& host);
