#pragma once
// Files of the store are replaced only by a complete new one, and a file that could not be
// read keeps what it holds: it is renamed beside itself before anything takes its place.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Why a file was not replaced.
enum class FileWriteFailure {
    None,
    // The file is read-only: it stays as it is, read-only.
    ReadOnly,
    // The path is a folder: it is never moved nor written over.
    IsFolder,
    // The folder that is to hold the file is not there and could not be made.
    FolderNotMade,
    // The old file was to be kept beside itself, but every name for a kept copy is taken.
    NoRoomForKeptCopy,
    // Anything else: the folder or the disk took no new file, or another program holds it.
    NotWritten,
    // The old file was kept beside itself, and neither the new one nor the old one could then
    // take its place: what it held is in the kept copy.
    LeftAside,
};

// The most copies KeepBeside keeps of one file (".old" to ".old99").
const int kMaxKeptCopies = 99;

// Renames path to "<path>.old", or "<path>.old2", "<path>.old3", ... when that name is taken
// (an earlier copy is never replaced). The new name, or empty when the file could not be
// moved (or is a folder); it is then still where it was.
std::wstring KeepBeside(const std::wstring& path);

// Writes bytes whole to "<path>.new", flushes it and puts it in path's place in one step, so a
// failure at any point leaves the old file as it was and no stray temporary behind. With
// keepOld an existing file at path is first kept beside itself (KeepBeside); when it cannot
// be, nothing is written, and when the new file then cannot take its place, the old one is
// put back; when even that fails (LeftAside), `aside` names the kept copy, as it does after a
// write that kept the old file beside it. A read-only file or a folder is never replaced. False
// when nothing was replaced, with the reason in `why` when given.
bool WriteFileWhole(const std::wstring& path, const std::vector<uint8_t>& bytes, bool keepOld,
                    FileWriteFailure* why = nullptr, std::wstring* aside = nullptr);

// A write that ended between its two renames (a kill, a lost power) leaves path missing and the
// whole new file at "<path>.new". When path is missing and `isWhole` takes "<path>.new", that
// file is moved to path. Kept copies (".old"...) are never taken: a file missing beside them
// alone was not left so by a write. The name it had, or empty when nothing took path's place.
std::wstring RestoreMissingFile(const std::wstring& path, const std::function<bool(const std::wstring&)>& isWhole);

namespace filereplace {
// Tests: the rename that every step above goes through (null: MoveFileExW), so that a test can
// make one step fail that a real disk fails only by chance.
typedef int (*MoveProc)(const wchar_t* from, const wchar_t* to, unsigned long flags);
void SetMoveForTests(MoveProc move);
} // namespace filereplace
