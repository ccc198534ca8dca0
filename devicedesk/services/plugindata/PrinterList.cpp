// The list of known printers in PrinterSetting.INI, kept by the plug-in data store.
#include "CPluginDataMgr.h"
#include "SafeFileName.h"

#include <windows.h>

#include <cwchar>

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

int CPluginDataMgr::ReadPrinterList(const std::wstring& folder, const std::wstring& base)
{
    if (!IsUsableFolder(folder) || !IsUsableFolder(base))
        return 0;
    const std::wstring file = folder + kListFile;
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    int count = (int)GetPrivateProfileIntW(L"INFO", L"COUNT", 0, file.c_str());
    if (count == 0)
        return 0;
    // A count below 0 or above the limit is no count a list of ours was written with; the
    // entries up to the limit are still read, so the printers that are there stay known.
    const bool damaged = count < 0 || count > kMaxListedPrinters;
    if (count < 0)
        count = 0;
    if (count > kMaxListedPrinters)
        count = kMaxListedPrinters;
    for (int n = 0; n < count; ++n) {
        wchar_t device[kUnits] = {}, port[kUnits] = {}, dir[kUnits] = {};
        std::wstring section = Section(n);
        GetPrivateProfileStringW(section.c_str(), L"DeviceName", L"", device, kUnits, file.c_str());
        GetPrivateProfileStringW(section.c_str(), L"PortName", L"", port, kUnits, file.c_str());
        GetPrivateProfileStringW(section.c_str(), L"Dir", L"", dir, kUnits, file.c_str());
        AppendPrinter(base, device, port, dir);
    }
    return damaged ? PRINTER_LIST_DAMAGED : count;
}

int CPluginDataMgr::WritePrinterList(const std::wstring& folder)
{
    if (m_printers.empty() || !IsUsableFolder(folder))
        return 0;
    const std::wstring file = folder + kListFile;
    // An entry without a device name can never be found again: it is not written back.
    size_t written = 0;
    for (const PrinterRecord& r : m_printers) {
        if (r.deviceName[0] == L'\0')
            continue;
        std::wstring section = Section(written++);
        WritePrivateProfileStringW(section.c_str(), L"DeviceName", r.deviceName, file.c_str());
        WritePrivateProfileStringW(section.c_str(), L"PortName", r.portName, file.c_str());
        WritePrivateProfileStringW(section.c_str(), L"Dir", r.dir, file.c_str());
    }
    for (size_t n = written; n < m_printers.size(); ++n)
        WritePrivateProfileStringW(Section(n).c_str(), nullptr, nullptr, file.c_str());
    WritePrivateProfileStringW(L"INFO", L"COUNT", std::to_wstring(written).c_str(), file.c_str());
    return (int)written;
}

void CPluginDataMgr::AddPrinter(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName)
{
    if (!deviceName || !portName || !IsUsableFolder(base) || FindPrinter(deviceName, portName) >= 0)
        return;
    if (m_printers.size() >= static_cast<size_t>(kMaxListedPrinters))
        return;
    // "PORT_" and the number of printers listed before it, unless a listed printer has that
    // subfolder already (a list written back without its empty entries).
    for (size_t n = m_printers.size();; ++n) {
        std::wstring dir = Section(n);
        bool used = false;
        for (const PrinterRecord& r : m_printers)
            used = used || ::lstrcmpiW(r.dir, dir.c_str()) == 0;
        if (!used) {
            AppendPrinter(base, deviceName, portName, dir.c_str());
            return;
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
}
