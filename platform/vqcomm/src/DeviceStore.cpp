/*
 * Runs each change of the simulated device's state as one transaction: lock the mutex named after
 * the state file, read the file, add the defaults, let the caller's function work on the state,
 * and write back if the text differs. New text goes to a temporary file that then takes the old
 * one's place, so a failed write leaves the previous state intact. The clock and offline helpers
 * give processes a common time to compare against.
 */
#include "DeviceStore.h"

#include "Paths.h"
#include "simulator/SimDevice.h"

#include <windows.h>

#include <cstdlib>
#include <cwctype>
#include <vector>

namespace vqcomm {

const char* const DeviceStore::kOfflineUntilKey = "sim.offlineUntil";

namespace {

std::wstring MutexName(const std::wstring& path)
{
    // One mutex per state file, so tests with files of their own do not wait on one another.
    uint32_t h = 2166136261u;
    // FNV-1a over the path, with case and slash direction evened out: "C:/Data/S" and "c:\data\s"
    // must give one mutex name, or two processes could write the same file at once.
    for (wchar_t c : path) {
        h ^= static_cast<uint32_t>(std::towlower(c == L'/' ? L'\\' : c));
        h *= 16777619u;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Global\\VQComm.State.%08X", h);
    return name;
}

void MakeFolders(const std::wstring& file)
{
    size_t slash = file.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash == 0)
        return;
    std::wstring dir = file.substr(0, slash);
    if (GetFileAttributesW(dir.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    // Parents come first, because CreateDirectoryW makes only the last folder of a path. A failure
    // here shows up when the temporary file is created.
    MakeFolders(dir);
    CreateDirectoryW(dir.c_str(), nullptr);
}

bool ReadAll(const std::wstring& path, std::string& text, bool& missing)
{
    text.clear();
    missing = false;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        // A missing file counts as a successful read of empty text, so the first run starts from
        // the defaults. Other errors return false, which keeps Transact from overwriting a file it
        // could not read.
        missing = (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND);
        return missing;
    }
    char buf[4096];
    DWORD n = 0;
    bool ok = true;
    while ((ok = ReadFile(h, buf, sizeof buf, &n, nullptr) != 0) && n > 0)
        text.append(buf, n);
    CloseHandle(h);
    return ok;
}

bool ReplaceWith(const std::wstring& path, const std::string& text)
{
    MakeFolders(path);
    wchar_t suffix[32];
    swprintf(suffix, 32, L".%lu.tmp", GetCurrentProcessId());
    std::wstring tmp = path + suffix;
    HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) && done == text.size();
    // The flush comes first in the expression so that it runs even after a failed write, and the
    // data reaches the disk before the rename.
    ok = FlushFileBuffers(h) && ok;
    CloseHandle(h);
    if (ok)
        ok = MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok)
        DeleteFileW(tmp.c_str());
    return ok;
}

const std::string& DefaultsText()
{
    // Read once per process; later edits of the defaults file are not seen.
    static std::string text = [] {
        std::string t;
        bool missing = false;
        ReadAll(ModuleFolder() + Utf8ToWide(vqsim::kDefaultsFileName), t, missing);
        return t;
    }();
    return text;
}

}  // namespace

bool DeviceStore::Transact(const std::function<void(vqsim::SimState&)>& f)
{
    std::wstring path = StatePath();
    HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(path).c_str());
    if (!mutex)
        return false;
    DWORD w = WaitForSingleObject(mutex, 10000);
    // An abandoned mutex still belongs to this thread now. Its last owner died, but the state file
    // is only ever replaced whole.
    if (w != WAIT_OBJECT_0 && w != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return false;
    }
    bool ok = true;
    std::string before;
    bool missing = false;
    vqsim::SimState state;
    if (ReadAll(path, before, missing)) {
        state.Load(before);
        state.Merge(DefaultsText());
        f(state);
        std::string after = state.Save();
        if (after != before)
            ok = ReplaceWith(path, after);
    } else {
        ok = false;  // unreadable: leave it as it is
    }
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return ok;
}

uint64_t DeviceStore::SharedNowMs()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    // FILETIME counts units of 100 ns, so 10000 of them make a millisecond.
    return u.QuadPart / 10000;
}

uint64_t DeviceStore::OfflineUntil(const vqsim::SimState& state)
{
    std::string v = state.Get(kOfflineUntilKey);
    // Without an entry the result is 0, a time already past.
    return v.empty() ? 0 : std::strtoull(v.c_str(), nullptr, 10);
}

}  // namespace vqcomm
