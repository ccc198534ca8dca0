#pragma once
// Conversion between the UTF-8 texts of the engines, model files and device and the UTF-16
// texts of the user interface. Input that does not convert gives an empty text.
#include <string>

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
