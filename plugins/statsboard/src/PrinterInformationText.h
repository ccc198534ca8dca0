#pragma once
// How the device-information page turns the printer's identity into the texts it shows.
#include <cstdint>
#include <string>

// The printer name, followed by " (<model>)" when the model name is set and differs from it.
std::wstring ShownPrinterName(const std::wstring& printerName, const std::wstring& modelName);
// The speed suffix from the first byte of the printer-information answer 112:
// 0x08 " (130DPM)", 0x10 " (225DPM)", else none.
std::wstring DpmSuffix(uint8_t firstByte);
// The font field when it starts with a visible character; else "South Asia" for a firmware
// version holding "POS-A", else "Alphanumeric".
std::wstring ShownFont(const std::wstring& font, const std::wstring& firmwareVersion);
