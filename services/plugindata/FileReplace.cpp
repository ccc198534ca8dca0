#include "FileReplace.h"

#include <windows.h>

namespace {

// Enough for every run that could not read the file while someone looks into why.
const int kMaxKeptCopies = 99;

bool WriteAll(HANDLE file, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, (DWORD)(bytes.size() - done), &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

std::wstring KeepBeside(const std::wstring& path)
{
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        std::wstring kept = path + L".old" + (n == 1 ? std::wstring() : std::to_wstring(n));
        if (GetFileAttributesW(kept.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        if (!MoveFileExW(path.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH))
            return std::wstring();
        return kept;
    }
    return std::wstring();
}

bool WriteFileWhole(const std::wstring& path, const std::vector<uint8_t>& bytes, bool keepOld)
{
    const std::wstring temp = path + L".new";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    if (ok && keepOld && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        ok = !KeepBeside(path).empty();
    ok = ok && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}
