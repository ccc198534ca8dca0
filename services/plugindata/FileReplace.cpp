#include "FileReplace.h"

#include <windows.h>

namespace {

filereplace::MoveProc g_move = nullptr;

BOOL Move(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    return g_move ? g_move(from, to, flags) : MoveFileExW(from, to, flags);
}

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

std::wstring KeptName(const std::wstring& path, int n)
{
    return path + L".old" + (n == 1 ? std::wstring() : std::to_wstring(n));
}

// The first name for a kept copy of path that no file has, or empty when every one is taken.
std::wstring FreeKeptName(const std::wstring& path)
{
    for (int n = 1; n <= kMaxKeptCopies; ++n) {
        std::wstring kept = KeptName(path, n);
        if (GetFileAttributesW(kept.c_str()) == INVALID_FILE_ATTRIBUTES)
            return kept;
    }
    return std::wstring();
}

bool Fail(FileWriteFailure* why, FileWriteFailure reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

std::wstring KeepBeside(const std::wstring& path)
{
    // A folder is no file of ours: what it holds is never moved.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::wstring();
    const std::wstring kept = FreeKeptName(path);
    if (kept.empty() || !Move(path.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH))
        return std::wstring();
    return kept;
}

bool WriteFileWhole(const std::wstring& path, const std::vector<uint8_t>& bytes, bool keepOld, FileWriteFailure* why,
                    std::wstring* aside)
{
    if (why)
        *why = FileWriteFailure::None;
    if (aside)
        aside->clear();
    // A rename would take the place of a read-only file and drop what the user set.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(why, FileWriteFailure::IsFolder);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return Fail(why, FileWriteFailure::ReadOnly);
    if (exists && keepOld && FreeKeptName(path).empty())
        return Fail(why, FileWriteFailure::NoRoomForKeptCopy);

    const std::wstring temp = path + L".new";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(why, FileWriteFailure::NotWritten);
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    std::wstring kept;
    if (ok && keepOld && exists) {
        kept = KeepBeside(path);
        ok = !kept.empty();
    }
    ok = ok && Move(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(temp.c_str());
        // The old file goes back to its place: nothing took it. Should that fail too, the caller
        // says where it is.
        if (!kept.empty() && !Move(kept.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            if (aside)
                *aside = kept;
            return Fail(why, FileWriteFailure::LeftAside);
        }
        return Fail(why, FileWriteFailure::NotWritten);
    }
    if (aside)
        *aside = kept;
    return true;
}

std::wstring RestoreMissingFile(const std::wstring& path, const std::function<bool(const std::wstring&)>& isWhole)
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return std::wstring();
    // The old file is renamed aside only once the new one is whole and flushed: a write cut
    // between the renames always leaves that new one. Kept copies are older than what the
    // file held, so a missing file beside them alone is not taken for a cut write.
    const std::wstring written = path + L".new";
    const DWORD attributes = GetFileAttributesW(written.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) || !isWhole(written))
        return std::wstring();
    return Move(written.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) ? written : std::wstring();
}

void filereplace::SetMoveForTests(MoveProc move)
{
    g_move = move;
}
