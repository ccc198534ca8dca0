// Test helper: Imagebench.exe under Wine with the simulated scanner, driven from outside. The
// fixture starts the program, points its output folder to a fresh folder and fails a test
// that leaves a message box open which it did not answer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/resource.h"
#include "ProgramDriver.h"

namespace ibtest {

// A run folder's name for a local time.
inline std::wstring Stamp(const SYSTEMTIME& t) {
  wchar_t s[32];
  swprintf(s, 32, L"%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return s;
}

// The run folder's name for now.
inline std::wstring Stamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return Stamp(t);
}

// A fresh folder under the temporary folder, with a trailing backslash.
inline std::wstring NewOutputFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"imagebench-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// A text naming a run folder of `outputFolder`, with the run's time stamp replaced by "<stamp>".
inline std::wstring StampHidden(std::wstring text, const std::wstring& outputFolder) {
  const size_t at = text.find(outputFolder);
  if (at != std::wstring::npos && text.size() >= at + outputFolder.size() + 14)
    text.replace(at + outputFolder.size(), 14, L"<stamp>");
  return text;
}

inline std::vector<std::wstring> Entries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring n = fd.cFileName;
    if (n != L"." && n != L"..") names.push_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

// Waits until the folder holds this many entries and they stay so for a moment.
inline std::vector<std::wstring> WaitEntries(const std::wstring& folder, size_t count, DWORD timeoutMs = 30000) {
  const DWORD start = GetTickCount();
  std::vector<std::wstring> names;
  while (GetTickCount() - start < timeoutMs) {
    names = Entries(folder);
    if (names.size() >= count) {
      Sleep(300);
      return Entries(folder);
    }
    Sleep(50);
  }
  return names;
}

inline std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

inline void RemoveTree(const std::wstring& folder) {
  for (const std::wstring& n : Entries(folder)) {
    std::wstring p = folder + n;
    if (GetFileAttributesW(p.c_str()) & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(p + L"\\");
    else {
      SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(p.c_str());
    }
  }
  RemoveDirectoryW(folder.c_str());
}

inline bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 20000) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    if (done()) return true;
    Sleep(30);
  }
  return done();
}

inline const char* const kTwoChecks =
    "delay 50\n"
    "document label=\"Check 1001\" micr=\"T021000021T 123456789O 1001\" account=123456789 amount=0000012500 "
    "bank=021000021 serial=1001 epc=4 transit=021000021 checktype=1 country=1 onus=123456789O auxonus=1001\n"
    "document label=\"Check 1002\" micr=\"T021000021T 987654321O 1002\" account=987654321 bank=021000021 "
    "serial=1002 transit=021000021 checktype=2 country=1 onus=987654321O auxonus=1002 status=1 detail=3 "
    "result=-1050\n";

class Imagebench : public ::testing::Test {
 protected:
  void TearDown() override {
    if (main_ && IsWindow(main_)) {
      // Every message a test expects it has answered: anything still open came unasked.
      EXPECT_EQ(OpenMessages(), L"") << "unexpected message boxes";
      ProgramDriver::Post(main_, IDC_EXIT);
      program_.WaitExit(10000);
    }
    program_.Kill();
    if (!output_.empty()) RemoveTree(output_);
  }

  // Starts the program and points its output folder to a fresh temporary folder.
  void Launch() {
    ASSERT_TRUE(program_.Start(L"Imagebench.exe"));
    main_ = program_.WaitWindow(L"Test Scanning");
    ASSERT_NE(main_, nullptr);
    output_ = NewOutputFolder();
    SetOutputFolder(output_);
  }

  void SetOutputFolder(const std::wstring& folder) {
    SendMessageW(GetDlgItem(main_, IDC_OUTPUT_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
  }

  // Opens the configuration dialog, clicks these radios and closes it with OK.
  void Configure(std::initializer_list<int> radios) {
    ProgramDriver::Post(main_, IDC_CONFIGURATION);
    HWND dialog = program_.WaitWindow(L"Configuration");
    ASSERT_NE(dialog, nullptr);
    for (int id : radios) ProgramDriver::Click(dialog, id);
    ProgramDriver::Post(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  }

  // The captions of the program's open windows other than its main dialog, "|" between them.
  std::wstring OpenMessages() const {
    std::wstring captions;
    for (HWND h : program_.Dialogs()) {
      if (h == main_) continue;
      if (!captions.empty()) captions += L"|";
      captions += ProgramDriver::TextOf(h);
    }
    return captions;
  }

  std::wstring MicrText() const { return ProgramDriver::TextOf(GetDlgItem(main_, IDC_MICR_TEXT)); }

  ProgramDriver program_;
  HWND main_ = nullptr;
  std::wstring output_;
};

}  // namespace ibtest
