// The scanner library's error codes with their messages and names, as the program shows them.
#pragma once

#include <windows.h>

#include <string>

struct ErrorEntry {
  int code;
  const wchar_t* name;
  const wchar_t* message;
};

// The table of known codes, in descending order of code.
const ErrorEntry* ErrorTable(size_t& count);

// "SUCCESS" for 0, the table's name, or the code as a decimal number.
std::wstring ErrorName(int code);

// The message box of an error: its text, caption and icon (MB_ICON...). fromCancelScan picks
// the text of -130 that tells that the scanner was not scanning.
struct ErrorBox {
  std::wstring text;
  std::wstring caption;
  UINT icon;
};
ErrorBox ErrorMessage(int code, bool fromCancelScan);
