/*
 * Links port names to the Port values of the OPOS printer entries in the machine's registry, and
 * cuts readable names out of port paths. Both lookups go through FindEntry, which walks the
 * entries and lets a matcher decide, by number or by physical port. An empty string stands for no
 * result in the lookups, be it a missing key, an unreadable value or no match.
 */
#include "dialogs/OposPortLookup.h"

#include <windows.h>
#include <algorithm>
#include <cwctype>
#include <functional>
#include <vector>

namespace {

const wchar_t kOposPrinters[] = L"OLEforRetail\\ServiceOPOS\\POSPrinter";

// The decimal number that starts at the 7th character (0 when there is none).
long NumberAfterPrefix(const std::wstring& text)
{
    if (text.size() < 7)
        return 0;
    long value = 0;
    // The six characters before the digits are not checked: "KSDPRT007" and "VQSPRT7" both give 7.
    for (size_t i = 6; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Stopping here keeps the value within a 32-bit long: at most 100000000 * 10 + 9 =
        // 1000000009.
        if (value > 100000000)
            break;
    }
    return value;
}

std::wstring ReadString(HKEY key, const wchar_t* name)
{
    wchar_t buffer[520] = L"";
    // One character is held back for the terminator added below, because registry strings may be
    // stored without one. A longer value makes the query fail and reads as empty.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return std::wstring();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return std::wstring();
    buffer[size / sizeof(wchar_t)] = L'\0';
    return buffer;
}

// Walks the entries in order until `match` answers true; the matching entry's "Port" value.
std::wstring FindEntry(const std::function<bool(HKEY entry, const std::wstring& port)>& match)
{
    HKEY software = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, &software) != ERROR_SUCCESS)
        return std::wstring();
    HKEY printers = nullptr;
    LONG opened = ::RegOpenKeyExW(software, kOposPrinters, 0, KEY_READ, &printers);
    ::RegCloseKey(software);
    if (opened != ERROR_SUCCESS)
        return std::wstring();
    std::wstring found;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // The call overwrites length, so it is reset for each entry.
        DWORD length = 256;
        if (::RegEnumKeyExW(printers, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY entry = nullptr;
        if (::RegOpenKeyExW(printers, name, 0, KEY_READ, &entry) != ERROR_SUCCESS)
            continue;
        std::wstring port = ReadString(entry, L"Port");
        // The entry is still open here, so the matcher can read further values from it.
        bool matched = match(entry, port);
        ::RegCloseKey(entry);
        if (matched) {
            found = port;
            break;
        }
    }
    ::RegCloseKey(printers);
    return found;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

} // namespace

std::wstring FindOposPortByNumber(const std::wstring& portName)
{
    long number = NumberAfterPrefix(portName);
    // Ports without a number also count as 0, so searching for 0 would match them.
    if (number <= 0)
        return std::wstring();
    return FindEntry([&](HKEY, const std::wstring& port) { return NumberAfterPrefix(port) == number; });
}

std::wstring FindOposPortByPhysicalPort(const std::wstring& address)
{
    return FindEntry([&](HKEY entry, const std::wstring&) { return ReadString(entry, L"PhysicalPort") == address; });
}

std::wstring StatusPortName(const std::wstring& portPath)
{
    const std::wstring lower = Lower(portPath);
    const std::wstring prefix = L"pipe://vq/";
    size_t at = lower.find(prefix);
    if (at == std::wstring::npos)
        return std::wstring();
    size_t from = at + prefix.size();
    size_t start = lower.find(L"ksdprt", from);
    if (start == std::wstring::npos)
        start = lower.find(L"vqsprt", from);
    if (start == std::wstring::npos)
        return std::wstring();
    size_t end = portPath.find(L'"', start);
    if (end == std::wstring::npos)
        end = portPath.find(L'/', start);
    if (end == std::wstring::npos)
        end = portPath.size();
    return portPath.substr(start, end - start);
}

std::wstring StatusPortText(const std::wstring& portPath)
{
    std::wstring name = StatusPortName(portPath);
    if (name.empty())
        return name;
    // KSDPRT3 with an entry whose Port is KSDPRT003 becomes "KSDPRT3(KSDPRT003)".
    std::wstring opos = FindOposPortByNumber(name);
    if (!opos.empty())
        name += L"(" + opos + L")";
    return name;
}

std::wstring AfterLastSlash(const std::wstring& text)
{
    size_t slash = text.rfind(L'/');
    return slash == std::wstring::npos ? text : text.substr(slash + 1);
}
