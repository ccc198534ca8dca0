// The list of known printers in PrinterSetting.INI, kept by the plug-in data store.
#include "CPluginDataMgr.h"
#include "FileReplace.h"
#include "SafeFileName.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t kListFile[] = L"\\PrinterSetting.INI";
const size_t kUnits = 260;

void CopyCut(wchar_t (&field)[kUnits], const std::wstring& text)
{
    size_t n = text.size() < kUnits - 1 ? text.size() : kUnits - 1;
    std::wmemcpy(field, text.c_str(), n);
    field[n] = L'\0';
}

std::wstring Section(size_t n)
{
    return L"PORT_" + std::to_wstring(n);
}

// A folder of no text would put the files at the root of the current drive.
bool IsUsableFolder(const std::wstring& folder)
{
    return !folder.empty();
}

// What the profile functions give for a key that is not there; no list holds it as a value.
const wchar_t kMissing[] = L"\x01";

// A key of the list; false when it is not there. The value is cut to the field.
bool ReadKey(const std::wstring& file, const std::wstring& section, const wchar_t* key, wchar_t (&value)[kUnits])
{
    GetPrivateProfileStringW(section.c_str(), key, kMissing, value, kUnits, file.c_str());
    if (std::wcscmp(value, kMissing) != 0)
        return true;
    value[0] = L'\0';
    return false;
}

// A count as a list of ours writes it: decimal digits, a minus sign at most before them.
bool IsNumber(const wchar_t* text)
{
    if (*text == L'-')
        ++text;
    if (*text == L'\0')
        return false;
    for (; *text; ++text)
        if (*text < L'0' || *text > L'9')
            return false;
    return true;
}

// The size of a list that is there, or -1 when it does not open: the profile functions read a
// file that does not open (another program holds it) as an empty one.
long long ListSize(const std::wstring& file)
{
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    LARGE_INTEGER size = {};
    const bool known = GetFileSizeEx(handle, &size) != FALSE;
    CloseHandle(handle);
    return known ? size.QuadPart : -1;
}

// The profile functions keep a list in UTF-16 only when it begins with the byte-order mark, and
// write a new list in the ANSI code page; the list written whole keeps the form it had, so
// whatever else reads it finds it as before.
bool IsUnicodeList(const std::wstring& file)
{
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    uint8_t head[2] = {};
    DWORD got = 0;
    const bool unicode = ReadFile(handle, head, sizeof head, &got, nullptr) && got == sizeof head &&
                         head[0] == 0xFF && head[1] == 0xFE;
    CloseHandle(handle);
    return unicode;
}

// The numbers n of the sections "PORT_n" at or past count, in ascending order.
std::vector<int> SectionsPastCount(const std::wstring& file, int count)
{
    std::vector<int> numbers;
    // The names come as a run of texts, each ended by a NUL, the run by a second NUL; a
    // buffer the names fill up to its last two units may have been cut, so it grows.
    std::vector<wchar_t> names(4096);
    for (;;) {
        DWORD got = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), file.c_str());
        if (got + 2 < names.size() || names.size() >= (1u << 22))
            break;
        names.assign(names.size() * 4, L'\0');
    }
    for (const wchar_t* name = names.data(); *name; name += std::wcslen(name) + 1) {
        // Section names are compared as the profile functions do, in any case.
        if (std::wcslen(name) <= 5 || lstrcmpiW(std::wstring(name, 5).c_str(), L"PORT_") != 0)
            continue;
        // Only the names a list of ours gives its sections: no sign, no leading zero.
        const wchar_t* digits = name + 5;
        if (!IsNumber(digits) || *digits == L'-' || std::wcslen(digits) > 9)
            continue;
        const int n = static_cast<int>(std::wcstol(digits, nullptr, 10));
        if (n >= count && std::to_wstring(n) == digits)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The text in the ANSI code page; empty when a character of it has no place there (it would
// come back as another one, "?" mostly, and the printer would never be found again).
std::vector<uint8_t> AnsiBytes(const std::wstring& text)
{
    std::vector<uint8_t> bytes;
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return bytes;
    bytes.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, reinterpret_cast<char*>(bytes.data()), size, nullptr,
                        nullptr);
    std::wstring back(text.size() + 1, L'\0');
    const int units = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes.data()), size, &back[0],
                                          static_cast<int>(back.size()));
    if (units != length || back.compare(0, text.size(), text) != 0)
        bytes.clear();
    return bytes;
}

