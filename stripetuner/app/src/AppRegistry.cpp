/*
 * Keeps numbers and texts under one key of the current user's registry hive. The key is opened and
 * closed again on each call, so a name set with SetAppRegistryKey counts from the next read or
 * write on. Reads fall back to the caller's default when the key or value is missing or of another
 * type, and a failed write is silent.
 */
#include "AppRegistry.h"

#include <windows.h>

namespace stripetuner {

namespace {
std::wstring g_key;
}  // namespace

std::wstring AppRegistryKey() { return g_key.empty() ? L"Software\\Zentra\\Stripetuner\\Settings" : g_key; }

void SetAppRegistryKey(const std::wstring& key) { g_key = key; }

int ReadSettingInt(const wchar_t* value, int defaultValue) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, AppRegistryKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    DWORD data = 0, type = 0, size = sizeof data;
    LONG rc = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) return defaultValue;
    return static_cast<int>(data);
}

void WriteSettingInt(const wchar_t* value, int data) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, AppRegistryKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    DWORD d = static_cast<DWORD>(data);
    RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
    RegCloseKey(key);
}

std::wstring ReadSettingString(const wchar_t* value, const wchar_t* defaultValue) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, AppRegistryKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    wchar_t data[256] = {};
    // One character is held back, so the zeroed last element ends a text stored without its
    // terminator. Data over 510 bytes makes the query fail and gives the default.
    DWORD type = 0, size = sizeof data - sizeof(wchar_t);
    LONG rc = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return defaultValue;
    return data;
}

}  // namespace stripetuner
