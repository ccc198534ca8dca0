#pragma once
// The program's remembered settings: HKCU\Software\Zentra\Stripetuner\Settings.
#include <string>

namespace stripetuner {

// The key below HKEY_CURRENT_USER that holds the "Settings" section.
std::wstring AppRegistryKey();
// Moves the settings to another key (tests keep theirs apart); empty restores the program's.
void SetAppRegistryKey(const std::wstring& key);
int ReadSettingInt(const wchar_t* value, int defaultValue);
void WriteSettingInt(const wchar_t* value, int data);
// A text value of the program's settings key; the default when it is missing or not a text.
std::wstring ReadSettingString(const wchar_t* value, const wchar_t* defaultValue);

}  // namespace stripetuner
