/*
 * Pure text helpers that pick or combine strings without touching the device or the page.
 */
#include "PrinterInformationText.h"

std::wstring ShownPrinterName(const std::wstring& printerName, const std::wstring& modelName)
{
    if (modelName.empty() || modelName == printerName)
        return printerName;
    return printerName + L" (" + modelName + L")";
}

std::wstring DpmSuffix(uint8_t firstByte)
{
    // Just bits 3 and 4 count: 0x0A gives 0x08 and thus 130DPM, while both bits set (0x18) give no
    // suffix.
    switch (firstByte & 0x18) {
    case 0x08:
        return L" (130DPM)";
    case 0x10:
        return L" (225DPM)";
    default:
        return std::wstring();
    }
}

std::wstring ShownFont(const std::wstring& font, const std::wstring& firmwareVersion)
{
    if (!font.empty() && font[0] != L' ')
        return font;
    return firmwareVersion.find(L"POS-A") != std::wstring::npos ? L"South Asia" : L"Alphanumeric";
}
