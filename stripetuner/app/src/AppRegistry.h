#pragma once
// The program's remembered settings: HKCU\Software\Zentra\Stripetuner\Settings.
#include <string>

namespace stripetuner {

// The key below HKEY_CURRENT_USER that holds the "Settings" section.
std::wstring AppRegistryKey();
int GetProfileInt(const wchar_t* value, int defaultValue);
void WriteProfileInt(const wchar_t* value, int data);

}  // namespace stripetuner
