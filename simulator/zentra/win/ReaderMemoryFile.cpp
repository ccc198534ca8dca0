#include "ReaderMemoryFile.h"

#include <windows.h>

#include <string>

namespace zentra {

namespace {

const DWORD kMemoryMax = 64 * 1024;  // far above what the reader's items can take

// Whether a memory file is there; `memory` holds its bytes when they could be read, else nothing.
bool ReadMemory(const wchar_t* path, Bytes& memory) {
    memory.clear();
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    DWORD size = GetFileSize(h, nullptr);
    bool ok = size != INVALID_FILE_SIZE && size <= kMemoryMax;
    if (ok) {
        memory.resize(size);
        DWORD got = 0;
        ok = ReadFile(h, memory.data(), size, &got, nullptr) && got == size;
    }
    if (!ok) memory.clear();
    CloseHandle(h);
    return true;
}

// A sibling file moved over the old one: a failed write leaves the old memory whole.
bool WriteMemory(const wchar_t* folder, const wchar_t* path, const Bytes& memory) {
    CreateDirectoryW(folder, nullptr);
    std::wstring temp = std::wstring(path) + L".tmp~";
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(h, memory.data(), static_cast<DWORD>(memory.size()), &written, nullptr) &&
              written == memory.size() && FlushFileBuffers(h);
    CloseHandle(h);
    if (ok) ok = MoveFileExW(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

}  // namespace

void ReaderMemoryFile::Load(ZentraReader& reader) {
    Bytes memory;
    if (!ReadMemory(m_path, memory)) return;
    if (reader.RestoreMemory(memory)) m_stored = memory;
    else m_keep = false;
}

void ReaderMemoryFile::Keep(const ZentraReader& reader) {
    Bytes memory = reader.Memory();
    if (m_keep && memory != m_stored && WriteMemory(m_folder, m_path, memory)) m_stored = memory;
}

}  // namespace zentra
