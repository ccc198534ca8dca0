/*
 * Builds the names and contents of a scan run's files and writes them to disk. The name functions
 * only compose text and create nothing. WriteWholeFile prepares the data, writes it under a
 * temporary name through WriteAll and renames it at the end, so a reader sees the old file or the
 * complete new one.
 */
#include "imagebench/OutputFiles.h"

#include <cstdio>

#include "imagebench/ErrorTable.h"

std::wstring RunFolderName(const std::wstring& outputFolder, const SYSTEMTIME& t) {
  wchar_t stamp[32];
  // 5 March 2024, 14:07:09 gives "20240305140709\".
  swprintf(stamp, 32, L"%04d%02d%02d%02d%02d%02d\\", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  std::wstring folder = outputFolder;
  // An empty output folder stays empty, which makes the run folder relative to the current
  // directory.
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + stamp;
}

std::wstring ImageFileName(const std::wstring& runFolder, DWORD transaction, bool ir, bool back, bool blackWhite) {
  wchar_t name[64];
  // Transaction 7, IR, back, gray gives "007_IR_ImageBack.jpg". Three digits are the minimum: 1000
  // is written in full.
  swprintf(name, 64, L"%03d_%lsImage%ls.%ls", static_cast<int>(transaction), ir ? L"IR_" : L"",
           back ? L"Back" : L"Front", blackWhite ? L"tif" : L"jpg");
  return runFolder + name;
}

std::wstring MicrFileName(const std::wstring& runFolder, DWORD transaction) {
  wchar_t name[32];
  swprintf(name, 32, L"%03d_Micr.txt", static_cast<int>(transaction));
  return runFolder + name;
}

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  // The first call only measures, the second converts. The length is passed explicitly, so no
  // terminating NUL is counted.
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}

std::string MicrFileText(const CMicrResult& r) {
  std::string out;
  char line[2048];
  auto add = [&](const char* format, auto... args) {
    // A line is cut at 2047 characters, and its line end is then lost with the rest.
    snprintf(line, sizeof line, format, args...);
    out += line;
  };
  add("# General Transaction Information:\n");
  add("TransactionNumber = %d\n", static_cast<int>(r.transaction));
  add("\n");
  add("# Magnetic Character Results:\n");
  add("Status = %d\n", r.status);
  add("Detail = %d\n", r.detail);
  // The temporary string lives until add returns, so the pointer stays valid while formatting.
  add("MicrResult = %s\n", ToUtf8(ErrorName(r.result)).c_str());
  add("MicrString = %s\n", r.micr.c_str());
  add("MicrAccountNumber = %s\n", r.accountNumber.c_str());
  add("MicrAmount        = %s\n", r.amount.c_str());
  add("MicrBankNumber    = %s\n", r.bankNumber.c_str());
  add("MicrSerialNumber  = %s\n", r.serialNumber.c_str());
  add("MicrEPC           = %s\n", r.epc.c_str());
  add("MicrTransitNumber = %s\n", r.transitNumber.c_str());
  add("MicrCheckType     = %d\n", r.checkType);
  add("MicrCountryCode   = %d\n", r.countryCode);
  add("MicrOnUSField     = %s\n", r.onUs.c_str());
  add("MicrAuxiliatyOnUSField = %s\n", r.auxOnUs.c_str());
  return out;
}

namespace {

// Writes every byte, following a write the system took only in part; false with the system's
// error otherwise.
bool WriteAll(HANDLE file, const char* data, size_t size, DWORD& error) {
  while (size > 0) {
    // Pieces of at most 1 MiB keep the length within a DWORD whatever the size.
    const DWORD chunk = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr)) {
      error = GetLastError();
      return false;
    }
    if (written == 0) {  // no progress and no error: the disk took nothing more
      error = ERROR_DISK_FULL;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::wstring& path, const void* data, size_t size, bool text, DWORD* error) {
  DWORD failure = ERROR_SUCCESS;
  std::string windowsText;
  if (text) {
    const char* p = static_cast<const char*>(data);
    for (size_t i = 0; i < size; ++i) {
      // Expects bare "\n" ends: "a\nb" grows from 3 to 4 bytes, while an existing "\r\n" would
      // become "\r\r\n".
      if (p[i] == '\n') windowsText += '\r';
      windowsText += p[i];
    }
    // windowsText is declared outside this block because data points into it until the write is
    // done.
    data = windowsText.data();
    size = windowsText.size();
  }
  // A read-only file of the name stays: the move below would replace it.
  const DWORD existing = GetFileAttributesW(path.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY)) {
    if (error) *error = ERROR_ACCESS_DENIED;
    return false;
  }
  // The data goes to a name of its own first: until it is all on the disk the final name
  // shows nothing, so a cut file never passes for a whole one.
  wchar_t suffix[32];
  // The process id keeps two programs from sharing a temporary file. Staying in the same folder
  // keeps the move a rename within one volume.
  swprintf(suffix, 32, L".%lu.tmp", GetCurrentProcessId());
  const std::wstring temporary = path + suffix;
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  if (!ok) failure = GetLastError();
  if (ok) {
    ok = WriteAll(file, static_cast<const char*>(data), size, failure);
    // Flushed before the rename, so that the final name does not appear ahead of its data.
    if (ok && !FlushFileBuffers(file)) {
      failure = GetLastError();
      ok = false;
    }
    // Must come before the move: the file was opened without sharing, so an open handle would
    // block the rename. An earlier failure keeps its own error code.
    if (!CloseHandle(file) && ok) {
      failure = GetLastError();
      ok = false;
    }
    if (ok && !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      failure = GetLastError();
      ok = false;
    }
    if (!ok) DeleteFileW(temporary.c_str());
  }
  // A failure never reports ERROR_SUCCESS to the caller.
  if (!ok && failure == ERROR_SUCCESS) failure = ERROR_WRITE_FAULT;
  if (error) *error = failure;
  return ok;
}