// A list that was UTF-16 stays so; a new list is ANSI, as the profile functions would make it,
// unless a name it holds has no place in the ANSI code page: then it is UTF-16 too, the form
// the profile functions read back whole.
std::vector<uint8_t> EncodeList(const std::wstring& text, bool unicode)
{
    if (!unicode) {
        std::vector<uint8_t> ansi = AnsiBytes(text);
        if (!ansi.empty())
            return ansi;
    }
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (wchar_t c : text) {
        const uint32_t unit = static_cast<uint32_t>(c) & 0xFFFF;
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

} // namespace

void CPluginDataMgr::AppendPrinter(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName,
                                   const wchar_t* dir)
{
    PrinterRecord record = {};
    CopyCut(record.deviceName, deviceName);
    CopyCut(record.portName, portName);
    // The subfolder is one plain folder name, the file name a plain file name.
    CopyCut(record.dir, SafeFileName(dir));
    // Made safe whole: "CON.1" alone is harmless, "CON.1_Setting.DAT" names a device.
    std::wstring file = SafeFileName(std::wstring(record.deviceName) + L"_Setting.DAT");
    CopyCut(record.path, base + L"\\" + record.dir + L"\\" + file);
    m_printers.push_back(record);
}

void CPluginDataMgr::RememberFolder(const wchar_t* port, const wchar_t* dir)
{
    if (port[0] != L'\0' && dir[0] != L'\0')
        m_folderHints.push_back({port, dir});
}

int CPluginDataMgr::ReadPrinterList(const std::wstring& folder, const std::wstring& base)
{
    if (!IsUsableFolder(folder) || !IsUsableFolder(base))
        return 0;
    const std::wstring file = folder + kListFile;
    // A list that a write left between its renames is put back; only a whole one is taken.
    m_restoredList = RestoreMissingFile(file, [&base](const std::wstring& copy) {
        CPluginDataMgr probe;
        return probe.ReadListFile(copy, base) >= 0;
    });
    const int result = ReadListFile(file, base);
    if (result == PRINTER_LIST_UNREADABLE)
        m_listState = ListState::Unreadable;
    else if (result == PRINTER_LIST_DAMAGED && m_listState == ListState::Intact)
        m_listState = ListState::Damaged;
    return result;
}

int CPluginDataMgr::ReadListFile(const std::wstring& file, const std::wstring& base)
{
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    const long long size = ListSize(file);
    if (size < 0)
        return PRINTER_LIST_UNREADABLE;
    if (size > kMaxListBytes)
        return PRINTER_LIST_DAMAGED;
    // A list of ours always says how many printers it holds, and every one of them has its
    // three keys: a list without them was cut short, emptied or is no list at all.
    wchar_t countText[kUnits] = {};
    bool damaged = !ReadKey(file, L"INFO", L"COUNT", countText) || !IsNumber(countText);
    int count = (int)GetPrivateProfileIntW(L"INFO", L"COUNT", 0, file.c_str());
    // A count below 0 or above the limit is no count a list of ours was written with; the
    // entries up to the limit are still read, so the printers that are there stay known.
    damaged = damaged || count < 0 || count > kMaxListedPrinters;
    if (count < 0)
        count = 0;
    if (count > kMaxListedPrinters)
        count = kMaxListedPrinters;
    for (int n = 0; n < count; ++n) {
        wchar_t device[kUnits] = {}, port[kUnits] = {}, dir[kUnits] = {};
        std::wstring section = Section(n);
        bool whole = ReadKey(file, section, L"DeviceName", device);
        whole = ReadKey(file, section, L"PortName", port) && whole;
        whole = ReadKey(file, section, L"Dir", dir) && whole;
        // An entry cut short names no printer that can be found or written back; it still
        // keeps its place in the count that numbers the subfolders of printers added later.
        if (!whole) {
            damaged = true;
            RememberFolder(port, dir);
            device[0] = port[0] = dir[0] = L'\0';
        }
        AppendPrinter(base, device, port, dir);
    }
    // Printers listed past the count (a count cut down by hand or by another program) are
    // printers all the same: they are read, and the list counts as damaged, so it is kept
    // beside the next one. No more entries are looked at than the list may hold.
    int looked = count;
    for (int n : SectionsPastCount(file, count)) {
        damaged = true;
        if (looked++ >= kMaxListedPrinters)
            break;
        wchar_t device[kUnits] = {}, port[kUnits] = {}, dir[kUnits] = {};
        std::wstring section = Section(static_cast<size_t>(n));
        bool whole = ReadKey(file, section, L"DeviceName", device);
        whole = ReadKey(file, section, L"PortName", port) && whole;
        whole = ReadKey(file, section, L"Dir", dir) && whole;
        if (whole)
            AppendPrinter(base, device, port, dir);
        else
            RememberFolder(port, dir);
    }
    return damaged ? PRINTER_LIST_DAMAGED : count;
}

void CPluginDataMgr::MergeListOnDisk(const std::wstring& folder)
{
    if (m_listState == ListState::Unreadable || !IsUsableFolder(folder))
        return;
    CPluginDataMgr disk;
    const int read = disk.ReadListFile(folder + kListFile, folder);
    if (read == PRINTER_LIST_UNREADABLE)
        return;  // the write that follows fails and says so
    // Damaged since it was read: what it holds is kept beside the new one.
    if (read == PRINTER_LIST_DAMAGED && m_listState == ListState::Intact)
        m_listState = ListState::Damaged;
    for (const PrinterRecord& r : disk.m_printers) {
        if (m_printers.size() >= static_cast<size_t>(kMaxListedPrinters))
            break;
        if (r.deviceName[0] != L'\0' && FindPrinter(r.deviceName, r.portName) < 0)
            m_printers.push_back(r);
    }
    m_folderHints.insert(m_folderHints.end(), disk.m_folderHints.begin(), disk.m_folderHints.end());
}

int CPluginDataMgr::WritePrinterList(const std::wstring& folder)
{
    m_listWriteFailure = FileWriteFailure::None;
    m_listAside.clear();
    if (m_printers.empty() || !IsUsableFolder(folder) || m_listState == ListState::Unreadable)
        return 0;
    // Another program started with this one may have listed printers since: they stay.
    MergeListOnDisk(folder);
    const std::wstring file = folder + kListFile;
    // An entry without a device name can never be found again: it is not written back.
    std::wstring text;
    size_t written = 0;
    for (const PrinterRecord& r : m_printers) {
        if (r.deviceName[0] == L'\0')
            continue;
        text += L"[" + Section(written++) + L"]\r\n";
        text += std::wstring(L"DeviceName=") + r.deviceName + L"\r\n";
        text += std::wstring(L"PortName=") + r.portName + L"\r\n";
        text += std::wstring(L"Dir=") + r.dir + L"\r\n";
    }
    text = L"[INFO]\r\nCOUNT=" + std::to_wstring(written) + L"\r\n" + text;
    const std::vector<uint8_t> bytes = EncodeList(text, IsUnicodeList(file));
    // A damaged list may still hold what could not be read: it stays beside the new one.
    if (!WriteFileWhole(file, bytes, m_listState == ListState::Damaged, &m_listWriteFailure, &m_listAside))
        return 0;
    m_listState = ListState::Intact;
    return (int)written;
}

std::wstring CPluginDataMgr::UnlistedFolderWithFile(const std::wstring& base, const wchar_t* deviceName,
                                                    const wchar_t* portName)
{
    const std::wstring file = SafeFileName(std::wstring(deviceName) + L"_Setting.DAT");
    auto holdsFile = [&](const std::wstring& dir) {
        for (const PrinterRecord& r : m_printers)
            if (::lstrcmpiW(r.dir, dir.c_str()) == 0)
                return false;
        const DWORD attributes = GetFileAttributesW((base + L"\\" + dir + L"\\" + file).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    // The folder that a damaged entry on this port names: the printer was listed there before
    // the damage.
    for (const FolderHint& hint : m_folderHints)
        if (hint.port == portName && holdsFile(SafeFileName(hint.dir)))
            return hint.dir;
    // The folders the program gives printers: a list not written after the setting file was
    // (held, read-only, or the program ended in between) names none of them.
    for (size_t n = 0; n < 2 * static_cast<size_t>(kMaxListedPrinters); ++n)
        if (holdsFile(Section(n)))
            return Section(n);
    return std::wstring();
}

bool CPluginDataMgr::AdoptPrinterFolder(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName)
{
    if (!deviceName || !portName || deviceName[0] == L'\0' || !IsUsableFolder(base))
        return false;
    if (FindPrinter(deviceName, portName) >= 0)
        return true;
    if (m_listState == ListState::Unreadable || m_printers.size() >= static_cast<size_t>(kMaxListedPrinters))
        return false;
    const std::wstring dir = UnlistedFolderWithFile(base, deviceName, portName);
    if (dir.empty())
        return false;
    AppendPrinter(base, deviceName, portName, dir.c_str());
    return true;
}

PrinterNotListed CPluginDataMgr::AddPrinter(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName)
{
    if (!deviceName || !portName || !IsUsableFolder(base))
        return PrinterNotListed::NoDataFolder;
    if (FindPrinter(deviceName, portName) >= 0)
        return PrinterNotListed::None;
    // A printer added now could never be listed.
    if (m_listState == ListState::Unreadable)
        return PrinterNotListed::ListUnreadable;
    // The folders that another program listed since are taken too.
    MergeListOnDisk(base);
    if (AdoptPrinterFolder(base, deviceName, portName))
        return PrinterNotListed::None;
    if (m_printers.size() >= static_cast<size_t>(kMaxListedPrinters))
        return PrinterNotListed::ListFull;
    // "PORT_" and the number of printers listed before it, unless a listed printer has that
    // subfolder already (a list written back without its empty entries) or it is on the disk
    // already (the setting file of another printer that a damaged list no longer names).
    for (size_t n = m_printers.size();; ++n) {
        std::wstring dir = Section(n);
        bool used = GetFileAttributesW((base + L"\\" + dir).c_str()) != INVALID_FILE_ATTRIBUTES;
        for (const PrinterRecord& r : m_printers)
            used = used || ::lstrcmpiW(r.dir, dir.c_str()) == 0;
        if (!used) {
            AppendPrinter(base, deviceName, portName, dir.c_str());
            return PrinterNotListed::None;
        }
    }
}

int CPluginDataMgr::FindPrinter(const wchar_t* deviceName, const wchar_t* portName) const
{
    if (!deviceName || !portName || deviceName[0] == L'\0')
        return -1;
    for (size_t i = 0; i < m_printers.size(); ++i)
        if (std::wcscmp(m_printers[i].deviceName, deviceName) == 0 && std::wcscmp(m_printers[i].portName, portName) == 0)
            return (int)i;
    return -1;
}

std::wstring CPluginDataMgr::GetSettingFilePath(const wchar_t* deviceName, const wchar_t* portName) const
{
    int index = FindPrinter(deviceName, portName);
    return index < 0 ? std::wstring() : std::wstring(m_printers[index].path);
}

bool CPluginDataMgr::PrinterSettingFileExists(const wchar_t* deviceName, const wchar_t* portName)
{
    std::wstring path = GetSettingFilePath(deviceName, portName);
    if (path.empty())
        return false;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CPluginDataMgr::ClearPrinterList()
{
    m_printers.clear();
    m_folderHints.clear();
}
