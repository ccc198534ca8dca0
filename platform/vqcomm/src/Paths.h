#pragma once
// Where the library finds its port list, the device's state file and the wire log.
#include <string>

namespace vqcomm {

// Environment variables that point the library elsewhere (each test its own files).
extern const wchar_t* const kEnvIni;      // VQCOMM_INI: the port list instead of VQComm.ini beside the library
extern const wchar_t* const kEnvState;    // VQCOMM_STATE: the device's state file
extern const wchar_t* const kEnvWireLog;  // VQCOMM_WIRELOG: write the wire log to this file

std::wstring EnvVar(const wchar_t* name);
// The library's own folder, ending with a backslash.
std::wstring ModuleFolder();
std::wstring IniPath();
std::wstring StatePath();
std::wstring WireLogPath();  // empty: no wire log

std::string WideToUtf8(const std::wstring& w);
std::wstring Utf8ToWide(const std::string& s);

}  // namespace vqcomm
