/*
 * Gives a test its own folder and points the VQCOMM environment variables at files in it, so that
 * code reading them works on this test's data. The constructor creates the folder, remembers the
 * old values and then sets new ones; the destructor puts the old values back before it removes the
 * folder. In between, the state file is merged and rewritten as key=value text, and the wire log
 * is parsed by ReadWireLogFile.
 */
#include "testkit/CommSandbox.h"

#include <windows.h>

#include <map>
#include <sstream>
#include <vector>

namespace vqtest {

namespace {

const wchar_t* const kVars[] = {L"VQCOMM_STATE", L"VQCOMM_INI", L"VQCOMM_WIRELOG"};
// Marks a variable that did not exist, so that the destructor can tell it from one that was set
// but empty.
const wchar_t* const kUnset = L"\x01";

std::wstring GetVar(const wchar_t* name)
{
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    // With no buffer the call returns the size needed, terminator included: an empty variable
    // gives 1, and 0 means there is none.
    if (n == 0)
        return kUnset;
    std::vector<wchar_t> buf(n + 1);
    GetEnvironmentVariableW(name, buf.data(), n + 1);
    return buf.data();
}

bool ReadFileText(const std::wstring& path, std::string& text)
{
    text.clear();
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    char buf[4096];
    DWORD n = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, so the count has to be tested too.
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0)
        text.append(buf, n);
    CloseHandle(h);
    return true;
}

// Replaces the file whole, so that the library never reads half of it.
void WriteFileText(const std::wstring& path, const std::string& text)
{
    std::wstring tmp = path + L".new";
    HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD done = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    CloseHandle(h);
    MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Splits at the first equals sign, so "a=b=c" gives key "a" with value "b=c". Lines without a key
// or beginning with # are dropped, and of two lines with the same key the later wins.
std::map<std::string, std::string> Pairs(const std::string& text)
{
    std::map<std::string, std::string> m;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0 && line[0] != '#')
            m[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return m;
}

// Empties the folder depth first, since RemoveDirectoryW refuses a folder that still holds
// something.
void RemoveTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring n = fd.cFileName;
            if (n == L"." || n == L"..")
                continue;
            std::wstring p = dir + L"\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else
                DeleteFileW(p.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

}  // namespace

CommSandbox::CommSandbox()
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    static LONG counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        wchar_t name[MAX_PATH + 64];
        swprintf(name, MAX_PATH + 64, L"%lsvqcomm-%lu-%ld-%lu", tmp, GetCurrentProcessId(),
                 InterlockedIncrement(&counter), GetTickCount());
        if (CreateDirectoryW(name, nullptr)) {
            m_folder = name;
            break;
        }
    }
    // Has to run before the variables are set below. The environment belongs to the whole process,
    // so sandboxes that overlap must end in the reverse order of their creation.
    for (const wchar_t* v : kVars)
        m_saved.emplace_back(v, GetVar(v));
    SetEnvironmentVariableW(L"VQCOMM_STATE", StatePath().c_str());
    SetEnvironmentVariableW(L"VQCOMM_INI", IniPath().c_str());
    SetEnvironmentVariableW(L"VQCOMM_WIRELOG", WireLogPath().c_str());
}

CommSandbox::~CommSandbox()
{
    // A null value deletes the variable again instead of leaving it empty.
    for (const auto& s : m_saved)
        SetEnvironmentVariableW(s.first.c_str(), s.second == kUnset ? nullptr : s.second.c_str());
    if (!m_folder.empty())
        RemoveTree(m_folder);
}

void CommSandbox::WriteIni(const std::string& text)
{
    WriteFileText(IniPath(), text);
}

// Merges the lines into the state: with "a=1" and "b=2" in the file, "b=3" leaves "a=1" and "b=3".
// The file is written back from the map, so its keys come out sorted and its comment lines are
// lost.
void CommSandbox::SetState(const std::string& lines)
{
    std::string text;
    ReadFileText(StatePath(), text);
    std::map<std::string, std::string> m = Pairs(text);
    for (const auto& kv : Pairs(lines))
        m[kv.first] = kv.second;
    std::string out;
    for (const auto& kv : m)
        out += kv.first + "=" + kv.second + "\n";
    WriteFileText(StatePath(), out);
}

std::string CommSandbox::ReadState() const
{
    std::string text;
    ReadFileText(StatePath(), text);
    return text;
}

std::string CommSandbox::StateValue(const std::string& key, const std::string& fallback) const
{
    std::map<std::string, std::string> m = Pairs(ReadState());
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

std::vector<WireEntry> CommSandbox::ReadWireLog() const
{
    return ReadWireLogFile(WireLogPath());
}

void CommSandbox::ClearWireLog()
{
    DeleteFileW(WireLogPath().c_str());
}

}  // namespace vqtest
