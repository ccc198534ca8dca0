// Where a scan run's files go and what the MICR result file holds.
#pragma once

#include <windows.h>

#include <string>

#include "imagebench/CMicr.h"

// The run folder: the output folder (a backslash is added when it lacks one) and the local
// start time as YYYYMMDDhhmmss, with a trailing backslash.
std::wstring RunFolderName(const std::wstring& outputFolder, const SYSTEMTIME& start);

// "%03d_%sImage%s.%s": transaction, "IR_" or nothing, "Front" or "Back", "tif" for 1-bit
// images or "jpg".
std::wstring ImageFileName(const std::wstring& runFolder, DWORD transaction, bool ir, bool back, bool blackWhite);

// "%s%03d_Micr.txt".
std::wstring MicrFileName(const std::wstring& runFolder, DWORD transaction);

// The MICR result file's text, with "\n" line ends (written in text mode).
std::string MicrFileText(const CMicrResult& result);

// UTF-8 of a UTF-16 text, and back (invalid bytes become U+FFFD).
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// Writes a whole file, as bytes or as text with "\r\n" line ends: the data goes to a temporary
// name beside the file, every write checked and flushed, and then takes the file's name. False
// when any step fails or a read-only file holds the name (ERROR_ACCESS_DENIED), with the
// system's error in `error`; the file is then left as it was and no temporary file stays behind.
bool WriteWholeFile(const std::wstring& path, const void* data, size_t size, bool text, DWORD* error = nullptr);
