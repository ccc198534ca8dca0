// Test helper: a script for the simulated scanner and the log of the library calls, named to
// the library (and to programs started from the test) through the environment.
#pragma once

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SimSession {
 public:
  explicit SimSession(const std::string& script) {
    char dir[MAX_PATH], file[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "kss", 0, file);
    scriptPath_ = file;
    GetTempFileNameA(dir, "ksl", 0, file);
    logPath_ = file;
    FILE* f = fopen(scriptPath_.c_str(), "wb");
    fputs(script.c_str(), f);
    fclose(f);
    SetEnvironmentVariableA("KSSIM_SCRIPT", scriptPath_.c_str());
    SetEnvironmentVariableA("KSSIM_LOG", logPath_.c_str());
  }
  ~SimSession() {
    SetEnvironmentVariableA("KSSIM_SCRIPT", nullptr);
    SetEnvironmentVariableA("KSSIM_LOG", nullptr);
    DeleteFileA(scriptPath_.c_str());
    DeleteFileA(logPath_.c_str());
  }

  // The library calls so far, one per entry.
  std::vector<std::string> Log() const {
    std::ifstream in(logPath_, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
  // The calls whose line starts with this text.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : Log())
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }
  void ClearLog() const { fclose(fopen(logPath_.c_str(), "wb")); }

 private:
  std::string scriptPath_;
  std::string logPath_;
};
