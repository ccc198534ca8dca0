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

} // namespace

void CPluginDataMgr::AppendPrinter(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName,
                                   const wchar_t* dir)
{
    PrinterRecord record = {};
    CopyCut(record.deviceName, deviceName);
    CopyCut(record.portName, portName);
    // The subfolder is one plain folder name, the file name a plain file name.
    CopyCut(record.dir, SafeFileName(dir));
    CopyCut(record.path, base + L"\\" + record.dir + L"\\" + SafeFileName(record.deviceName) + L"_Setting.DAT");
    m_printers.push_back(record);
}

int CPluginDataMgr::ReadPrinterList(const std::wstring& folder, const std::wstring& base)
{
    const std::wstring file = folder + kListFile;
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    int count = (int)GetPrivateProfileIntW(L"INFO", L"COUNT", 0, file.c_str());
    if (count <= 0)
        return 0;
    for (int n = 0; n < count; ++n) {
        wchar_t device[kUnits] = {}, port[kUnits] = {}, dir[kUnits] = {};
        std::wstring section = Section(n);
        GetPrivateProfileStringW(section.c_str(), L"DeviceName", L"", device, kUnits, file.c_str());
        GetPrivateProfileStringW(section.c_str(), L"PortName", L"", port, kUnits, file.c_str());
        GetPrivateProfileStringW(section.c_str(), L"Dir", L"", dir, kUnits, file.c_str());
        AppendPrinter(base, device, port, dir);
    }
    return count;
}

int CPluginDataMgr::WritePrinterList(const std::wstring& folder)
{
    if (m_printers.empty())
        return 0;
    const std::wstring file = folder + kListFile;
    WritePrivateProfileStringW(L"INFO", L"COUNT", std::to_wstring(m_printers.size()).c_str(), file.c_str());
    for (size_t n = 0; n < m_printers.size(); ++n) {
        const PrinterRecord& r = m_printers[n];
        std::wstring section = Section(n);
        WritePrivateProfileStringW(section.c_str(), L"DeviceName", r.deviceName, file.c_str());
        WritePrivateProfileStringW(section.c_str(), L"PortName", r.portName, file.c_str());
        WritePrivateProfileStringW(section.c_str(), L"Dir", r.dir, file.c_str());
    }
    return (int)m_printers.size();
}

void CPluginDataMgr::AddPrinter(const std::wstring& base, const wchar_t* deviceName, const wchar_t* portName)
{
    if (!deviceName || !portName || FindPrinter(deviceName, portName) >= 0)
        return;
    AppendPrinter(base, deviceName, portName, Section(m_printers.size()).c_str());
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
