#pragma once
// Files of the store are replaced only by a complete new one, and a file that could not be
// read keeps what it holds: it is renamed beside itself before anything takes its place.
#include <cstdint>
#include <string>
#include <vector>

// Renames path to "<path>.old", or "<path>.old2", "<path>.old3", ... when that name is taken
// (an earlier copy is never replaced). The new name, or empty when the file could not be
// moved; it is then still where it was.
std::wstring KeepBeside(const std::wstring& path);

// Writes bytes whole to "<path>.new", flushes it and puts it in path's place in one step, so a
// failure at any point leaves the old file as it was and no stray temporary behind. With
// keepOld an existing file at path is first kept beside itself (KeepBeside); when it cannot
// be, nothing is written. False when nothing was replaced.
bool WriteFileWhole(const std::wstring& path, const std::vector<uint8_t>& bytes, bool keepOld);
